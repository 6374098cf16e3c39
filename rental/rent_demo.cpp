#include "rental/rent_demo.h"

#include "data/clock.h"
#include "rental/bookings.h"
#include "rental/rent_records.h"
#include "trading/vehicle_queries.h"

namespace vt {

namespace {

struct DemoRenter
{
    const char* name;
    const char* nationality;
    const char* country;
    const char* passport;
    const char* hotel;
    const char* room;
    const char* mobile;
};

const DemoRenter kRenters[] = {
    {"Michael Brown", "อังกฤษ", "England", "GB5123987", "โรงแรมริเวอร์ไซด์ กรุงเทพ", "1207", "089-555-1234"},
    {"Anna Schmidt", "เยอรมัน", "Germany", "C4F7K9L21", "โรงแรมสยามพาราไดซ์", "512", "086-234-9911"},
    {"สมหญิง รักเดินทาง", "ไทย", "ไทย", "", "45/2 ซอยสุขุมวิท 39", "", "081-777-4545"},
};

struct DemoRental
{
    int daysAgo;           // went out this many days before today, at 09:30
    double days;           // agreed
    qint64 backAfterHours; // 0: still out
};

// Out now; back on time; back a day and six hours late.
const DemoRental kRentals[] = {{2, 3, 0}, {10, 2, 44}, {20, 2, 78}};

struct DemoBooking
{
    const char* renter;
    const char* phone;
    int startsInDays; // from today
    int hour;
    int days;
    double deposit;
    bool cancelled;
};

// One picked up today, two in the coming week, one cancelled.
const DemoBooking kBookings[] = {{"วิชัย ใจดี", "081-234-5678", 0, 14, 2, 1000, false},
                                 {"Emma Wilson", "092-111-2233", 3, 9, 4, 2000, false},
                                 {"ประภา สุขใจ", "087-765-4321", 8, 10, 3, 0, false},
                                 {"David Lee", "095-888-1212", 5, 9, 2, 0, true}};

void addDemoBookings(Connection& connection, const Rows& vehicles)
{
    const QDateTime now = Clock::now();
    qsizetype next = 0;
    for (const DemoBooking& plan : kBookings) {
        while (next < vehicles.size() &&
               CheckRentable(connection, vehicles.text(next, QStringLiteral("pro_no"))) !=
                   RentCheck::Rentable)
            ++next;
        if (next >= vehicles.size())
            return;
        Booking booking;
        booking.vehicleCode = vehicles.text(next++, QStringLiteral("pro_no"));
        booking.renterName = QString::fromUtf8(plan.renter);
        booking.phone = QString::fromUtf8(plan.phone);
        booking.begin = QDateTime(now.date().addDays(plan.startsInDays), QTime(plan.hour, 0));
        booking.end = booking.begin.addDays(plan.days);
        booking.deposit = plan.deposit;
        const BookingResult saved = SaveBooking(connection, booking, now);
        if (saved.outcome == BookingOutcome::Saved && plan.cancelled)
            CancelBooking(connection, saved.autoId);
    }
}

} // namespace

void AddDemoRentals(Connection& connection)
{
    const RentSetup setup = ReadRentSetup(connection);
    const Rows vehicles = VehicleList(connection);
    const QDate today = Clock::today();
    qsizetype next = 0;
    for (qsizetype i = 0; i < qsizetype(std::size(kRentals)); ++i) {
        while (next < vehicles.size() &&
               CheckRentable(connection, vehicles.text(next, QStringLiteral("pro_no"))) !=
                   RentCheck::Rentable)
            ++next;
        if (next >= vehicles.size())
            return;
        const std::optional<QSqlRecord> vehicle =
            FindVehicle(connection, vehicles.text(next++, QStringLiteral("pro_no")));
        const DemoRental& plan = kRentals[i];
        const DemoRenter& renter = kRenters[i];
        RentRow row;
        row.borrowed = QDateTime(today.addDays(-plan.daysAgo), QTime(9, 30));
        row.documentDate = row.borrowed.date();
        row.vehicleCode = vehicle->value(QStringLiteral("pro_no")).toString();
        row.renterName = QString::fromUtf8(renter.name);
        row.driver = row.renterName;
        row.nationality = QString::fromUtf8(renter.nationality);
        row.country = QString::fromUtf8(renter.country);
        row.passport = QString::fromUtf8(renter.passport);
        row.hotel = QString::fromUtf8(renter.hotel);
        row.room = QString::fromUtf8(renter.room);
        row.province = QStringLiteral("กรุงเทพมหานคร");
        row.mobile = QString::fromUtf8(renter.mobile);
        row.days = plan.days;
        row.price = vehicle->value(QStringLiteral("pro_rprice")).toDouble();
        row.deposit = vehicle->value(QStringLiteral("earn")).toDouble();
        row.mileBegin = QString::number(42000 + 1500 * i);
        row.fuelBegin = 100;
        const RentSaveResult saved = SaveRental(connection, setup, row, row.documentDate);
        if (saved.outcome != RentSaveOutcome::Saved || plan.backAfterHours == 0)
            continue;
        const RentRow stored = *ReadRental(connection, saved.autoId);
        ReturnEntry entry;
        entry.autoId = saved.autoId;
        entry.returned = stored.borrowed.addSecs(plan.backAfterHours * 3600);
        const FineResult fine =
            FineComputation(stored.borrowed, entry.returned, stored.days, stored.fineRate);
        entry.mileReturn = QString::number(42000 + 1500 * i + 380);
        entry.fuelReturn = 60;
        entry.fineUnits = fine.units;
        entry.fineAmount = fine.amount;
        entry.lateFlag = fine.late;
        entry.memo = fine.late ? QStringLiteral("คืนเกินกำหนด เก็บค่าปรับแล้ว") : QStringLiteral("คืนรถเรียบร้อย");
        SaveReturn(connection, setup, entry);
    }
    addDemoBookings(connection, vehicles);
}

} // namespace vt
