#pragma once

#include "data/numbering.h"
#include "data/sql.h"
#include "data/table_statements.h"
#include "rental/rent_arithmetic.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace vt {

class Connection;

// One row of v_rent: a vehicle rented out, and once it is back its return and fine. The rental
// documents and reports read rentals through this type.
struct RentRow
{
    std::optional<int> autoId; // AUTO; none before the first save
    QString rentalNumber;      // V_BILL
    QDate documentDate;        // V_DATE
    QString media = QStringLiteral("5");
    QString returnNumber; // R_BILL
    QString fineNumber;   // F_BILL
    QString otherNumber;  // S_BILL, always empty
    QString vehicleCode;  // V_CODE
    QString vehicleName;
    QString vehicleType;
    QString renterCode; // M_CODE, always empty
    QString renterName;
    QString driver;
    double days = 1; // RENT_D
    double quantity = 1;
    QString rateKind = kDailyRate; // RATE
    double price = 0;              // P_PER_U, per day or for the whole rental
    double charge = 0;             // PRICE
    double discountPercent = 0;    // M_DISPER, M_DISBATH, M_F_VAT: carried, never set here
    double discountAmount = 0;
    QString discountVat;
    double taxRate = 0; // the vehicle's TAX_RATE
    double total = 0;
    double tax = 0;
    double grandTotal = 0;
    QString payType = QStringLiteral("0"); // "0" cash, "1" credit card
    double fineRate = 0;                   // FINE_C
    double fineUnits = 0;                  // FINE_R
    double fineAmount = 0;                 // FINE_BATH
    double deposit = 0;                    // EARN
    double stockPost = kRentStockOut;
    double stockReturn = 0;
    QString status = RentStatusCode(RentStatus::Out); // F_END
    QString ok = QStringLiteral("1");                 // F_OK
    QDateTime borrowed;                               // D_BORROW
    QDateTime due;                                    // D_LIMIT
    QDateTime returned;                               // D_RETURN; invalid while the vehicle is out
    QString creditCard;
    QString nationality; // NATIONAL
    QString passport;
    QString licence; // LIC_NO
    QString country;
    QString hotel; // M_HOTEL
    QString room;  // M_ROOM_NO
    QString address1;
    QString district; // M_ADD2
    QString province; // M_ADD4
    QString postcode; // M_ZIP
    QString phone;
    QString fax;
    QString mobile;
    QString agent;
    QString magazine;
    QString previousCustomer;
    QString mileBegin;
    QString mileReturn;
    double fuelBegin = 0; // per cent of a full tank, a multiple of 10
    double fuelReturn = 0;
    QString memo; // RENT_MEMO

    bool isOut() const { return status == RentStatusCode(RentStatus::Out); }
    bool operator==(const RentRow&) const = default;
    RentFigures figures(const QString& haveVat, const QString& typeVat) const
    {
        return RentTotals(rateKind, price, days, deposit, haveVat, typeVat);
    }
};

// A row as select * from v_rent returns it.
RentRow RentRowFrom(const Rows& rows, qsizetype row);
// The columns and values that store the row (all but AUTO), the one column list of v_rent.
ColumnValues RentRowValues(const RentRow& row);

// The three series of the rental side. The head is the prefix and "2" under VAT, "1" without.
enum class RentNumber
{
    Rental, // v_bill, PREFIX1
    Return, // r_bill, PREFIX2
    Fine    // f_bill, PREFIX5
};

// What numbering and totals need from the settings.
struct RentSetup
{
    QString rentalPrefix;
    QString returnPrefix;
    QString finePrefix;
    QString haveVat = QStringLiteral("0");
    QString typeVat = QStringLiteral("0");

    NumberSeries series(RentNumber number) const;
};
RentSetup ReadRentSetup(Connection& connection);

// Purchases minus sales minus the vehicle's rentals out now.
double RentableQuantity(Connection& connection, const QString& vehicleCode);
// Whether a rental of the vehicle is out (F_END "1"), other than the rental `except`.
bool VehicleOutOnRent(Connection& connection, const QString& vehicleCode,
                      std::optional<int> except = std::nullopt);

enum class RentCheck
{
    Rentable,
    OutOnRent, // "รายการที่เลือกสถานะถูกเช่าอยู่ ไม่สามารถให้เช่าได้..."
    NotEnough  // "สินค้ามีจำนวนไม่พอ..."
};
// Whether the vehicle may go out on a new rental: not out already, and bought in and not sold.
RentCheck CheckRentable(Connection& connection, const QString& vehicleCode,
                        std::optional<int> except = std::nullopt);

// The rental; nullopt when it is gone.
std::optional<RentRow> ReadRental(Connection& connection, int autoId);
// AUTO of the rentals numbered with the prefix, in the order they were entered.
QList<int> RentalIds(Connection& connection, const QString& rentalPrefix);
// The rental window's list walked one step at a time, without holding it: the first or last
// rental of the prefix, or the one entered just after or before `from`. nullopt past either end.
enum class RentStep
{
    First,
    Prior,
    Next,
    Last
};
std::optional<int> RentalStep(Connection& connection, const QString& rentalPrefix, RentStep step,
                              int from = 0);
// Whether the rental is one of the prefix's.
bool IsListedRental(Connection& connection, const QString& rentalPrefix, int autoId);

enum class RentSaveOutcome
{
    Saved,
    VehicleNotFound, // "ไม่พบรหัสนี้... "
    OutOnRent,
    NotEnough,     // "สินค้ามีจำนวนไม่พอ ..."
    NumberRefused, // the user has been told why
    Booked,        // a booking holds the vehicle in the rental's period
};
struct RentSaveResult
{
    RentSaveOutcome outcome = RentSaveOutcome::Saved;
    int autoId = 0;
    QString rentalNumber;

    static RentSaveResult refused(RentSaveOutcome why) { return {why, 0, {}}; }
};
// The message of a refusal; empty for Saved and NumberRefused.
QString RentSaveMessage(RentSaveOutcome outcome, const QString& vehicle = {});

// Saves a rental as typed (a new one when it has no autoId). Vehicle name, type, VAT rate and (for a
// new rental) fine rate come from the vehicle's own row, the figures from RentTotals, the due date
// from `today`. A rental that takes a vehicle (a new one, or an edit to another vehicle) is checked
// again under the vehicle's lock, so two workstations never rent one vehicle twice. An edited rental
// keeps its return data as stored; a returned one stays returned. Nothing is written unless Saved.
// Throws DbError when the engine refuses (DeletedByOtherUser when the rental is gone,
// ChangedByOtherUser when it no longer is as `read`, the rental as it was read when editing began).
// A new rental made from a booking (`fromBooking`, its AUTO) may take the booking's own period and
// marks the booking rented out in the same transaction; any other held booking refuses it (Booked).
RentSaveResult SaveRental(Connection& connection, const RentSetup& setup, const RentRow& typed,
                          const QDate& today, const std::optional<RentRow>& read = std::nullopt,
                          std::optional<int> fromBooking = std::nullopt);

// What the return page saves.
struct ReturnEntry
{
    int autoId = 0;
    QString rentalNumber; // names the rental in a refusal
    QDateTime returned;
    QString mileReturn;
    double fuelReturn = 0; // per cent
    double fineUnits = 0;  // as shown
    double fineAmount = 0; // as shown, perhaps changed by the user
    QString memo;
    // The return was judged late on this visit of the page: a fine number is drawn.
    bool lateFlag = false;
};
struct ReturnSaveResult
{
    bool saved = false; // false: the numbering was refused and the user told
    QString returnNumber;
    QString fineNumber;
    RentStatus status = RentStatus::OnTime;
};
// Records the return: a return number when the rental has none, a new fine number when judged
// late, the status from the return time against the agreed days. Throws DbError
// (DeletedByOtherUser when the rental is gone).
ReturnSaveResult SaveReturn(Connection& connection, const RentSetup& setup, const ReturnEntry& entry);

// Deletes the rental, out or returned; one deleted meanwhile counts as deleted.
void DeleteRental(Connection& connection, int autoId);

// Searches of the rental window.
Rows EarlierRenters(Connection& connection);
Rows DriverList(Connection& connection);
enum class VehicleListing
{
    Rentable,
    Every
};
// The registry's vehicles with rent_state: 0 rentable, 1 out on rent, 2 none left to rent
// (the RentCheck of a new rental).
Rows RentalVehicleList(Connection& connection, VehicleListing listing);
// Every rental of every prefix, ordered by the column (v_date, v_bill, r_bill, m_name, v_code, m_hotel).
Rows RentalSearchList(Connection& connection, const QString& orderColumn);
QStringList NationNames(Connection& connection);
QStringList CountryNames(Connection& connection);

// The stored form of v_rent's date-and-time columns, the same on both engines: the wall-clock
// time as text (no time zone to shift it), null for the zero date-time.
QVariant StoredRentTime(const QDateTime& moment);
QDateTime RentTimeFrom(const QVariant& stored);

} // namespace vt
