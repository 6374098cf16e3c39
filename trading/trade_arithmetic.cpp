#include "trading/trade_arithmetic.h"

#include <cmath>

namespace vt {

TradeKind TradeKindFor(bool sale, const QString& haveVat)
{
    const bool vat = haveVat == QLatin1String("1");
    if (sale)
        return vat ? TradeKind::SaleVat : TradeKind::SaleFlat;
    return vat ? TradeKind::PurchaseVat : TradeKind::PurchaseFlat;
}

LineAmounts LineAmountsFor(double quantity, double unitPrice, double discountPercent, TradeKind kind,
                           const QString& typeVat)
{
    LineAmounts amounts;
    const double gross = quantity * unitPrice;
    amounts.price = gross - discountPercent / 100 * gross;
    if (!HasVat(kind)) {
        amounts.total = amounts.price;
        return amounts;
    }
    if (typeVat == QLatin1String("1")) {
        amounts.tax = amounts.price - amounts.price / ((kVatRate + 100) / 100);
        amounts.total = amounts.price;
    } else {
        amounts.tax = amounts.price * kVatRate / 100;
        amounts.total = amounts.price + amounts.tax;
    }
    return amounts;
}

DocumentTotals DocumentTotalsFor(const QList<StoredLine>& lines, TradeKind kind, const QString& typeVat,
                                 double documentDiscount)
{
    double sum = 0;
    double vat = 0;
    for (const StoredLine& line : lines) {
        const double gross = line.quantity * line.unitPrice;
        const double discount = line.discountPercent > 0 ? gross * line.discountPercent / 100 : 0;
        const double net = gross - discount;
        sum += net;
        if (!HasVat(kind) || line.taxRate <= 0)
            continue;
        if (typeVat == QLatin1String("0"))
            vat += net * line.taxRate / 100;
        else if (typeVat == QLatin1String("1"))
            vat += net - net / ((line.taxRate + 100) / 100);
    }
    DocumentTotals totals;
    if (HasVat(kind)) {
        if (typeVat == QLatin1String("1"))
            sum -= vat;
        totals.total = sum;
        totals.tax = vat;
        totals.sumTotal = sum + vat;
    } else {
        totals.total = sum;
        totals.discount = documentDiscount;
        totals.sumTotal = sum - documentDiscount;
    }
    return totals;
}

QString BillingKey(const QString& dueDate, const QString& documentNumber, const QString& partyCode)
{
    return QStringLiteral("0") + dueDate.mid(8, 2) + dueDate.mid(3, 2) + documentNumber.mid(4, 1) + partyCode;
}

bool StockCheckAllows(bool sale, double available, double oldQuantity, double newQuantity)
{
    return sale ? available + oldQuantity - newQuantity >= 0 : available - oldQuantity + newQuantity >= 0;
}

std::optional<double> TierUnitPrice(double quantity, const QList<double>& thresholds, double salePrice,
                                    double shownPrice)
{
    for (qsizetype tier = thresholds.size(); tier >= 1; --tier) {
        if (thresholds.at(tier - 1) <= quantity)
            return tier == 1 ? salePrice : shownPrice;
    }
    return std::nullopt;
}

QList<qint64> DocumentShares(double grandTotal, const QList<double>& lineAmounts)
{
    const qint64 whole = std::llround(grandTotal * 10000);
    const qsizetype count = lineAmounts.size();
    QList<qint64> shares;
    shares.reserve(count);
    double weight = 0;
    for (double amount : lineAmounts)
        weight += amount;
    // Each line takes the rounded running share up to its end less the one up to its start, so the
    // roundings cancel and the shares add up to the whole.
    qint64 before = 0;
    double running = 0;
    for (qsizetype i = 0; i < count; ++i) {
        running += lineAmounts.at(i);
        const qint64 upTo = i + 1 == count ? whole
                            : weight != 0  ? std::llround(double(whole) * (running / weight))
                                           : whole * qint64(i + 1) / qint64(count);
        shares.append(upTo - before);
        before = upTo;
    }
    return shares;
}

} // namespace vt
