#include "calendar_timings.h"

#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "raw_engine.h"
#include "rental/availability.h"
#include "rental/rent_records.h"
#include "timing.h"
#include "widgets/availability_calendar.h"

#include <QApplication>
#include <cstdio>

namespace vt::bench {

namespace {

constexpr int kVehicles = 500;
const QString kPurchase = QStringLiteral("BENCHCAL");

void addFleet(Connection& c, const QDate& first)
{
    Transaction transaction(c);
    for (int i = 0; i < kVehicles; ++i) {
        const QString code = QStringLiteral("CAL-%1").arg(i, 4, 10, QLatin1Char('0'));
        Sql::insert(c, QStringLiteral("project"),
                    {{QStringLiteral("pro_no"), code},
                     {QStringLiteral("pro_name"), QString(QStringLiteral("รถเช่า ") + code)}});
        Sql::insert(c, QStringLiteral("order1"),
                    {{QStringLiteral("inv_no"), kPurchase},
                     {QStringLiteral("pro_no"), code},
                     {QStringLiteral("pro_qty"), 1.0},
                     {QStringLiteral("stk_post"), 2.0}});
        // Three rentals and two bookings spread over the month, as a busy fleet has.
        for (int k = 0; k < 3; ++k) {
            const QDateTime out(first.addDays(k * 10 + i % 5), QTime(9, 0));
            Sql::insert(c, QStringLiteral("v_rent"),
                        {{QStringLiteral("v_bill"), QString()},
                         {QStringLiteral("v_code"), code},
                         {QStringLiteral("m_name"), QStringLiteral("bench renter")},
                         {QStringLiteral("f_end"), QStringLiteral("2")},
                         {QStringLiteral("d_borrow"), StoredRentTime(out)},
                         {QStringLiteral("d_limit"), StoredRentTime(out.addDays(3))},
                         {QStringLiteral("d_return"), StoredRentTime(out.addDays(3))}});
        }
        for (int k = 0; k < 2; ++k) {
            const QDateTime begin(first.addDays(k * 10 + 5 + i % 3), QTime(10, 0));
            Sql::insert(c, QStringLiteral("v_book"),
                        {{QStringLiteral("b_bill"), QString()},
                         {QStringLiteral("v_code"), code},
                         {QStringLiteral("m_name"), QStringLiteral("bench booking")},
                         {QStringLiteral("d_begin"), StoredRentTime(begin)},
                         {QStringLiteral("d_end"), StoredRentTime(begin.addDays(2))},
                         {QStringLiteral("b_state"), QStringLiteral("0")}});
        }
    }
    transaction.commit();
}

void removeFleet(Connection& c)
{
    Transaction transaction(c);
    for (const char* statement :
         {"delete from v_rent where m_name = 'bench renter'",
          "delete from v_book where m_name = 'bench booking'", "delete from order1 where inv_no = 'BENCHCAL'",
          "delete from project where pro_no like 'CAL-%'"})
        Sql::run(c, QString::fromLatin1(statement));
    transaction.commit();
}

} // namespace

int TimeCalendar(const QString& dataFolder, int iterations)
{
    Connection connection(ConnectionSettings::forDataFolder(dataFolder));
    const QDate first(Clock::today().year(), Clock::today().month(), 1);
    const QDateTime from = first.startOfDay();
    const QDateTime to = first.addMonths(1).startOfDay();
    removeFleet(connection);
    addFleet(connection, first);

    // The statements CalendarVehicles runs, straight on the engine.
    const auto prepared = [&](QString text) {
        auto engine = RawEngine::open(dataFolder);
        for (int i = 1; i <= 2; ++i)
            text.replace(QLatin1Char('%') + QString::number(i), engine->placeholder(i));
        engine->prepare(text);
        return engine;
    };
    auto vehicles = prepared(
        QStringLiteral("select p.pro_no, p.pro_name from project p where coalesce(p.pro_total, 0) + (select "
                       "coalesce(sum(o.pro_qty), "
                       "0) from order1 o where o.pro_no = p.pro_no and o.stk_post = 2.00) - (select "
                       "coalesce(sum(i.pro_qty), 0) from "
                       "invoice1 i where i.pro_no = p.pro_no and i.stk_post = 1.00) > 0 order by p.pro_no"));
    auto rentals =
        prepared(QStringLiteral("select auto, v_bill, v_code, m_name, d_borrow, d_limit, d_return, f_end "
                                "from v_rent where d_borrow < %1 and (f_end = '1' or d_return > %2)"));
    auto bookings = prepared(
        QStringLiteral("select * from v_book where d_begin < %1 and %2 < d_end order by d_begin, b_bill"));
    auto jobs = prepared(QStringLiteral("select serv_no, ser_no1, cust_name, serv_date, recv_date, process "
                                        "from service where ser_no1 <> ''"));
    const QStringList period{StoredRentTime(to).toString(), StoredRentTime(from).toString()};

    QList<CalendarVehicle> read;
    const PairedMilliseconds rows = MedianMillisecondsPaired(
        iterations, [&] { read = CalendarVehicles(connection, from, to, Clock::now()); },
        [&] {
            vehicles->runAll({});
            rentals->runAll(period);
            bookings->runAll(period);
            jobs->runAll({});
        });

    AvailabilityModel model;
    AvailabilityView view;
    view.setModel(&model);
    view.resize(1366, 768);
    view.show();
    QApplication::processEvents();
    const double shown = MedianMilliseconds(iterations, [&] {
        model.setPeriod(first, first.daysInMonth());
        model.setVehicles(read);
        view.setNow(Clock::now());
        view.viewport()->repaint();
    });
    removeFleet(connection);

    std::printf("calendar: %lld vehicles, a month\n", static_cast<long long>(read.size()));
    std::printf("  rows read      %8.2f ms   raw statements %8.2f ms   ratio %.2f\n", rows.ours, rows.raw,
                rows.ratio());
    std::printf("  shown          %8.2f ms   (limit 200 ms: %s)\n", shown, shown < 200 ? "ok" : "TOO SLOW");
    return shown < 200 ? 0 : 1;
}

} // namespace vt::bench
