#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vt {

// F_END of a rental, with the stock columns that go with it.
enum class RentStatus
{
    Out = 1,    // "ระหว่างเช่า": STK_POST 1.00, STK_RET 0
    OnTime = 2, // "คืนปกติ...": STK_POST 0, STK_RET 2.00
    Late = 3    // "คืนเกินกำหนด...": STK_POST 0, STK_RET 2.00
};
inline QString RentStatusCode(RentStatus status)
{
    return QString::number(int(status));
}

inline constexpr double kRentStockOut = 1.0;  // STK_POST while the vehicle is out
inline constexpr double kRentStockBack = 2.0; // STK_RET once it is back
inline constexpr double kRentVatRate = 7.0;   // the rental side's VAT, whatever the vehicle's TAX_RATE

// RATE: "0" a price per day, "1" a lump sum for the whole rental.
inline const QString kDailyRate = QStringLiteral("0");
inline const QString kLumpSum = QStringLiteral("1");

struct RentFigures
{
    double charge = 0;     // PRICE
    double total = 0;      // TOTAL, before VAT
    double tax = 0;        // TAX
    double grandTotal = 0; // GRAND_TOTAL, deposit included
};

// The contract's figures, unrounded. The deposit is part of the amount VAT is computed on; the
// rental side has no discount. haveVat and typeVat are the stored option codes of velmosys.
RentFigures RentTotals(const QString& rateKind, double price, double days, double deposit,
                       const QString& haveVat, const QString& typeVat);

// D_LIMIT: the day of saving at 00:00 plus the vehicle's agreed days, whole days only.
QDateTime RentDueDate(const QDate& today, double vehicleRentDays);

struct FineResult
{
    bool late = false;
    RentStatus status = RentStatus::OnTime;
    double units = 0;  // FINE_R
    double amount = 0; // FINE_BATH
};

// Judges a return: late when more than `rentDays` days passed since rent-out. Every started day
// beyond the agreed days is fined, so the units only ever grow with a later return.
FineResult FineComputation(const QDateTime& borrowed, const QDateTime& returned, double rentDays,
                           double fineRate);

} // namespace vt
