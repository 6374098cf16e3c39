#include "service/repair_amounts.h"

#include <cmath>

namespace vt {

namespace {

double fourDecimals(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

} // namespace

RepairTaxMode RepairTaxModeFor(bool vatSeries, const QString& typeVat)
{
    if (!vatSeries)
        return RepairTaxMode::FlatTax;
    return typeVat == QLatin1String("1") ? RepairTaxMode::VatIncluded : RepairTaxMode::VatExcluded;
}

QString RepairSeriesDigit(RepairTaxMode mode)
{
    return HasVat(mode) ? QStringLiteral("2") : QStringLiteral("1");
}

RepairTaxMode RepairTaxModeOfJob(const QString& jobNumber, const QString& typeVat)
{
    return RepairTaxModeFor(jobNumber.mid(4, 1) == QLatin1String("2"), typeVat);
}

double RepairLineSum(double quantity, double unitPrice, double discountPercent)
{
    const double gross = unitPrice * quantity;
    return discountPercent > 0 ? gross - discountPercent * gross / 100.0 : gross;
}

RepairJobAmounts RepairJobAmountsFor(const QList<RepairLine>& lines, RepairTaxMode mode, double discount,
                                     double makerPercent)
{
    RepairJobAmounts a;
    if (lines.isEmpty())
        return a;
    for (const RepairLine& line : lines) {
        const double sum = fourDecimals(line.sum);
        a.lineSum += sum;
        if (mode == RepairTaxMode::VatExcluded)
            a.vat += sum * line.taxRate / 100.0;
        else if (mode == RepairTaxMode::VatIncluded)
            a.vat += sum - sum / ((line.taxRate + 100.0) / 100.0);
    }
    switch (mode) {
    case RepairTaxMode::FlatTax:
        a.discountUsed = discount;
        a.sum = a.lineSum;
        a.net = a.lineSum - discount;
        a.total = a.net;
        a.shown = a.net;
        break;
    case RepairTaxMode::VatExcluded:
        a.sum = a.lineSum;
        a.net = a.lineSum;
        a.total = a.lineSum + a.vat;
        a.shown = a.lineSum;
        break;
    case RepairTaxMode::VatIncluded:
        a.sum = a.lineSum - a.vat;
        a.net = a.sum;
        a.total = a.lineSum;
        a.shown = a.lineSum;
        break;
    }
    a.makerShare = makerPercent > 0 ? a.net * makerPercent / 100.0 : 0.0;
    return a;
}

} // namespace vt
