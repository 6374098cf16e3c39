#include "rental/rent_arithmetic.h"

#include <cmath>

namespace vt {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

} // namespace

RentFigures RentTotals(const QString& rateKind, double price, double days, double deposit,
                       const QString& haveVat, const QString& typeVat)
{
    RentFigures figures;
    figures.charge = rateKind == kLumpSum ? price : price * days;
    const double net = figures.charge + deposit;
    figures.total = net;
    if (haveVat == QLatin1String("1")) {
        if (typeVat == QLatin1String("0"))
            figures.tax = net * kRentVatRate / 100;
        else if (typeVat == QLatin1String("1"))
            figures.tax = net - net / ((kRentVatRate + 100) / 100);
        if (typeVat == QLatin1String("1"))
            figures.total = net - figures.tax;
    }
    figures.grandTotal = figures.total + figures.tax;
    return figures;
}

QDateTime RentDueDate(const QDate& today, double vehicleRentDays)
{
    return QDateTime(today.addDays(qint64(std::trunc(vehicleRentDays))), QTime(0, 0));
}

FineResult FineComputation(const QDateTime& borrowed, const QDateTime& returned, double rentDays,
                           double fineRate)
{
    // Whole milliseconds: a return at exactly the agreed moment is on time, not a hair late.
    const qint64 late = borrowed.msecsTo(returned) - std::llround(rentDays * double(kDayMs));
    FineResult result;
    if (late <= 0)
        return result;
    result.late = true;
    result.status = RentStatus::Late;
    result.units = double((late + kDayMs - 1) / kDayMs);
    result.amount = result.units * fineRate;
    return result;
}

} // namespace vt
