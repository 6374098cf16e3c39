#include "rental_timings.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "raw_engine.h"
#include "rental/rent_records.h"
#include "rental/rent_window.h"
#include "widgets/record_toolbar.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace vt::bench {

namespace {

double microseconds(int iterations, const std::function<void(int)>& call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        call(i);
    return double(timer.nsecsElapsed()) / 1000.0 / iterations;
}

void print(const char* what, double ours, double raw)
{
    std::printf("%-28s ours %9.1f us/call   raw engine %9.1f us/call   ratio %.2f\n", what, ours, raw,
                ours / raw);
}

std::unique_ptr<RawEngine> prepared(const QString& folder, const QString& statement)
{
    auto raw = RawEngine::open(folder);
    raw->prepare(statement.arg(raw->placeholder(1), raw->placeholder(2), raw->placeholder(3)));
    return raw;
}

const QString kBenchRenter = QStringLiteral("bench renter");

} // namespace

void FillLargeRentals(RawEngine& engine, const LargeDatabaseSize& size)
{
    const QDateTime first(QDate(2016, 1, 1), QTime(9, 0));
    int rental = 0;
    engine.bulkInsert(
        QStringLiteral("v_rent"),
        QStringLiteral("v_bill v_date v_media r_bill v_code v_name m_name m_driver rent_d qty rate p_per_u "
                       "price total grand_total pay_type fine_c earn stk_post stk_ret f_end f_ok d_borrow "
                       "d_limit d_return national country m_hotel")
            .split(u' '),
        [&](QStringList& row) {
            if (rental >= size.rentals)
                return false;
            const QString kind = rental % 2 ? QStringLiteral("2") : QStringLiteral("1");
            const QString running = QStringLiteral("%1").arg(rental / 2 + 1, 6, 10, QLatin1Char('0'));
            const QDateTime out = first.addSecs(qint64(rental) * 3650 * 86400 / size.rentals);
            const int vehicle = int(qint64(rental) * 104729 % size.vehicles);
            const int days = 1 + rental % 5;
            const QString stamp = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            row = QStringList{QStringLiteral("RENT") + kind + running,
                              out.date().toString(Qt::ISODate),
                              QStringLiteral("5"),
                              QStringLiteral("RETN") + kind + running,
                              LargeVehicleCode(vehicle),
                              QStringLiteral("รถยนต์ ") + QString::number(vehicle),
                              QStringLiteral("ผู้เช่า ") + QString::number(rental % 5000),
                              QStringLiteral("ผู้เช่า ") + QString::number(rental % 5000),
                              QString::number(days),
                              QStringLiteral("1"),
                              QStringLiteral("0"),
                              QStringLiteral("1200"),
                              QString::number(1200 * days),
                              QString::number(1200 * days + 5000),
                              QString::number(1200 * days + 5000),
                              QStringLiteral("0"),
                              QStringLiteral("500"),
                              QStringLiteral("5000"),
                              QStringLiteral("0"),
                              QStringLiteral("2"),
                              QStringLiteral("2"),
                              QStringLiteral("1"),
                              out.toString(stamp),
                              QDateTime(out.date().addDays(days), QTime(0, 0)).toString(stamp),
                              out.addDays(days).toString(stamp),
                              QStringLiteral("ไทย"),
                              QStringLiteral("ไทย"),
                              QStringLiteral("โรงแรม ") + QString::number(rental % 300)};
            ++rental;
            return true;
        });
}

int TimeRentals(const QString& folder, int iterations)
{
    // The window opens its own connection from the process's settings.
    connectionSettings() = ConnectionSettings::forDataFolder(folder);
    Connection connection(ConnectionSettings::forDataFolder(folder));
    AddMissingIndexes(connection);
    const RentSetup setup = ReadRentSetup(connection);
    const qint64 rentals = Sql(connection)
                               .add(QStringLiteral("select count(*) as n from v_rent"))
                               .open()
                               .value(0, 0)
                               .toLongLong();

    // The window opened from the menu, then moved to its newest rental.
    const double window = microseconds(iterations, [&](int) {
        auto* rent = new TRent_Car;
        rent->show();
        QApplication::processEvents();
        rent->findChild<QToolButton*>(QStringLiteral("lastButton"))->click();
        rent->close();
        QApplication::processEvents();
    });
    const QString prefixCondition =
        QStringLiteral(" v_bill between %1 and %2 and v_bill <> '' and substr(v_bill, 1, 4) = %3 ");
    auto firstRaw = prepared(folder, QStringLiteral(" select auto from v_rent where ") + prefixCondition +
                                         QStringLiteral(" order by auto limit 1 "));
    auto lastRaw = prepared(folder, QStringLiteral(" select auto from v_rent where ") + prefixCondition +
                                        QStringLiteral(" order by auto desc limit 1 "));
    auto rowRaw = prepared(folder, QStringLiteral(" select * from v_rent where auto = %1 "));
    const QStringList prefix{setup.rentalPrefix, setup.rentalPrefix + QStringLiteral("9999999"),
                             setup.rentalPrefix};
    const double listRaw = microseconds(iterations, [&](int) {
        rowRaw->runAll({firstRaw->run(prefix)});
        rowRaw->runAll({lastRaw->run(prefix)});
    });
    std::optional<RentRow> newest;
    const double listOurs = microseconds(iterations, [&](int) {
        ReadRental(connection, *RentalStep(connection, setup.rentalPrefix, RentStep::First));
        newest = ReadRental(connection, *RentalStep(connection, setup.rentalPrefix, RentStep::Last));
    });

    // Vehicles bought and never sold or rented out now: each save takes one.
    const Rows candidates =
        Sql(connection)
            .add(QStringLiteral(
                " select distinct b.pro_no from order1 b where b.stk_post = 2 and not exists "))
            .add(QStringLiteral(" (select 1 from invoice1 s where s.pro_no = b.pro_no and s.stk_post = 1) "))
            .add(QStringLiteral(" and not exists (select 1 from v_rent r where r.v_code = b.pro_no "))
            .add(QStringLiteral(" and r.f_end = '1') order by b.pro_no limit :n "))
            .bind(QStringLiteral("n"), 2 * iterations + 1)
            .open();
    if (candidates.size() < 2 * iterations + 1)
        throw std::runtime_error("not enough vehicles to rent");
    const QString checked = candidates.text(0, QStringLiteral("pro_no"));
    RentCheck check = RentCheck::NotEnough;
    const double availableOurs =
        microseconds(iterations * 10, [&](int) { check = CheckRentable(connection, checked); });
    std::vector<std::unique_ptr<RawEngine>> sums;
    for (const QString& statement :
         {QStringLiteral("select v_code from v_rent where v_code = %1 and f_end = '1' and auto <> -1"),
          QStringLiteral(
              "select coalesce(sum(pro_qty), 0) from order1 where pro_no = %1 and stk_post = 2.00"),
          QStringLiteral(
              "select coalesce(sum(pro_qty), 0) from invoice1 where pro_no = %1 and stk_post = 1.00"),
          QStringLiteral("select coalesce(sum(qty), 0) from v_rent where v_code = %1 and stk_post = 1.00")})
        sums.push_back(prepared(folder, statement));
    const auto rawCheck = [&](const QString& code) {
        const bool out = !sums[0]->run({code}).isEmpty();
        return !out && sums[1]->run({code}).toDouble() - sums[2]->run({code}).toDouble() -
                               sums[3]->run({code}).toDouble() >
                           0;
    };
    const double availableRaw = microseconds(iterations * 10, [&](int) { rawCheck(checked); });

    // A new rental saved: number drawn, vehicle locked and checked again, row written.
    const double saveOurs = microseconds(iterations, [&](int i) {
        RentRow row;
        row.vehicleCode = candidates.text(1 + i, QStringLiteral("pro_no"));
        row.renterName = kBenchRenter;
        row.documentDate = QDate::currentDate();
        row.borrowed = QDateTime::currentDateTime();
        row.price = 1200;
        if (SaveRental(connection, setup, row, QDate::currentDate()).outcome != RentSaveOutcome::Saved)
            throw std::runtime_error("a benchmark rental was refused");
    });
    auto writer = RawEngine::open(folder);
    auto lockRaw = prepared(folder, QStringLiteral(" select pro_no from project where pro_no = %1 "));
    const NumberSeries series = setup.series(RentNumber::Rental);
    auto numberRaw =
        prepared(folder, QStringLiteral(" select v_bill from v_rent where v_bill between %1 and %2 "
                                        " and substr(v_bill, 1, 5) = %3 and v_bill <> '' "
                                        " order by v_bill desc limit 1 "));
    const double saveRaw = microseconds(iterations, [&](int i) {
        const QString code = candidates.text(1 + iterations + i, QStringLiteral("pro_no"));
        lockRaw->run({code});
        rawCheck(code);
        const QString last = numberRaw->run(
            {series.head + QStringLiteral("000000"), series.head + QStringLiteral("999999"), series.head});
        const QString number =
            series.head + QString::number(last.mid(5).toInt() + 1).rightJustified(6, QLatin1Char('0'));
        writer->execute(
            QStringLiteral("insert into v_rent (v_bill, v_date, v_media, v_code, m_name, qty, rate, "
                           "p_per_u, stk_post, f_end, f_ok, d_borrow, d_limit) values ('%1', '%2', "
                           "'5', '%3', '%4', 1, '0', 1200, 1, '1', '1', '%5', '%5')")
                .arg(number, QDate::currentDate().toString(Qt::ISODate), code, kBenchRenter,
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    });
    Sql(connection)
        .add(QStringLiteral("delete from v_rent where m_name = :m"))
        .bind(QStringLiteral("m"), kBenchRenter)
        .exec();

    std::printf("%lld rentals; newest %s; vehicle %s %s\n", static_cast<long long>(rentals),
                newest ? qPrintable(newest->rentalNumber) : "none", qPrintable(checked),
                check == RentCheck::Rentable ? "rentable" : "not rentable");
    print("rental window to newest", window, listRaw);
    print("rental list first and last", listOurs, listRaw);
    print("availability of a vehicle", availableOurs, availableRaw);
    print("save a new rental", saveOurs, saveRaw);
    return 0;
}

} // namespace vt::bench
