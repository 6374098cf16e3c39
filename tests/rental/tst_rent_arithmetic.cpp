#include "rental/rent_arithmetic.h"

#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;

class TestRentArithmetic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totals_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("days");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("grandTotal");
        QTest::newRow("daily, no VAT")
            << u"0"_s << 1500.0 << 3.0 << 5000.0 << u"0"_s << u"0"_s << 4500.0 << 9500.0 << 0.0 << 9500.0;
        QTest::newRow("daily, VAT excluded")
            << u"0"_s << 1500.0 << 3.0 << 5000.0 << u"1"_s << u"0"_s << 4500.0 << 9500.0 << 665.0 << 10165.0;
        QTest::newRow("daily, VAT included") << u"0"_s << 1500.0 << 3.0 << 5000.0 << u"1"_s << u"1"_s
                                             << 4500.0 << 9500.0 / 1.07 << 9500.0 - 9500.0 / 1.07 << 9500.0;
        QTest::newRow("lump sum ignores the days")
            << u"1"_s << 2000.0 << 5.0 << 3000.0 << u"0"_s << u"0"_s << 2000.0 << 5000.0 << 0.0 << 5000.0;
        QTest::newRow("VAT of an unknown kind is none")
            << u"0"_s << 1000.0 << 1.0 << 0.0 << u"1"_s << u"7"_s << 1000.0 << 1000.0 << 0.0 << 1000.0;
    }

    void totals()
    {
        QFETCH(QString, rate);
        QFETCH(double, price);
        QFETCH(double, days);
        QFETCH(double, deposit);
        QFETCH(QString, haveVat);
        QFETCH(QString, typeVat);
        const RentFigures figures = RentTotals(rate, price, days, deposit, haveVat, typeVat);
        QFETCH(double, charge);
        QCOMPARE(figures.charge, charge);
        QFETCH(double, total);
        QFETCH(double, tax);
        QFETCH(double, grandTotal);
        QVERIFY(qAbs(figures.total - total) < 1e-9);
        QVERIFY(qAbs(figures.tax - tax) < 1e-9);
        QVERIFY(qAbs(figures.grandTotal - grandTotal) < 1e-9);
    }

    void includedVatRoundsAsShown()
    {
        const RentFigures figures = RentTotals(u"0"_s, 1500, 3, 5000, u"1"_s, u"1"_s);
        QCOMPARE(QString::number(figures.tax, 'f', 2), u"621.50"_s);
        QCOMPARE(QString::number(figures.total, 'f', 2), u"8878.50"_s);
    }

    void dueDate_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDateTime>("due");
        QTest::newRow("no days: today at midnight") << 0.0 << QDateTime(QDate(2007, 3, 1), QTime(0, 0));
        QTest::newRow("two days") << 2.0 << QDateTime(QDate(2007, 3, 3), QTime(0, 0));
        QTest::newRow("part of a day is dropped") << 2.7 << QDateTime(QDate(2007, 3, 3), QTime(0, 0));
    }

    void dueDate()
    {
        QFETCH(double, days);
        QFETCH(QDateTime, due);
        QCOMPARE(RentDueDate(QDate(2007, 3, 1), days), due);
    }

    // Out 01/03/2007 10:00:00, two days agreed, 500 a day late.
    void fine_data()
    {
        QTest::addColumn<QDateTime>("returned");
        QTest::addColumn<double>("days");
        QTest::addColumn<bool>("late");
        QTest::addColumn<double>("units");
        const auto at = [](int day, int hour, int minute = 0) {
            return QDateTime(QDate(2007, 3, day), QTime(hour, minute));
        };
        QTest::newRow("a little early") << at(3, 9) << 2.0 << false << 0.0;
        QTest::newRow("to the minute") << at(3, 10) << 2.0 << false << 0.0;
        QTest::newRow("half an hour late") << at(3, 10, 30) << 2.0 << true << 1.0;
        QTest::newRow("next day, earlier clock") << at(4, 9) << 2.0 << true << 1.0;
        QTest::newRow("a day and a half late") << at(4, 22) << 2.0 << true << 2.0;
        // Units never shrink with a later return: 2.5 days late is three started days.
        QTest::newRow("two and a half days late") << at(5, 22) << 2.0 << true << 3.0;
        QTest::newRow("later still") << at(6, 9) << 2.0 << true << 3.0;
        QTest::newRow("no days agreed, a minute on") << at(1, 10, 1) << 0.0 << true << 1.0;
        QTest::newRow("no days agreed, at once") << at(1, 10) << 0.0 << false << 0.0;
    }

    void fine()
    {
        QFETCH(QDateTime, returned);
        QFETCH(double, days);
        QFETCH(bool, late);
        QFETCH(double, units);
        const FineResult result =
            FineComputation(QDateTime(QDate(2007, 3, 1), QTime(10, 0)), returned, days, 500);
        QCOMPARE(result.late, late);
        QCOMPARE(result.status, late ? RentStatus::Late : RentStatus::OnTime);
        QCOMPARE(result.units, units);
        QCOMPARE(result.amount, units * 500);
    }
};

QTEST_GUILESS_MAIN(TestRentArithmetic)
#include "tst_rent_arithmetic.moc"
