#include "rental_timings.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "raw_engine.h"
#include "rental/rent_records.h"
#include "rental/rent_window.h"
#include "timing.h"
#include "widgets/record_toolbar.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <functional>
#include <memory>
#include <vector>

namespace vt::bench {

namespace {

std::unique_ptr<RawEngine> prepared(const QString& folder, QString statement)
{
    auto raw = RawEngine::open(folder);
    for (int i = 1; i <= 3; ++i)
        statement.replace(QLatin1Char('%') + QString::number(i), raw->placeholder(i));
    raw->prepare(statement);
    return raw;
}

const QString kBenchRenter = QStringLiteral("bench renter");
const QString kBenchPurchase = QStringLiteral("BENCHRENT");

// The generated lot has sold or rented out nearly every vehicle it bought, so the benchmark buys
// its own vehicles to rent out, and takes them away again afterwards.
QStringList buyVehiclesToRent(RawEngine& writer, int count)
{
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << QStringLiteral("BR-%1").arg(i, 5, 10, QLatin1Char('0'));
    int next = 0;
    writer.bulkInsert(QStringLiteral("project"),
                      QStringLiteral("pro_no pro_name pro_unit pro_total cut_stock").split(u' '),
                      [&](QStringList& row) {
                          if (next >= count)
                              return false;
                          row = QStringList{codes.at(next), QStringLiteral("รถเช่า ") + codes.at(next),
                                            QStringLiteral("คัน"), QStringLiteral("0"), QStringLiteral("1")};
                          ++next;
                          return true;
                      });
    next = 0;
    writer.bulkInsert(QStringLiteral("order1"),
                      QStringLiteral("inv_no pro_no pro_name pro_qty cut_stock stk_post").split(u' '),
                      [&](QStringList& row) {
                          if (next >= count)
                              return false;
                          row = QStringList{kBenchPurchase,      codes.at(next),      codes.at(next),
                                            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
                          ++next;
                          return true;
                      });
    return codes;
}

void removeBoughtVehicles(RawEngine& writer)
{
    writer.execute(QStringLiteral("delete from v_rent where m_name = '") + kBenchRenter + u'\'');
    writer.execute(QStringLiteral("delete from order1 where inv_no = '") + kBenchPurchase + u'\'');
    writer.execute(QStringLiteral("delete from project where pro_no like 'BR-%'"));
}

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

    const QString prefixCondition = QStringLiteral(" v_bill <> '' and substr(v_bill, 1, 4) = %1 ");
    auto firstRaw = prepared(folder, QStringLiteral(" select auto from v_rent where ") + prefixCondition +
                                         QStringLiteral(" order by auto limit 1 "));
    auto lastRaw = prepared(folder, QStringLiteral(" select auto from v_rent where ") + prefixCondition +
                                        QStringLiteral(" order by auto desc limit 1 "));
    auto rowRaw = prepared(folder, QStringLiteral(" select * from v_rent where auto = %1 "));
    const QStringList prefix{setup.rentalPrefix};
    const auto listRaw = [&](int) {
        rowRaw->runAll({firstRaw->run(prefix)});
        rowRaw->runAll({lastRaw->run(prefix)});
    };
    // The window opened from the menu, then moved to its newest rental.
    const PairedMicroseconds window = MicrosecondsPerCallPaired(
        iterations,
        [&](int) {
            auto* rent = new TRent_Car;
            rent->show();
            QApplication::processEvents();
            rent->findChild<QToolButton*>(QStringLiteral("lastButton"))->click();
            rent->close();
            QApplication::processEvents();
        },
        listRaw);
    std::optional<RentRow> newest;
    const PairedMicroseconds list = MicrosecondsPerCallPaired(
        iterations,
        [&](int) {
            ReadRental(connection, *RentalStep(connection, setup.rentalPrefix, RentStep::First));
            newest = ReadRental(connection, *RentalStep(connection, setup.rentalPrefix, RentStep::Last));
        },
        listRaw);

    // Each save takes one vehicle of its own; the warm-up calls take a tenth more.
    auto writer = RawEngine::open(folder);
    removeBoughtVehicles(*writer);
    const QStringList vehicles = buyVehiclesToRent(*writer, 3 * iterations + 1);
    const QString checked = vehicles.first();
    RentCheck check = RentCheck::NotEnough;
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
    const PairedMicroseconds available = MicrosecondsPerCallPaired(
        iterations * 10, [&](int) { check = CheckRentable(connection, checked); },
        [&](int) { rawCheck(checked); });

    // A new rental saved: number drawn, vehicle locked and checked again, row written.
    auto lockRaw = prepared(folder, QStringLiteral(" select pro_no from project where pro_no = %1 "));
    const NumberSeries series = setup.series(RentNumber::Rental);
    auto numberRaw =
        prepared(folder, QStringLiteral(" select v_bill from v_rent where v_bill between %1 and %2 "
                                        " and substr(v_bill, 1, 5) = %3 and v_bill <> '' "
                                        " order by v_bill desc limit 1 "));
    int used = 1;
    const PairedMicroseconds save = MicrosecondsPerCallPaired(
        iterations,
        [&](int) {
            RentRow row;
            row.vehicleCode = vehicles.at(used++);
            row.renterName = kBenchRenter;
            row.documentDate = QDate::currentDate();
            row.borrowed = QDateTime::currentDateTime();
            row.price = 1200;
            if (SaveRental(connection, setup, row, QDate::currentDate()).outcome != RentSaveOutcome::Saved)
                throw std::runtime_error("a benchmark rental was refused");
        },
        [&](int) {
            const QString code = vehicles.at(used++);
            lockRaw->run({code});
            rawCheck(code);
            const QString last = numberRaw->run({series.head + QStringLiteral("000000"),
                                                 series.head + QStringLiteral("999999"), series.head});
            const QString number =
                series.head + QString::number(last.mid(5).toInt() + 1).rightJustified(6, QLatin1Char('0'));
            writer->execute(
                QStringLiteral("insert into v_rent (v_bill, v_date, v_media, v_code, m_name, qty, rate, "
                               "p_per_u, stk_post, f_end, f_ok, d_borrow, d_limit) values ('%1', '%2', "
                               "'5', '%3', '%4', 1, '0', 1200, 1, '1', '1', '%5', '%5')")
                    .arg(number, QDate::currentDate().toString(Qt::ISODate), code, kBenchRenter,
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        });
    removeBoughtVehicles(*writer);

    std::printf("%lld rentals; newest %s; vehicle %s %s\n", static_cast<long long>(rentals),
                newest ? qPrintable(newest->rentalNumber) : "none", qPrintable(checked),
                check == RentCheck::Rentable ? "rentable" : "not rentable");
    PrintPerCall("rental window to newest", window);
    PrintPerCall("rental list first and last", list);
    PrintPerCall("availability of a vehicle", available);
    PrintPerCall("save a new rental", save);
    return 0;
}

namespace {

struct Waits
{
    std::vector<double> milliseconds;
    int refused = 0;
    QString firstRefusal;

    void print(const char* name)
    {
        std::sort(milliseconds.begin(), milliseconds.end());
        const auto at = [this](double share) {
            return milliseconds.empty() ? 0.0
                                        : milliseconds.at(std::min(milliseconds.size() - 1,
                                                                   size_t(share * double(milliseconds.size()))));
        };
        std::printf("%-8s %6zu done, %d refused; median %.2f ms, p99 %.2f ms, longest %.2f ms\n", name,
                    milliseconds.size(), refused, at(0.5), at(0.99),
                    milliseconds.empty() ? 0.0 : milliseconds.back());
        if (refused > 0)
            std::printf("         first refusal: %s\n", qPrintable(firstRefusal));
    }
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int TimeBusyWriters(const QString& folder, int writers, int saves)
{
    const ConnectionSettings settings = ConnectionSettings::forDataFolder(folder);
    connectionSettings() = settings;
    RentSetup setup;
    {
        Connection connection(settings);
        AddMissingIndexes(connection);
        setup = ReadRentSetup(connection);
    }
    auto writer = RawEngine::open(folder);
    removeBoughtVehicles(*writer);
    const QStringList vehicles = buyVehiclesToRent(*writer, writers * saves);

    std::atomic<int> writersLeft = writers;
    std::mutex waitsMutex;
    Waits saveWaits;
    Waits readWaits;
    const auto refusal = [&](Waits& waits, const QString& text) {
        const std::lock_guard lock(waitsMutex);
        if (waits.refused++ == 0)
            waits.firstRefusal = text;
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            Connection connection(settings);
            std::vector<double> own;
            for (int save = 0; save < saves; ++save) {
                RentRow row;
                row.vehicleCode = vehicles.at(w * saves + save);
                row.renterName = kBenchRenter;
                row.documentDate = QDate::currentDate();
                row.borrowed = QDateTime::currentDateTime();
                row.price = 1200;
                const auto start = std::chrono::steady_clock::now();
                try {
                    const RentSaveOutcome outcome =
                        SaveRental(connection, setup, row, QDate::currentDate()).outcome;
                    if (outcome != RentSaveOutcome::Saved)
                        refusal(saveWaits, RentSaveMessage(outcome, row.vehicleCode));
                    else
                        own.push_back(millisecondsSince(start));
                } catch (const DbError& error) {
                    refusal(saveWaits, error.engineText());
                }
            }
            const std::lock_guard lock(waitsMutex);
            saveWaits.milliseconds.insert(saveWaits.milliseconds.end(), own.begin(), own.end());
            --writersLeft;
        });
    threads.emplace_back([&] {
        Connection connection(settings);
        std::vector<double> own;
        while (writersLeft > 0) {
            const auto start = std::chrono::steady_clock::now();
            try {
                if (const auto newest = RentalStep(connection, setup.rentalPrefix, RentStep::Last))
                    ReadRental(connection, *newest);
                CheckRentable(connection, vehicles.first());
                own.push_back(millisecondsSince(start));
            } catch (const DbError& error) {
                refusal(readWaits, error.engineText());
            }
        }
        const std::lock_guard lock(waitsMutex);
        readWaits.milliseconds = std::move(own);
    });
    for (std::thread& thread : threads)
        thread.join();
    {
        Connection connection(settings);
        QString mode = QStringLiteral("server");
        if (connection.engine() == Engine::SQLite)
            mode = Sql(connection).add(QStringLiteral("pragma journal_mode")).open().value(0, 0).toString();
        std::printf("%d workstations saving %d rentals each beside one reader; journal mode %s\n", writers,
                    saves, qPrintable(mode));
    }
    saveWaits.print("saves");
    readWaits.print("reads");
    removeBoughtVehicles(*writer);
    return saveWaits.refused + readWaits.refused > 0 ? 1 : 0;
}

} // namespace vt::bench
