#include "hire/hp_arithmetic.h"

#include <cmath>

namespace vt {

namespace {

// Rounds half away from zero, in long double so that a product of satang and a rate keeps its
// last digit.
Satang roundSatang(long double value)
{
    return Satang(std::llround(value));
}

long double monthlyRate(double effectiveRate)
{
    return static_cast<long double>(effectiveRate) / 1200.0L;
}

// What `months` instalments of 1 are worth today at the monthly rate.
long double annuityFactor(long double rate, int months)
{
    if (rate == 0)
        return months;
    return (1.0L - std::pow(1.0L + rate, -static_cast<long double>(months))) / rate;
}

} // namespace

QString HpVehicleKindText(HpVehicleKind kind)
{
    switch (kind) {
    case HpVehicleKind::UsedCar:
        return QStringLiteral("รถยนต์ใช้แล้ว");
    case HpVehicleKind::NewCar:
        return QStringLiteral("รถยนต์ใหม่");
    case HpVehicleKind::Motorcycle:
        return QStringLiteral("รถจักรยานยนต์");
    }
    return {};
}

double HpRules::cap(HpVehicleKind kind) const
{
    switch (kind) {
    case HpVehicleKind::UsedCar:
        return capUsedCar;
    case HpVehicleKind::NewCar:
        return capNewCar;
    case HpVehicleKind::Motorcycle:
        return capMotorcycle;
    }
    return capNewCar;
}

Satang FlatInstalment(Satang financed, int months, double flatRate)
{
    if (months <= 0)
        return 0;
    const long double interest = static_cast<long double>(financed) * flatRate / 100.0L * months / 12.0L;
    return roundSatang((financed + interest) / months);
}

Satang AnnuityInstalment(Satang financed, int months, double effectiveRate)
{
    if (months <= 0)
        return 0;
    return roundSatang(static_cast<long double>(financed) / annuityFactor(monthlyRate(effectiveRate), months));
}

double EffectiveRateOf(Satang financed, int months, Satang instalment)
{
    if (months <= 0 || financed <= 0 || static_cast<long double>(instalment) * months <= financed)
        return 0;
    // The worth of the instalments falls as the rate rises: halve the interval until it is exact.
    long double low = 0;
    long double high = 1; // 100 % a month
    for (int step = 0; step < 200; ++step) {
        const long double middle = (low + high) / 2;
        if (instalment * annuityFactor(middle, months) > financed)
            low = middle;
        else
            high = middle;
    }
    return double((low + high) / 2 * 1200.0L);
}

double FlatRateOf(Satang financed, int months, double effectiveRate)
{
    if (months <= 0 || financed <= 0)
        return 0;
    const long double instalment = financed / annuityFactor(monthlyRate(effectiveRate), months);
    return double((instalment * months - financed) / financed * 12.0L / months * 100.0L);
}

HpTerms TermsFromFlat(Satang financed, int months, double flatRate, double vatRate, const QDate& firstDue)
{
    HpTerms terms{financed, months, flatRate, 0, FlatInstalment(financed, months, flatRate), vatRate, firstDue};
    terms.effectiveRate = EffectiveRateOf(financed, months, terms.instalment);
    return terms;
}

HpTerms TermsFromEffective(Satang financed, int months, double effectiveRate, double vatRate,
                           const QDate& firstDue)
{
    return {financed,
            months,
            FlatRateOf(financed, months, effectiveRate),
            effectiveRate,
            AnnuityInstalment(financed, months, effectiveRate),
            vatRate,
            firstDue};
}

QList<HpInstalment> PaymentTable(const HpTerms& terms)
{
    QList<HpInstalment> table;
    const long double rate = monthlyRate(terms.effectiveRate);
    Satang balance = terms.financed;
    for (int number = 1; number <= terms.months; ++number) {
        HpInstalment row;
        row.number = number;
        row.due = terms.firstDue.addMonths(number - 1);
        row.interest = roundSatang(balance * rate);
        row.principal = qMax<Satang>(0, terms.instalment - row.interest);
        if (number == terms.months || row.principal > balance)
            row.principal = balance;
        row.amount = row.principal + row.interest;
        row.vat = roundSatang(row.amount * static_cast<long double>(terms.vatRate) / 100.0L);
        balance -= row.principal;
        row.balanceAfter = balance;
        table.append(row);
    }
    return table;
}

std::optional<QString> HpRateRefusal(double effectiveRate, HpVehicleKind kind, const HpRules& rules)
{
    // A rate that only prints as the cap (a hundredth of a basis point above) is still the cap.
    if (effectiveRate <= rules.cap(kind) + 1e-6)
        return std::nullopt;
    return QStringLiteral("อัตราดอกเบี้ยที่แท้จริง %1 %% ต่อปี เกินเพดาน %2 %% ต่อปี ของ%3 ยังไม่ได้บันทึกสัญญา")
        .arg(QString::number(effectiveRate, 'f', 2), QString::number(rules.cap(kind), 'f', 2),
             HpVehicleKindText(kind));
}

double PayoffDiscountPercent(int paidInstalments, int months, const HpRules& rules)
{
    if (3 * paidInstalments < months)
        return rules.discountFirstThird;
    if (3 * paidInstalments < 2 * months)
        return rules.discountSecondThird;
    return rules.discountLastThird;
}

HpPayoff PayoffOn(const QList<HpInstalment>& table, const QList<Satang>& paid, const QDate& day,
                  double vatRate, const HpRules& rules)
{
    HpPayoff payoff;
    int fullyPaid = 0;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const HpInstalment& row = table.at(i);
        const Satang paidOn = paid.value(i);
        if (paidOn >= row.total())
            ++fullyPaid;
        if (row.due <= day) {
            payoff.overdue += qMax<Satang>(0, row.total() - paidOn);
        } else {
            payoff.principalLeft += row.principal;
            payoff.interestNotDue += row.interest;
            payoff.paidAhead += paidOn;
        }
    }
    payoff.discountPercent = PayoffDiscountPercent(fullyPaid, int(table.size()), rules);
    payoff.discount = roundSatang(payoff.interestNotDue * static_cast<long double>(payoff.discountPercent) / 100.0L);
    const Satang kept = payoff.principalLeft + payoff.interestNotDue - payoff.discount;
    payoff.vat = roundSatang(kept * static_cast<long double>(vatRate) / 100.0L);
    payoff.total = qMax<Satang>(0, payoff.overdue + kept + payoff.vat - payoff.paidAhead);
    return payoff;
}

Satang LateCharge(Satang overdue, int daysLate, double effectiveRate, const HpRules& rules)
{
    const int days = daysLate - rules.lateGraceDays;
    if (overdue <= 0 || days <= 0)
        return 0;
    const long double rate = qMin(effectiveRate + rules.lateExtra, rules.lateCap);
    return roundSatang(overdue * rate / 100.0L * days / 365.0L);
}

} // namespace vt
