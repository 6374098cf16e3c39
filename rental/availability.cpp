#include "rental/availability.h"

#include "data/connection.h"
#include "data/tovifunc.h"
#include "rental/bookings.h"
#include "rental/rent_records.h"

#include <QHash>
#include <algorithm>

namespace vt {

QList<CalendarVehicle> CalendarVehicles(Connection& connection, const QDateTime& from, const QDateTime& to,
                                        const QDateTime& now)
{
    const Rows vehicles =
        Sql(connection)
            .add(
                QStringLiteral(" select p.pro_no, p.pro_name from project p where coalesce(p.pro_total, 0) "))
            .add(QStringLiteral(" + (select coalesce(sum(o.pro_qty), 0) from order1 o "))
            .add(QStringLiteral("    where o.pro_no = p.pro_no and o.stk_post = 2.00) "))
            .add(QStringLiteral(" - (select coalesce(sum(i.pro_qty), 0) from invoice1 i "))
            .add(
                QStringLiteral("    where i.pro_no = p.pro_no and i.stk_post = 1.00) > 0 order by p.pro_no "))
            .open();
    QList<CalendarVehicle> result;
    result.reserve(vehicles.size());
    QHash<QString, qsizetype> byCode;
    for (qsizetype r = 0; r < vehicles.size(); ++r) {
        const QString code = vehicles.text(r, QStringLiteral("pro_no"));
        byCode.insert(code, result.size());
        result.append({code, vehicles.text(r, QStringLiteral("pro_name")), {}});
    }
    const auto add = [&](const QString& code, CalendarBar bar) {
        const auto found = byCode.constFind(code);
        if (found == byCode.constEnd() || !bar.begin.isValid() || !bar.end.isValid() || bar.end <= from ||
            bar.begin >= to)
            return;
        result[*found].bars.append(std::move(bar));
    };

    // Rentals that started before the period's end; those back before its start are left out by add.
    const Rows rentals =
        Sql(connection)
            .add(QStringLiteral(" select auto, v_bill, v_code, m_name, d_borrow, rent_d, d_return, "))
            .add(QStringLiteral(" f_end from v_rent where d_borrow < :to_moment "))
            .add(QStringLiteral(" and (f_end = '1' or d_return > :from_moment) "))
            .bind(QStringLiteral("to_moment"), StoredRentTime(to))
            .bind(QStringLiteral("from_moment"), StoredRentTime(from))
            .open();
    for (qsizetype r = 0; r < rentals.size(); ++r) {
        CalendarBar bar;
        bar.kind = CalendarBar::Kind::Rental;
        bar.key = rentals.text(r, QStringLiteral("auto"));
        bar.label = rentals.text(r, QStringLiteral("m_name"));
        bar.begin = RentTimeFrom(rentals.value(r, QStringLiteral("d_borrow")));
        const bool out = rentals.text(r, QStringLiteral("f_end")) == QLatin1String("1");
        const QDateTime due = RentalDueBack(bar.begin, rentals.number(r, QStringLiteral("rent_d")));
        if (out) {
            bar.late = !due.isValid() || due < now;
            bar.end = bar.late ? now : due;
        } else {
            bar.end = RentTimeFrom(rentals.value(r, QStringLiteral("d_return")));
        }
        add(rentals.text(r, QStringLiteral("v_code")), bar);
    }

    for (const Booking& booking : BookingsBetween(connection, from, to)) {
        if (!booking.holds())
            continue;
        add(booking.vehicleCode, {CalendarBar::Kind::Booking, QString::number(booking.autoId.value_or(0)),
                                  booking.renterName, booking.begin, booking.end, false});
    }

    // A job's dates are day texts: it holds the vehicle from the morning it came in until the end
    // of the day it was (or is to be) handed back.
    const Rows jobs =
        Sql(connection)
            .add(QStringLiteral(" select serv_no, ser_no1, cust_name, serv_date, recv_date, process "))
            .add(QStringLiteral(" from service where ser_no1 <> '' "))
            .open();
    for (qsizetype r = 0; r < jobs.size(); ++r) {
        const std::optional<QDate> in = ThaiDateFromText(jobs.text(r, QStringLiteral("serv_date")).trimmed());
        if (!in)
            continue;
        const std::optional<QDate> back =
            ThaiDateFromText(jobs.text(r, QStringLiteral("recv_date")).trimmed());
        const bool handedBack = jobs.number(r, QStringLiteral("process")) >= 2;
        QDateTime end = back ? back->addDays(1).startOfDay() : QDateTime();
        if (!handedBack && (!end.isValid() || end < now))
            end = std::max(now, in->addDays(1).startOfDay());
        if (!end.isValid())
            continue;
        add(jobs.text(r, QStringLiteral("ser_no1")),
            {CalendarBar::Kind::Repair, jobs.text(r, QStringLiteral("serv_no")),
             jobs.text(r, QStringLiteral("cust_name")), in->startOfDay(), end, false});
    }

    for (CalendarVehicle& vehicle : result)
        std::sort(vehicle.bars.begin(), vehicle.bars.end(),
                  [](const CalendarBar& a, const CalendarBar& b) { return a.begin < b.begin; });
    return result;
}

} // namespace vt
