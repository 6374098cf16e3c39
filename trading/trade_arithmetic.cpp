#include "trading/trade_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
    const qint64 satang = std::llround(grandTotal * 100);
    const qsizetype count = lineAmounts.size();
    double weight = 0;
    for (double amount : lineAmounts)
        weight += amount;
    // Every line first takes the whole satang below its exact part; the satang left over go one
    // each to the lines whose exact parts lost most, the earlier line first among equals.
    QList<qint64> shares(count, 0);
    QList<double> remainders(count, 0.0);
    qint64 left = satang;
    for (qsizetype i = 0; i < count; ++i) {
        const double exact =
            weight != 0 ? double(satang) * (lineAmounts.at(i) / weight) : double(satang) / count;
        shares[i] = qint64(std::floor(exact));
        remainders[i] = exact - double(shares[i]);
        left -= shares[i];
    }
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&remainders](qsizetype a, qsizetype b) { return remainders.at(a) > remainders.at(b); });
    // Rounding in the exact parts may leave a satang more or less than the lines can take once
    // each; the walk goes round again, or gives back from the smallest remainders, until none is left.
    for (qsizetype step = 0; left != 0 && count > 0; ++step) {
        if (left > 0) {
            ++shares[order.at(step % count)];
            --left;
        } else {
            --shares[order.at(count - 1 - step % count)];
            ++left;
        }
    }
    for (qint64& share : shares)
        share *= 100;
    return shares;
}

} // namespace vt
