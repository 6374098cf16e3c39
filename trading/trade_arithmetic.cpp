#include "trading/trade_arithmetic.h"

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

} // namespace vt
