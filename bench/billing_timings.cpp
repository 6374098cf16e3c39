#include "billing_timings.h"

#include "billing/bills.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "raw_engine.h"
#include "timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vt::bench {

namespace {

void print(const char* what, const QString& period, qsizetype rows, qsizetype rawRows, double ours,
           double direct)
{
    std::printf("%-26s %s: %lld rows (raw %lld)  ours %8.2f ms   raw engine %8.2f ms   ratio %.2f\n", what,
                qPrintable(period), static_cast<long long>(rows), static_cast<long long>(rawRows), ours,
                direct, direct > 0 ? ours / direct : 0.0);
}

} // namespace

int TimeBillingLists(const QString& dataFolder, int iterations)
{
    Connection connection(ConnectionSettings::forDataFolder(dataFolder));
    if (const int added = AddMissingIndexes(connection); added > 0)
        std::printf("added %d missing indexes\n", added);
    // The month before the newest due month, which the generated documents fill wholly.
    const QString newest =
        Sql(connection)
            .add(QStringLiteral("select max(") + DateKeyExpression(QStringLiteral("due_date")) +
                 QStringLiteral(") as k from invoice"))
            .open()
            .text(0, QStringLiteral("k"));
    QDate month(newest.left(4).toInt() - kBuddhistEraOffset, newest.mid(4, 2).toInt(), 1);
    month = month.addMonths(-1);
    const int year = month.year() + kBuddhistEraOffset;
    const QString from = MonthStartText(month.month(), year);
    const QString to = MonthEndText(month.month(), year);
    const QString mm = from.mid(3, 2);
    const QString yyyy = from.mid(6, 4);
    auto raw = RawEngine::open(dataFolder);

    // The generated sales are all marked as paid, so the list of received money is the one with rows.
    const int received = int(MoneyStatus::Received);
    for (const QString& series : {QStringLiteral("1"), QStringLiteral("2")}) {
        raw->prepare(QStringLiteral("select p_bill, cust_name, sum_total, inv_no, cust_no from invoice "
                                    " where %1 between %2 and %3 and substr(inv_no, 5, 1) = %4 "
                                    " and fg_ok = %5 and fg_bill <> 1 order by cust_no, p_bill, inv_no ")
                         .arg(DateKeyExpression(QStringLiteral("due_date")), raw->placeholder(1),
                              raw->placeholder(2), raw->placeholder(3), raw->placeholder(4)));
        qsizetype rows = 0;
        qsizetype rawRows = 0;
        const PairedMilliseconds times = MedianMillisecondsPaired(
            iterations, [&] { rows = DebtorBillList(connection, from, to, series, received).size(); },
            [&] {
                rawRows = raw->runAll({DateKey(from), DateKey(to), series, QString::number(received)});
            });
        print(qPrintable(QStringLiteral("debtor list, series ") + series), from + u'-' + to, rows, rawRows,
              times.ours, times.raw);
    }
    for (const QString& kind : {QStringLiteral("3"), QStringLiteral("4")}) {
        // The same statement, its rows grouped by bill in the engine.
        raw->prepare(
            QStringLiteral("select o.p_bill, o.cust_no, sum(o.sum_total) as s_total, "
                           " max(substr(s.cust_name, 1, 50)) as cust_name "
                           " from order0 o left join supply s on s.cust_no = o.cust_no "
                           " where o.p_bill >= %1 and o.p_bill < %2 and substr(o.p_bill, 2, 4) = %3 "
                           " and substr(o.p_bill, 6, 1) = %4 and o.fg_bill <> 1 "
                           " group by o.p_bill, o.cust_no order by o.p_bill ")
                .arg(raw->placeholder(1), raw->placeholder(2), raw->placeholder(3), raw->placeholder(4)));
        const QString yearMonth = yyyy.right(2) + mm;
        const QString next = QString::number(kind.toInt() + 1);
        qsizetype rows = 0;
        qsizetype rawRows = 0;
        const PairedMilliseconds times = MedianMillisecondsPaired(
            iterations, [&] { rows = CreditorBillList(connection, mm, yyyy, kind).size(); },
            [&] {
                rawRows = raw->runAll({QLatin1Char('0') + yearMonth + kind,
                                       QLatin1Char('0') + yearMonth + next, yearMonth, kind});
            });
        print(qPrintable(QStringLiteral("creditor bills, kind ") + kind), mm + u'/' + yyyy, rows, rawRows,
              times.ours, times.raw);
    }
    return 0;
}

} // namespace vt::bench
