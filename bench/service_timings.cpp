#include "service_timings.h"

#include "data/connection.h"
#include "data/connection_settings.h"
#include "data/sql.h"
#include "large_database.h"
#include "raw_engine.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "timing.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace vt::bench {

namespace {

const QString kJobHead = QStringLiteral("SERV1");

QString partCode(int n)
{
    return QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString jobNumber(int n)
{
    return kJobHead + QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
}

} // namespace

void FillLargeRepairs(RawEngine& engine, const LargeDatabaseSize& size)
{
    const int parts = std::max(1, size.documentsPerSide / 20);
    const int jobs = std::max(1, size.documentsPerSide / 2);
    int part = 0;
    engine.bulkInsert(QStringLiteral("product"),
                      QStringLiteral("pro_no pro_name pro_unit pro_total pro_sprice tax_rate").split(u' '),
                      [&](QStringList& row) {
                          if (part >= parts)
                              return false;
                          row = QStringList{
                              partCode(part),        QStringLiteral("อะไหล่ ") + QString::number(part),
                              QStringLiteral("ชิ้น"),  QStringLiteral("0"),
                              QStringLiteral("250"), QStringLiteral("7")};
                          ++part;
                          return true;
                      });
    // Every part bought in twice, 100 units each time.
    int purchase = 0;
    engine.bulkInsert(
        QStringLiteral("ordersv1"),
        QStringLiteral("inv_no pro_no pro_name pro_qty unit_price tax_rate stk_post").split(u' '),
        [&](QStringList& row) {
            if (purchase >= 2 * parts)
                return false;
            row = QStringList{QStringLiteral("BUYP3%1").arg(purchase / 20 + 1, 6, 10, QLatin1Char('0')),
                              partCode(purchase % parts),
                              QStringLiteral("อะไหล่"),
                              QStringLiteral("100"),
                              QStringLiteral("150"),
                              QStringLiteral("7"),
                              QStringLiteral("2")};
            ++purchase;
            return true;
        });
    int job = 0;
    engine.bulkInsert(
        QStringLiteral("service"),
        QStringLiteral("serv_no serv_date recv_date cust_no cust_name ser_no1 discount sum total process")
            .split(u' '),
        [&](QStringList& row) {
            if (job >= jobs)
                return false;
            // Received over the ten years, handed back within a week.
            const QDate received = LargeSpreadDay(job, jobs);
            row = QStringList{
                jobNumber(job),          LargeDateText(received), LargeDateText(received.addDays(job % 7)),
                QStringLiteral("00001"), QStringLiteral("ผู้ดูแล"),  QStringLiteral("V%1").arg(job % 5000),
                QStringLiteral("0"),     QStringLiteral("500"),   QStringLiteral("500"),
                QString::number(job % 3)};
            ++job;
            return true;
        });
    int line = 0;
    engine.bulkInsert(QStringLiteral("service1"),
                      QStringLiteral("serv_no pro_no spr_no descrip qty u_name p_peru disc sum tax_rate "
                                     "stk_post cut_stock")
                          .split(u' '),
                      [&](QStringList& row) {
                          if (line >= 2 * jobs)
                              return false;
                          row = QStringList{jobNumber(line / 2),
                                            QStringLiteral("V%1").arg((line / 2) % 5000),
                                            partCode(int(qint64(line) * 7919 % parts)),
                                            QStringLiteral("อะไหล่"),
                                            QStringLiteral("1"),
                                            QStringLiteral("ชิ้น"),
                                            QStringLiteral("250"),
                                            QStringLiteral("0"),
                                            QStringLiteral("250"),
                                            QStringLiteral("7"),
                                            QStringLiteral("1"),
                                            QStringLiteral("1")};
                          ++line;
                          return true;
                      });
}

int TimeRepairs(const QString& dataFolder, int iterations)
{
    Connection connection(ConnectionSettings::forDataFolder(dataFolder));
    const QString code = partCode(17);

    double onHand = 0;
    auto raw = RawEngine::open(dataFolder);
    raw->prepare(QStringLiteral(" select (select coalesce(sum(pro_total), 0) from product where pro_no = %1) "
                                " + (select coalesce(sum(pro_qty), 0) from ordersv1 where pro_no = %1 "
                                " and stk_post = 2.00) "
                                " - (select coalesce(sum(qty), 0) from service1 where spr_no = %1 "
                                " and stk_post = 1.00) as on_hand ")
                     .arg(raw->placeholder(1)));
    QString rawOnHand;
    const PairedMicroseconds stockTimes = MicrosecondsPerCallPaired(
        iterations, [&](int) { onHand = PartStockOnHand(connection, code); },
        [&](int) { rawOnHand = raw->run({code}); });
    std::printf("part %s: on hand %g (raw %s)\n", qPrintable(code), onHand, qPrintable(rawOnHand));
    PrintPerCall("PartStockOnHand", stockTimes);

    // The job window's opening: the newest job of the series, its lines and its amounts.
    const RepairJobSetup setup{QStringLiteral("SERV"), false, QStringLiteral("0")};
    RepairJobAmounts amounts;
    auto rawLast = RawEngine::open(dataFolder);
    // The series condition as the job list states it: the prefix is checked beside the range, as
    // a range alone is not a prefix under every collation.
    rawLast->prepare(QStringLiteral(" select serv_no from service where serv_no between %1 and %2 "
                                    " and substr(serv_no, 1, 5) = %3 and serv_no <> '' "
                                    " order by serv_no desc limit 1 ")
                         .arg(rawLast->placeholder(1), rawLast->placeholder(2), rawLast->placeholder(3)));
    auto rawJob = RawEngine::open(dataFolder);
    rawJob->prepare(QStringLiteral(" select * from service where serv_no = %1 ").arg(rawJob->placeholder(1)));
    auto rawLines = RawEngine::open(dataFolder);
    rawLines->prepare(QStringLiteral(" select * from service1 where serv_no = %1 order by auto ")
                          .arg(rawLines->placeholder(1)));
    const PairedMicroseconds openTimes = MicrosecondsPerCallPaired(
        iterations,
        [&](int) {
            const auto last = RepairJobOrder(setup).last(connection);
            const QSqlRecord job = ReadRepairJob(connection, *last);
            amounts = RepairJobAmountsFor(RepairLinesOf(ReadRepairLines(connection, *last)), setup.mode(),
                                          job.value(QStringLiteral("discount")).toDouble(),
                                          job.value(QStringLiteral("maker_perc")).toDouble());
        },
        [&](int) {
            const QString last = rawLast->run(
                {kJobHead + QStringLiteral("000000"), kJobHead + QStringLiteral("999999"), kJobHead});
            rawJob->runAll({last});
            rawLines->runAll({last});
        });
    std::printf("newest job: total %g\n", amounts.total);
    PrintPerCall("open job list, newest job", openTimes);

    // A line written and taken away again, so the job keeps its size over the run.
    const QString job = jobNumber(0);
    const int writes = std::max(1, iterations / 10);
    const auto oursWrite = [&](int) {
        RepairLineInput line;
        line.partCode = code;
        line.partName = QStringLiteral("อะไหล่");
        line.quantity = 1;
        line.unitPrice = 250;
        line.taxRate = 7.0;
        WriteRepairLine(connection, setup.typeVat, job, line);
        const Rows lines =
            Sql(connection)
                .add(QStringLiteral("select max(auto) as last_line from service1 where serv_no = :j"))
                .bind(QStringLiteral("j"), job)
                .open();
        DeleteRepairLine(connection, setup.typeVat, job, lines.value(0, QStringLiteral("last_line")).toInt());
    };
    // The same work on the engine directly: lock, stock, insert, sum, update, commit, twice.
    auto rawWrite = RawEngine::open(dataFolder);
    const bool sqlite = rawWrite->placeholder(1) == QLatin1String("?1");
    const QString begin = sqlite ? QStringLiteral("begin immediate") : QStringLiteral("begin");
    const QString lock = sqlite ? QString() : QStringLiteral(" for update");
    const auto quoted = [](const QString& text) -> QString {
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    };
    const QString stock =
        QStringLiteral("select (select coalesce(sum(pro_qty), 0) from ordersv1 where pro_no = %1 and "
                       "stk_post = 2.00) - (select coalesce(sum(qty), 0) from service1 where spr_no = %1 "
                       "and stk_post = 1.00)")
            .arg(quoted(code));
    const QString amountsUpdate =
        QStringLiteral(
            "update service set sum = (select coalesce(sum(sum), 0) from service1 where serv_no = %1), "
            "total = (select coalesce(sum(sum), 0) from service1 where serv_no = %1) where serv_no = %1")
            .arg(quoted(job));
    const auto directWrite = [&](int) {
        rawWrite->execute(begin);
        rawWrite->execute(
            QStringLiteral("select serv_no from service where serv_no = %1%2").arg(quoted(job), lock));
        rawWrite->execute(
            QStringLiteral("select pro_no from product where pro_no = %1%2").arg(quoted(code), lock));
        rawWrite->execute(stock);
        rawWrite->execute(QStringLiteral("insert into service1 (serv_no, spr_no, qty, p_peru, sum, tax_rate, "
                                         "stk_post) values (%1, %2, 1, 250, 250, 7, 1)")
                              .arg(quoted(job), quoted(code)));
        rawWrite->execute(amountsUpdate);
        rawWrite->execute(QStringLiteral("commit"));
        rawWrite->execute(begin);
        rawWrite->execute(QStringLiteral("delete from service1 where auto = (select max(auto) from service1 "
                                         "where serv_no = %1)")
                              .arg(quoted(job)));
        rawWrite->execute(amountsUpdate);
        rawWrite->execute(QStringLiteral("commit"));
    };
    PrintPerCall("job line with its amounts", MicrosecondsPerCallPaired(writes, oursWrite, directWrite));
    return 0;
}

} // namespace vt::bench
