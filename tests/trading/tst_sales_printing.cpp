/*
 * Checks SalesPrintChoiceFor, which maps the two settings values line5 and view1 to an optional
 * choice of a print layout and whether it is previewed. Each data row names the layout it expects,
 * and an empty layout means no choice at all.
 */
#include "trading/sales_printing.h"

#include <QtTest>

using namespace vt;

class TestSalesPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Line5 values 0 to 6 each pick a layout. With view1 0 the choice is previewed and with 1 it
    // is not. Line5 7, an empty line5 or view1 2 give no choice.
    void choice_data()
    {
        QTest::addColumn<QString>("line5");
        QTest::addColumn<QString>("view1");
        QTest::addColumn<QString>("layout"); // empty: nothing printed
        QTest::addColumn<bool>("preview");
        QTest::newRow("short paper") << "0"
                                     << "0"
                                     << "TPrnDO9s" << true;
        QTest::newRow("long paper") << "1"
                                    << "0"
                                    << "TPrnDO8" << true;
        QTest::newRow("second long layout") << "2"
                                            << "0"
                                            << "TPrnDO9" << true;
        QTest::newRow("3 prints at once") << "3"
                                          << "1"
                                          << "TPrnDO9" << false;
        QTest::newRow("4") << "4"
                           << "0"
                           << "TPrnDO2" << true;
        QTest::newRow("5") << "5"
                           << "1"
                           << "TPrnDO1" << false;
        QTest::newRow("6") << "6"
                           << "0"
                           << "TPrnDO8" << true;
        QTest::newRow("unknown layout") << "7"
                                        << "0"
                                        << "" << true;
        QTest::newRow("empty layout") << ""
                                      << "0"
                                      << "" << true;
        QTest::newRow("unknown view") << "0"
                                      << "2"
                                      << "" << true;
    }

    void choice()
    {
        QFETCH(QString, line5);
        QFETCH(QString, view1);
        QFETCH(QString, layout);
        QFETCH(bool, preview);
        const auto choice = SalesPrintChoiceFor(line5, view1);
        if (layout.isEmpty()) {
            QVERIFY(!choice);
            return;
        }
        // A choice must exist before its fields are read; only then are layout and preview
        // compared.
        QVERIFY(choice);
        QCOMPARE(choice->layout, layout);
        QCOMPARE(choice->preview, preview);
    }
};

QTEST_GUILESS_MAIN(TestSalesPrinting)
#include "tst_sales_printing.moc"
