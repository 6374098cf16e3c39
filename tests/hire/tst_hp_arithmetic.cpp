#include "hire/hp_arithmetic.h"

#include <QtTest>
#include <cmath>

using namespace vt;

Q_DECLARE_METATYPE(vt::HpVehicleKind)

namespace {

// The expected figures are worked out here from the definitions, in plain integer and double
// arithmetic, never by the code under test.

// Round half up of a / b for non-negative integers.
qint64 divRound(qint64 a, qint64 b)
{
    return (2 * a + b) / (2 * b);
}

// The flat-rate instalment: (P + P × flat × n / 12) / n, the flat rate in basis points.
qint64 flatInstalment(qint64 financed, int months, int flatBp)
{
    return divRound(financed * 120000 + financed * flatBp * months, qint64(120000) * months);
}

// The monthly rate r with A × (1 − (1 + r)^−n) / r = P, by Newton's method.
double monthlyRateOf(qint64 financed, int months, qint64 instalment)
{
    double r = 0.01;
    for (int i = 0; i < 100; ++i) {
        const double v = std::pow(1 + r, -months);
        const double f = instalment * (1 - v) / r - financed;
        const double df = instalment * (months * v / (1 + r) / r - (1 - v) / (r * r));
        r -= f / df;
    }
    return r;
}

struct Row
{
    qint64 principal;
    qint64 interest;
};

QList<Row> expectedTable(qint64 financed, int months, qint64 instalment, double r)
{
    QList<Row> rows;
    qint64 balance = financed;
    for (int k = 1; k <= months; ++k) {
        const qint64 interest = std::llround(balance * r);
        const qint64 principal = k == months ? balance : instalment - interest;
        rows.append({principal, interest});
        balance -= principal;
    }
    return rows;
}

} // namespace

class TestHpArithmetic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flatOffers_data()
    {
        QTest::addColumn<qint64>("cashPrice"); // satang
        QTest::addColumn<qint64>("down");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("flatBp");
        QTest::addColumn<int>("vatPercent");
        const qint64 baht = 100;
        QTest::newRow("12 m 3 %, no down") << 35000000 * baht / 100 << qint64(0) << 12 << 300 << 0;
        QTest::newRow("24 m 4.5 %") << 389000 * baht << 89000 * baht << 24 << 450 << 0;
        QTest::newRow("36 m 5 % vat") << 459000 * baht << 100000 * baht << 36 << 500 << 7;
        QTest::newRow("48 m 3.25 %") << 612345 * baht + 67 << 150000 * baht << 48 << 325 << 0;
        QTest::newRow("60 m 6 % vat") << 1290000 * baht << 258000 * baht << 60 << 600 << 7;
        QTest::newRow("72 m 8 %") << 245000 * baht << 24500 * baht << 72 << 800 << 0;
        QTest::newRow("72 m 7.99 % odd satang") << 799999 * baht + 99 << 160000 * baht + 1 << 72 << 799 << 7;
        QTest::newRow("motorcycle 18 m 3 %") << 45900 * baht << 4590 * baht << 18 << 300 << 7;
    }

    // Effective rate, each instalment's interest and principal, the sum of principal, VAT.
    void flatOffers()
    {
        QFETCH(qint64, cashPrice);
        QFETCH(qint64, down);
        QFETCH(int, months);
        QFETCH(int, flatBp);
        QFETCH(int, vatPercent);
        const qint64 financed = cashPrice - down;
        const QDate first(2024, 1, 31);
        const HpTerms terms = TermsFromFlat(financed, months, flatBp / 100.0, vatPercent, first);

        const qint64 instalment = flatInstalment(financed, months, flatBp);
        QCOMPARE(terms.instalment, instalment);
        const double r = monthlyRateOf(financed, months, instalment);
        QVERIFY2(qAbs(terms.effectiveRate - r * 1200) < 1e-7,
                 qPrintable(QStringLiteral("%1 vs %2").arg(terms.effectiveRate).arg(r * 1200)));
        // The effective rate of a flat offer is always well above it, and under twice it.
        QVERIFY(terms.effectiveRate > flatBp / 100.0 && terms.effectiveRate < 2 * flatBp / 100.0);

        const QList<HpInstalment> table = PaymentTable(terms);
        const QList<Row> expected = expectedTable(financed, months, instalment, r);
        QCOMPARE(table.size(), qsizetype(months));
        qint64 principalSum = 0;
        qint64 balance = financed;
        for (int k = 0; k < months; ++k) {
            const HpInstalment& got = table.at(k);
            QCOMPARE(got.number, k + 1);
            QCOMPARE(got.interest, expected.at(k).interest);
            QCOMPARE(got.principal, expected.at(k).principal);
            QCOMPARE(got.amount, got.principal + got.interest);
            if (k + 1 < months)
                QCOMPARE(got.amount, instalment);
            QCOMPARE(got.vat, divRound(got.amount * vatPercent, 100));
            balance -= expected.at(k).principal;
            QCOMPARE(got.balanceAfter, balance);
            principalSum += got.principal;
        }
        QCOMPARE(principalSum, financed);
        QCOMPARE(table.last().balanceAfter, qint64(0));
        // The last instalment differs from the others by the rounding only.
        QVERIFY(qAbs(table.last().amount - instalment) < months);
        // Due dates: a month apart from the first, the month's end where the month is shorter.
        QCOMPARE(table.at(0).due, first);
        QCOMPARE(table.at(1).due, QDate(2024, 2, 29));
        QCOMPARE(table.at(2).due, QDate(2024, 3, 31));
    }

    void effectiveRateGiven()
    {
        // 300,000 baht over 48 months at 9 % effective: the textbook level payment.
        const qint64 financed = 30000000;
        const HpTerms terms = TermsFromEffective(financed, 48, 9.0, 0, QDate(2024, 5, 5));
        const double r = 0.0075;
        const qint64 instalment = std::llround(financed * r / (1 - std::pow(1 + r, -48)));
        QCOMPARE(terms.instalment, instalment);
        // Both rates are always known; the flat rate charges the same interest in total.
        const double totalInterest = (financed * r / (1 - std::pow(1 + r, -48))) * 48 - financed;
        QVERIFY(qAbs(terms.flatRate - totalInterest / financed / 4 * 100) < 1e-9);
        qint64 sum = 0;
        for (const HpInstalment& row : PaymentTable(terms))
            sum += row.principal;
        QCOMPARE(sum, financed);
    }

    void caps_data()
    {
        QTest::addColumn<HpVehicleKind>("kind");
        QTest::addColumn<double>("cap");
        QTest::newRow("used car") << HpVehicleKind::UsedCar << 15.0;
        QTest::newRow("new car") << HpVehicleKind::NewCar << 10.0;
        QTest::newRow("motorcycle") << HpVehicleKind::Motorcycle << 23.0;
    }

    void caps()
    {
        QFETCH(HpVehicleKind, kind);
        QFETCH(double, cap);
        const HpRules rules;
        QVERIFY(!HpRateRefusal(cap, kind, rules));
        QVERIFY(!HpRateRefusal(cap - 0.01, kind, rules));
        const auto refusal = HpRateRefusal(cap + 0.01, kind, rules);
        QVERIFY(refusal);
        QVERIFY(refusal->contains(QString::number(cap, 'f', 2)));
        // A setting moves the cap.
        HpRules changed;
        changed.capUsedCar = changed.capNewCar = changed.capMotorcycle = cap + 1;
        QVERIFY(!HpRateRefusal(cap + 0.01, kind, changed));
    }

    void flatOfferAboveTheCap()
    {
        // 8 % flat over 48 months is about 14.35 % effective: within the used-car cap, not the new-car one.
        const HpTerms terms = TermsFromFlat(40000000, 48, 8, 0, QDate(2024, 1, 1));
        QVERIFY(!HpRateRefusal(terms.effectiveRate, HpVehicleKind::UsedCar, {}));
        QVERIFY(HpRateRefusal(terms.effectiveRate, HpVehicleKind::NewCar, {}));
        QVERIFY(qAbs(terms.effectiveRate - 14.34529) < 1e-4);
    }

    void earlyPayoff_data()
    {
        QTest::addColumn<int>("paidCount");
        QTest::addColumn<int>("vatPercent");
        QTest::addColumn<double>("discountPercent");
        // 36 instalments: under a third paid (11), under two thirds (12 … 23), the rest.
        QTest::newRow("none paid") << 0 << 0 << 60.0;
        QTest::newRow("11 paid") << 11 << 7 << 60.0;
        QTest::newRow("12 paid") << 12 << 0 << 80.0;
        QTest::newRow("23 paid") << 23 << 7 << 80.0;
        QTest::newRow("24 paid") << 24 << 0 << 100.0;
        QTest::newRow("35 paid") << 35 << 7 << 100.0;
    }

    void earlyPayoff()
    {
        QFETCH(int, paidCount);
        QFETCH(int, vatPercent);
        QFETCH(double, discountPercent);
        const qint64 financed = 36000000;
        const int months = 36;
        const HpTerms terms = TermsFromFlat(financed, months, 5, vatPercent, QDate(2024, 1, 10));
        const QList<HpInstalment> table = PaymentTable(terms);
        const qint64 instalment = flatInstalment(financed, months, 500);
        const QList<Row> rows = expectedTable(financed, months, instalment, monthlyRateOf(financed, months, instalment));

        QList<Satang> paid;
        qint64 balance = financed;
        for (int k = 0; k < months; ++k) {
            const qint64 amount = rows.at(k).principal + rows.at(k).interest;
            paid.append(k < paidCount ? amount + divRound(amount * vatPercent, 100) : 0);
            if (k < paidCount)
                balance -= rows.at(k).principal;
        }
        // On the day after the last paid instalment fell due (or before the first): nothing overdue.
        const QDate day = paidCount == 0 ? QDate(2024, 1, 9) : table.at(paidCount - 1).due.addDays(1);
        qint64 interestLeft = 0;
        for (int k = paidCount; k < months; ++k)
            interestLeft += rows.at(k).interest;
        const qint64 discount = std::llround(interestLeft * discountPercent / 100);
        const qint64 kept = balance + interestLeft - discount;
        const qint64 expected = kept + divRound(kept * vatPercent, 100);

        const HpPayoff payoff = PayoffOn(table, paid, day, vatPercent, HpRules());
        QCOMPARE(payoff.overdue, qint64(0));
        QCOMPARE(payoff.principalLeft, balance);
        QCOMPARE(payoff.interestNotDue, interestLeft);
        QCOMPARE(payoff.discountPercent, discountPercent);
        QCOMPARE(payoff.total, expected);

        // A month later the next instalment is overdue and is owed in full, without discount.
        if (paidCount < months - 1) {
            const HpPayoff later = PayoffOn(table, paid, table.at(paidCount).due.addDays(1), vatPercent, HpRules());
            QCOMPARE(later.overdue, table.at(paidCount).total());
            QCOMPARE(later.principalLeft, balance - rows.at(paidCount).principal);
        }
    }

    void lateCharge()
    {
        HpRules rules;
        // 10,000.00 baht 30 days late at 9 % + 3 %: 10,000 × 12 % × 30 / 365 = 98.63.
        QCOMPARE(LateCharge(1000000, 30, 9, rules), qint64(9863));
        // The charge never passes the ceiling: 14 % + 3 % is held at 15 %.
        QCOMPARE(LateCharge(1000000, 365, 14, rules), qint64(150000));
        rules.lateGraceDays = 7;
        QCOMPARE(LateCharge(1000000, 7, 9, rules), qint64(0));
        QCOMPARE(LateCharge(0, 30, 9, rules), qint64(0));
    }
};

QTEST_APPLESS_MAIN(TestHpArithmetic)
#include "tst_hp_arithmetic.moc"
