#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vt {

// Money in whole satang: a payment table must add up to the financed amount exactly, which sums
// of doubles cannot promise.
using Satang = qint64;

inline Satang ToSatang(double baht)
{
    return qRound64(baht * 100.0);
}
inline double ToBaht(Satang satang)
{
    return double(satang) / 100.0;
}

// The kinds of vehicle the law caps the rate of separately; stored as their position.
enum class HpVehicleKind
{
    UsedCar,
    NewCar,
    Motorcycle
};
QString HpVehicleKindText(HpVehicleKind kind);

// The limits and options of in-house hire purchase, kept as settings (company_options) because the
// regulator may change them; the defaults are the consumer-protection notification's figures as far
// as they could be confirmed (see the README).
struct HpRules
{
    // Highest effective rate, % a year on the reducing balance.
    double capUsedCar = 15;
    double capNewCar = 10;
    double capMotorcycle = 23;
    // Discount on the interest not yet due when the contract is paid off early, % of that interest,
    // by the share of the instalments already paid: under a third, under two thirds, the rest.
    double discountFirstThird = 60;
    double discountSecondThird = 80;
    double discountLastThird = 100;
    // Late charge: % a year on the overdue amount, the contract's effective rate plus lateExtra but
    // never above lateCap; counted from the day after the due date plus the grace days.
    double lateExtra = 3;
    double lateCap = 15;
    int lateGraceDays = 0;
    // Days of written notice before a repossessed vehicle may be sold.
    int noticeDays = 30;
    // Consecutive missed instalments after which the contract may be ended.
    int missedToEnd = 3;

    double cap(HpVehicleKind kind) const;
};

// Rates are % a year. The effective rate is twelve times the monthly rate on the reducing balance.
// The instalment a flat rate gives: (financed + financed × flat × months / 12) / months, to the satang.
Satang FlatInstalment(Satang financed, int months, double flatRate);
// The level instalment that repays `financed` in `months` at the effective rate, to the satang.
Satang AnnuityInstalment(Satang financed, int months, double effectiveRate);
// The effective rate at which `months` instalments of `instalment` repay `financed` exactly.
double EffectiveRateOf(Satang financed, int months, Satang instalment);
// The flat rate that charges the same total interest as the effective rate does.
double FlatRateOf(Satang financed, int months, double effectiveRate);

// What a contract's arithmetic needs.
struct HpTerms
{
    Satang financed = 0; // cash price less down payment, before VAT
    int months = 0;
    double flatRate = 0;      // as quoted, or as it works out from the effective rate
    double effectiveRate = 0; // on the reducing balance
    Satang instalment = 0;    // each instalment before VAT; the last one takes the remainder
    double vatRate = 0;       // 0 without VAT
    QDate firstDue;
};
// Terms from a flat-rate offer: the instalment from the flat rate, the effective rate from that
// instalment.
HpTerms TermsFromFlat(Satang financed, int months, double flatRate, double vatRate, const QDate& firstDue);
// Terms from an effective rate: the level instalment, and the flat rate it amounts to.
HpTerms TermsFromEffective(Satang financed, int months, double effectiveRate, double vatRate,
                           const QDate& firstDue);

struct HpInstalment
{
    int number = 0;
    QDate due;
    Satang amount = 0; // principal + interest, before VAT
    Satang principal = 0;
    Satang interest = 0;
    Satang vat = 0;
    Satang balanceAfter = 0; // principal still owed after this instalment
    Satang total() const { return amount + vat; }
};

// Instalment k falls due k − 1 months after the first due date (the month's last day where it is
// shorter). Interest is the balance before it times the monthly rate, to the satang; principal is
// the instalment less interest; the last instalment repays whatever principal is left.
QList<HpInstalment> PaymentTable(const HpTerms& terms);

// Refusal text when the effective rate is above the cap for the vehicle's kind.
std::optional<QString> HpRateRefusal(double effectiveRate, HpVehicleKind kind, const HpRules& rules);

// The discount % on interest not yet due after `paidInstalments` of `months` are fully paid.
double PayoffDiscountPercent(int paidInstalments, int months, const HpRules& rules);

struct HpPayoff
{
    Satang overdue = 0;        // instalments due by the day, unpaid part, VAT included
    Satang principalLeft = 0;  // principal of the instalments not yet due
    Satang interestNotDue = 0; // their interest
    double discountPercent = 0;
    Satang discount = 0;
    Satang vat = 0;            // on the principal and the interest kept
    Satang paidAhead = 0;      // already paid towards instalments not yet due
    Satang total = 0;          // to pay on the day to close the contract
};
// The amount that closes the contract on `day`, given what has been paid towards each instalment
// (VAT included, in table order).
HpPayoff PayoffOn(const QList<HpInstalment>& table, const QList<Satang>& paid, const QDate& day,
                  double vatRate, const HpRules& rules);

// The late charge on an amount overdue by `daysLate` days at the contract's effective rate.
Satang LateCharge(Satang overdue, int daysLate, double effectiveRate, const HpRules& rules);

} // namespace vt
