#include "data/conversion_error.h"
#include "data/decimal_text.h"

#include <QTest>
#include <limits>

using namespace vt;

class TestDecimalText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsNumbers_data();
    void readsNumbers();
    void refusesNonNumbers_data();
    void refusesNonNumbers();
    void roundsHalfAwayFromZero_data();
    void roundsHalfAwayFromZero();
    void namesNonFiniteValues();
    void groupsAmounts_data();
    void groupsAmounts();
    void followsMasks_data();
    void followsMasks();
};

void TestDecimalText::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("document amount") << QStringLiteral("1234.50") << 1234.5;
    QTest::newRow("blanks around") << QStringLiteral("  12.5 ") << 12.5;
    QTest::newRow("minus") << QStringLiteral("-5") << -5.0;
    QTest::newRow("plus") << QStringLiteral("+5") << 5.0;
    QTest::newRow("no integer digits") << QStringLiteral(".5") << 0.5;
    QTest::newRow("no decimals after point") << QStringLiteral("5.") << 5.0;
    QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
    QTest::newRow("below the smallest double") << QStringLiteral("1e-400") << 0.0;
    QTest::newRow("largest double") << QStringLiteral("1.7976931348623157e308")
                                    << std::numeric_limits<double>::max();
}

void TestDecimalText::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);

    QCOMPARE(ReadNumber(text), std::optional<double>(value));
    QCOMPARE(NumberFromText(text), value);
}

void TestDecimalText::refusesNonNumbers_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("thousands separator") << QStringLiteral("1,234.00");
    QTest::newRow("decimal comma") << QStringLiteral("12,5");
    QTest::newRow("blank inside") << QStringLiteral("12 .5");
    QTest::newRow("two points") << QStringLiteral("1.2.3");
    QTest::newRow("sign alone") << QStringLiteral("-");
    QTest::newRow("point alone") << QStringLiteral(".");
    QTest::newRow("two signs") << QStringLiteral("--5");
    QTest::newRow("exponent without digits") << QStringLiteral("1e");
    QTest::newRow("Thai digits") << QStringLiteral("๑๒");
    QTest::newRow("hexadecimal") << QStringLiteral("0x10");
    QTest::newRow("infinity") << QStringLiteral("inf");
    QTest::newRow("not a number") << QStringLiteral("nan");
    QTest::newRow("beyond the largest double") << QStringLiteral("1e400");
    QTest::newRow("NUL inside") << QString(QStringLiteral("12") + QChar(0) + QStringLiteral("5"));
}

void TestDecimalText::refusesNonNumbers()
{
    QFETCH(QString, text);

    QCOMPARE(ReadNumber(text), std::nullopt);
    QVERIFY_THROWS_EXCEPTION(ConversionError, NumberFromText(text));
}

void TestDecimalText::roundsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // These halves lie just below the exact half as doubles: rounding the binary value gives the
    // lower satang.
    QTest::newRow("0.005") << 0.005 << 2 << QStringLiteral("0.01");
    QTest::newRow("1.005") << 1.005 << 2 << QStringLiteral("1.01");
    QTest::newRow("2.675") << 2.675 << 2 << QStringLiteral("2.68");
    QTest::newRow("1.015") << 1.015 << 2 << QStringLiteral("1.02");
    QTest::newRow("negative half") << -2.675 << 2 << QStringLiteral("-2.68");
    QTest::newRow("below half") << 0.004999 << 2 << QStringLiteral("0.00");
    QTest::newRow("negative to zero drops the sign") << -0.004 << 2 << QStringLiteral("0.00");
    QTest::newRow("carry into integer") << 9.995 << 2 << QStringLiteral("10.00");
    QTest::newRow("carry into new digit") << 999999999.995 << 2 << QStringLiteral("1000000000.00");
    QTest::newRow("exact") << 1234.5 << 2 << QStringLiteral("1234.50");
    QTest::newRow("zero") << 0.0 << 2 << QStringLiteral("0.00");
    QTest::newRow("tiny") << 5e-324 << 2 << QStringLiteral("0.00");
    QTest::newRow("large") << 1e20 << 2 << QStringLiteral("100000000000000000000.00");
    QTest::newRow("no decimals") << 2.5 << 0 << QStringLiteral("3");
}

void TestDecimalText::roundsHalfAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    QCOMPARE(RoundedDecimalText(value, decimals), text);
}

void TestDecimalText::namesNonFiniteValues()
{
    QCOMPARE(RoundedDecimalText(std::numeric_limits<double>::infinity(), 2), QStringLiteral("inf"));
    QCOMPARE(RoundedDecimalText(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("nan"));
}

void TestDecimalText::groupsAmounts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("below a thousand") << 999.994 << QStringLiteral("999.99");
    QTest::newRow("rounds into a thousand") << 999.995 << QStringLiteral("1,000.00");
    QTest::newRow("vehicle price") << 107000.0 << QStringLiteral("107,000.00");
    QTest::newRow("millions") << 12345678.9 << QStringLiteral("12,345,678.90");
    QTest::newRow("negative") << -5000.0 << QStringLiteral("-5,000.00");
    QTest::newRow("negative below a thousand") << -100.0 << QStringLiteral("-100.00");
}

void TestDecimalText::groupsAmounts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(AmountText(value), text);
}

void TestDecimalText::followsMasks_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number grouped")
        << 1234567.4 << QStringLiteral("#,##0") << QStringLiteral("1,234,567");
    QTest::newRow("whole number rounds up") << 999.5 << QStringLiteral("#,##0") << QStringLiteral("1,000");
    QTest::newRow("negative whole number") << -1234.0 << QStringLiteral("#,##0") << QStringLiteral("-1,234");
    QTest::newRow("decimals without grouping")
        << 1234.5 << QStringLiteral("0.00") << QStringLiteral("1234.50");
    QTest::newRow("one decimal") << 1234.56 << QStringLiteral("#,##0.0") << QStringLiteral("1,234.6");
    // The tax reports' sums keep two digits before the point: an empty month reads "00.00".
    QTest::newRow("two leading digits, zero")
        << 0.0 << QStringLiteral("##,###,#00.00") << QStringLiteral("00.00");
    QTest::newRow("two leading digits, below ten")
        << -7.5 << QStringLiteral("##,###,#00.00") << QStringLiteral("-07.50");
    QTest::newRow("two leading digits, grouped")
        << 1234567.891 << QStringLiteral("##,###,#00.00") << QStringLiteral("1,234,567.89");
}

void TestDecimalText::followsMasks()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QCOMPARE(MaskedNumberText(value, mask), text);
}

QTEST_GUILESS_MAIN(TestDecimalText)
#include "tst_decimal_text.moc"
