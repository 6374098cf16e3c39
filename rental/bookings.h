#pragma once

#include "data/numbering.h"
#include "data/sql.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cmath>
#include <optional>

namespace vt {

class Connection;

// A vehicle held for a renter over a period before it goes out (v_book). A rental exists only once
// the vehicle leaves the lot; a booking is what stands in the diary until then.
enum class BookingState
{
    Held,      // "0": counts against the vehicle's period
    Cancelled, // "1": kept for the record, holds nothing
    RentedOut, // "2": became the rental v_bill, which now holds the vehicle
    Lapsed     // "3": nobody came by the end of its first day
};
QString BookingStateCode(BookingState state);
BookingState BookingStateFrom(const QString& code);
QString BookingStateText(BookingState state);

struct Booking
{
    std::optional<int> autoId; // AUTO; none before the first save
    QString number;            // B_BILL
    QDate bookedOn;            // B_DATE
    QString vehicleCode;       // V_CODE
    QString vehicleName;       // V_NAME, from the registry at saving
    QString renterName;        // M_NAME
    QString phone;             // M_TEL
    QDateTime begin;           // D_BEGIN
    QDateTime end;             // D_END
    double deposit = 0;        // EARN; 0 when none was taken
    BookingState state = BookingState::Held;
    QString rentalNumber; // V_BILL once rented out
    QString memo;

    bool holds() const { return state == BookingState::Held; }
};

// A period a vehicle is taken for: a booking held, or a rental out (late ones until now).
struct Occupation
{
    enum class Kind
    {
        Rental,
        Booking
    };
    Kind kind = Kind::Booking;
    QString number; // v_bill or b_bill
    QDateTime begin;
    QDateTime end;
};

// Periods are half-open, [begin, end): one that ends when another starts does not meet it.
inline bool PeriodsOverlap(const QDateTime& begin1, const QDateTime& end1, const QDateTime& begin2,
                           const QDateTime& end2)
{
    return begin1 < end2 && begin2 < end1;
}

// When a rental is due back: the agreed days from the moment it went out, the moment its fine
// counts from.
inline QDateTime RentalDueBack(const QDateTime& borrowed, double days)
{
    return borrowed.addMSecs(std::llround(days * 86400000.0));
}

// What holds the vehicle somewhere in the period: its held bookings (but `exceptBooking`) and its
// rentals out. A rental out past its due time holds the vehicle until `now`.
QList<Occupation> VehicleOccupations(Connection& connection, const QString& vehicleCode,
                                     const QDateTime& now);
std::optional<Occupation> FirstClash(Connection& connection, const QString& vehicleCode,
                                     const QDateTime& begin, const QDateTime& end, const QDateTime& now,
                                     std::optional<int> exceptBooking = std::nullopt);

// The series of booking numbers: PREFIX8 of rent_sys ("BOOK" where an older database has none)
// and the rental's kind digit.
NumberSeries BookingSeries(Connection& connection);

enum class BookingOutcome
{
    Saved,
    NoVehicle,     // "ไม่พบรหัสนี้... "
    BadPeriod,     // the end is not after the start
    Clash,         // another booking or a rental holds the vehicle then
    NotHeld,       // cancelled, lapsed or rented out meanwhile
    NumberRefused, // the user has been told why
};
struct BookingResult
{
    BookingOutcome outcome = BookingOutcome::Saved;
    int autoId = 0;
    QString number;
    std::optional<Occupation> clash;
};
// The message of a refusal (the clashing document named); empty for Saved and NumberRefused.
QString BookingMessage(const BookingResult& result);

// Saves a new booking, or moves a held one (to another vehicle or period). The period is checked
// again inside the write's transaction under the vehicle's lock, so two workstations never hold
// one vehicle twice; on PostgreSQL an exclusion constraint refuses what slips past all the same.
BookingResult SaveBooking(Connection& connection, const Booking& typed, const QDateTime& now);
// Cancels a held booking (kept, marked). False when it no longer holds anything.
bool CancelBooking(Connection& connection, int autoId);
// Marks the booking as become the rental; runs inside the rental's transaction.
void MarkBookingRented(Connection& connection, int autoId, const QString& rentalNumber);
// Marks held bookings nobody came for by the end of their first day; returns how many.
int LapseBookings(Connection& connection, const QDateTime& now);

std::optional<Booking> ReadBooking(Connection& connection, int autoId);
std::optional<Booking> FindBookingByNumber(Connection& connection, const QString& number);
Booking BookingFrom(const Rows& rows, qsizetype row);
// Bookings meeting the period, every state, by start.
QList<Booking> BookingsBetween(Connection& connection, const QDateTime& from, const QDateTime& to);
// Every booking, newest first, whose number, renter, phone or vehicle contains the text.
Rows BookingSearch(Connection& connection, const QString& text);

namespace booking_texts {
inline const QString kWindowTitle = QStringLiteral(" จองรถเช่า");
inline const QString kClash = QStringLiteral("พาหนะคันนี้ถูกจองหรือเช่าในช่วงเวลานี้แล้ว ไม่สามารถจองซ้ำได้...");
inline const QString kBadPeriod = QStringLiteral("วันเวลาคืนรถ ต้องอยู่หลังวันเวลารับรถ");
inline const QString kNotHeld = QStringLiteral("ใบจองนี้ถูกยกเลิก หมดอายุ หรือออกเช่าไปแล้ว");
inline const QString kNoVehicle = QStringLiteral("ไม่พบรหัสนี้... ");
inline const QString kHeld = QStringLiteral("จองไว้");
inline const QString kCancelled = QStringLiteral("ยกเลิก");
inline const QString kRentedOut = QStringLiteral("ออกเช่าแล้ว");
inline const QString kLapsed = QStringLiteral("หมดอายุ");
inline const QString kRental = QStringLiteral("สัญญาเช่า");
inline const QString kBooking = QStringLiteral("ใบจอง");
} // namespace booking_texts

} // namespace vt
