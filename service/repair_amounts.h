#pragma once

#include <QList>
#include <QString>

namespace vt {

// The job's tax mode: its series digit ("1" flat tax, "2" VAT) with velmosys.TYPE_VAT for VAT jobs.
enum class RepairTaxMode
{
    FlatTax,
    VatExcluded, // TYPE_VAT "0": line amounts exclude VAT
    VatIncluded  // TYPE_VAT "1": line amounts include VAT
};

RepairTaxMode RepairTaxModeFor(bool vatSeries, const QString& typeVat);
inline bool HasVat(RepairTaxMode mode)
{
    return mode != RepairTaxMode::FlatTax;
}
// The series digit of the job number: "1" flat tax, "2" VAT.
QString RepairSeriesDigit(RepairTaxMode mode);
// The mode of a stored job, from the fifth character of its number.
RepairTaxMode RepairTaxModeOfJob(const QString& jobNumber, const QString& typeVat);

struct RepairLine
{
    double sum = 0;     // service1.SUM
    double taxRate = 0; // service1.TAX_RATE
};

// A line's amount: gross less the discount percent.
double RepairLineSum(double quantity, double unitPrice, double discountPercent);

struct RepairJobAmounts
{
    double lineSum = 0;      // Σ line SUM, before any VAT is taken out (the repair sheet's "รวม")
    double sum = 0;          // service.SUM: lineSum, less the VAT when the prices include it
    double discountUsed = 0; // service.SDISC
    double vat = 0;          // service.STAX
    double net = 0;          // the amount before VAT, on which the mechanic's share is paid
    double total = 0;        // service.TOTAL
    double shown = 0;        // "รวมเงิน"
    double makerShare = 0;   // service.FOR_MAKER
};

// The one place a job's amounts are worked out: the job window, the parts drawing window, the
// repair sheet and the profit analysis all take them from here. Each line is added at four decimals;
// a job without lines has all amounts 0. The discount counts in flat-tax mode only. The mechanic is
// paid his percentage of the amount before VAT in every mode, so one job pays him the same whether
// its prices include VAT or not.
RepairJobAmounts RepairJobAmountsFor(const QList<RepairLine>& lines, RepairTaxMode mode, double discount,
                                     double makerPercent);

} // namespace vt
