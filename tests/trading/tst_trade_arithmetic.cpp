/*
 * Checks the pure arithmetic of trade documents through table-driven Qt tests, with no database.
 * It covers which kind a sale or purchase with a VAT flag becomes, the amounts of one line, the
 * totals of a whole document, the billing key, the stock rule for writing a line and the tiered
 * unit price. Each slot feeds its data rows to one free function and compares the result, allowing
 * 1e-6 on floating-point amounts.
 */
#include "trading/trade_arithmetic.h"

#include <QtTest>

using namespace vt;

// Registering TradeKind as a metatype lets QTest use it as a column type and QFETCH read it back.
Q_DECLARE_METATYPE(vt::TradeKind)

class TestTradeArithmetic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds()
    {
        // The second argument acts as a VAT flag: "1" gives the VAT kind and "0" the flat one, for
        // sales and purchases alike.
        QCOMPARE(TradeKindFor(true, QStringLiteral("0")), TradeKind::SaleFlat);
        QCOMPARE(TradeKindFor(true, QStringLiteral("1")), TradeKind::SaleVat);
        QCOMPARE(TradeKindFor(false, QStringLiteral("0")), TradeKind::PurchaseFlat);
        QCOMPARE(TradeKindFor(false, QStringLiteral("1")), TradeKind::PurchaseVat);
        // An empty flag counts as "0", so a sale without one is flat.
        QCOMPARE(TradeKindFor(true, QString()), TradeKind::SaleFlat);
    }

    void lineAmounts_data()
    {
        QTest::addColumn<TradeKind>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        // With prices excluding VAT the 7% goes on top: 100000 * 0.07 = 7000, total 107000.
        QTest::newRow("vat excluded")
            << TradeKind::SaleVat << "0" << 1.0 << 100000.0 << 0.0 << 100000.0 << 7000.0 << 107000.0;
        // With prices including VAT the line price stays 107000, and the 7000 is the part inside
        // it: 107000 * 7 / 107.
        QTest::newRow("vat included")
            << TradeKind::SaleVat << "1" << 1.0 << 107000.0 << 0.0 << 107000.0 << 7000.0 << 107000.0;
        // The discount is a percentage of quantity times unit price: 2 * 50000 = 100000, less 10%
        // is 90000; a flat kind adds no tax.
        QTest::newRow("no vat, discount")
            << TradeKind::SaleFlat << "0" << 2.0 << 50000.0 << 10.0 << 90000.0 << 0.0 << 90000.0;
        // The discount comes before the tax: 300000 less 5% is 285000, and 285000 * 0.07 = 19950.
        QTest::newRow("purchase vat")
            << TradeKind::PurchaseVat << "0" << 1.0 << 300000.0 << 5.0 << 285000.0 << 19950.0 << 304950.0;
        // A flat kind ignores the VAT way "1": 3 * 1000 = 3000 with no tax.
        QTest::newRow("purchase no vat")
            << TradeKind::PurchaseFlat << "1" << 3.0 << 1000.0 << 0.0 << 3000.0 << 0.0 << 3000.0;
        // Stored as computed: a discount above 100 is not refused here.
        QTest::newRow("discount above 100")
            << TradeKind::SaleFlat << "0" << 1.0 << 100.0 << 150.0 << -50.0 << 0.0 << -50.0;
    }

    void lineAmounts()
    {
        QFETCH(TradeKind, kind);
        QFETCH(QString, typeVat);
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(double, discount);
        QFETCH(double, price);
        QFETCH(double, tax);
        QFETCH(double, total);
        const LineAmounts amounts = LineAmountsFor(quantity, unitPrice, discount, kind, typeVat);
        QVERIFY(qAbs(amounts.price - price) < 1e-6);
        QVERIFY(qAbs(amounts.tax - tax) < 1e-6);
        QVERIFY(qAbs(amounts.total - total) < 1e-6);
    }

    void documentTotals_data()
    {
        QTest::addColumn<TradeKind>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QList<StoredLine>>("lines");
        QTest::addColumn<double>("documentDiscount");
        QTest::addColumn<QList<double>>("expected"); // total, discount, tax, sum_total
        // The fourth value of each line acts as its VAT rate in percent.
        QTest::newRow("kind 2, prices exclude vat")
            << TradeKind::SaleVat << "0" << QList<StoredLine>{{1, 100000, 0, 7}} << 0.0
            << QList<double>{100000, 0, 7000, 107000};
        // At document level VAT-included prices are split: the 107000 line gives a net total of
        // 100000 plus 7000 tax, unlike the single line above, whose price stays 107000.
        QTest::newRow("kind 2, prices include vat")
            << TradeKind::SaleVat << "1" << QList<StoredLine>{{1, 107000, 0, 7}} << 0.0
            << QList<double>{100000, 0, 7000, 107000};
        // Flat kind: 90000 (2 * 50000 less 10%) and 20000 make 110000, and the 5000 document
        // discount leaves 105000, with no tax despite the lines' rate.
        QTest::newRow("kind 1, line and document discounts")
            << TradeKind::SaleFlat << "0" << QList<StoredLine>{{2, 50000, 10, 7}, {1, 20000, 0, 7}} << 5000.0
            << QList<double>{110000, 5000, 0, 105000};
        // A VAT kind reports a document discount of 0 and taxes the full 1000.
        QTest::newRow("vat kind ignores the document discount")
            << TradeKind::PurchaseVat << "0" << QList<StoredLine>{{1, 1000, 0, 7}} << 300.0
            << QList<double>{1000, 0, 70, 1070};
        // The line with rate 0 counts in the total but not in the tax: 2000 with 70 tax.
        QTest::newRow("line without vat rate")
            << TradeKind::SaleVat << "0" << QList<StoredLine>{{1, 1000, 0, 0}, {1, 1000, 0, 7}} << 0.0
            << QList<double>{2000, 0, 70, 2070};
        // A VAT way other than "0" or "1" yields no tax at all.
        QTest::newRow("unknown vat way") << TradeKind::SaleVat << "2" << QList<StoredLine>{{1, 1000, 0, 7}}
                                         << 0.0 << QList<double>{1000, 0, 0, 1000};
        QTest::newRow("empty document")
            << TradeKind::SaleFlat << "0" << QList<StoredLine>{} << 0.0 << QList<double>{0, 0, 0, 0};
    }

    void documentTotals()
    {
        QFETCH(TradeKind, kind);
        QFETCH(QString, typeVat);
        QFETCH(QList<StoredLine>, lines);
        QFETCH(double, documentDiscount);
        QFETCH(QList<double>, expected);
        const DocumentTotals totals = DocumentTotalsFor(lines, kind, typeVat, documentDiscount);
        const QList<double> actual{totals.total, totals.discount, totals.tax, totals.sumTotal};
        // Compares the four fields in turn and names the index and both values of the first that
        // differs.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(actual[i] - expected[i]) < 1e-6,
                     qPrintable(QStringLiteral("field %1: %2 instead of %3")
                                    .arg(i)
                                    .arg(actual[i], 0, 'f', 6)
                                    .arg(expected[i])));
    }

    void billingKey()
    {
        // The expected keys read as a three-digit year part (067 for 2567, 070 for 2570), the
        // two-digit month, the fifth character of the document number, then the party code.
        QCOMPARE(
            BillingKey(QStringLiteral("15/08/2567"), QStringLiteral("SLRX1000001"), QStringLiteral("C0001")),
            QStringLiteral("067081C0001"));
        QCOMPARE(
            BillingKey(QStringLiteral("01/12/2570"), QStringLiteral("IV002000017"), QStringLiteral("00005")),
            QStringLiteral("070122"
                           "00005"));
    }

    void stockCheck_data()
    {
        // The expected flags fit one rule. A sale passes when new minus old quantity does not
        // exceed what is available. A purchase passes when available plus new minus old stays at
        // or above zero.
        QTest::addColumn<bool>("sale");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("oldQuantity");
        QTest::addColumn<double>("newQuantity");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("sell the one there") << true << 1.0 << 0.0 << 1.0 << true;
        QTest::newRow("sell two of one") << true << 1.0 << 0.0 << 2.0 << false;
        // Editing a sale from 1 to 2 adds one unit against 0 available, so it is refused; keeping
        // 1 adds nothing and passes.
        QTest::newRow("edit sale 1 to 2") << true << 0.0 << 1.0 << 2.0 << false;
        QTest::newRow("edit sale 1 to 1") << true << 0.0 << 1.0 << 1.0 << true;
        QTest::newRow("sell what is gone") << true << 0.0 << 0.0 << 1.0 << false;
        // Cutting a purchase from 1 to 0 with nothing available would leave -1.
        QTest::newRow("purchase cut below sold") << false << 0.0 << 1.0 << 0.0 << false;
        QTest::newRow("purchase raised") << false << 0.0 << 1.0 << 2.0 << true;
        QTest::newRow("new purchase") << false << 0.0 << 0.0 << 1.0 << true;
    }

    void stockCheck()
    {
        QFETCH(bool, sale);
        QFETCH(double, available);
        QFETCH(double, oldQuantity);
        QFETCH(double, newQuantity);
        QTEST(StockCheckAllows(sale, available, oldQuantity, newQuantity), "allowed");
    }

    void tierUnitPrice_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expected"); // -1: the price is emptied
        // Thresholds of a new database: 1, 5, 10, 20, 50; sale price 350000, shown 340000.
        QTest::newRow("tier 1") << 1.0 << 350000.0;
        QTest::newRow("just below tier 2") << 4.99 << 350000.0;
        // From the second threshold (5) on, the shown price 340000 is kept instead of the sale
        // price.
        QTest::newRow("tier 2 keeps the shown price") << 5.0 << 340000.0;
        QTest::newRow("tier 5 keeps the shown price") << 75.0 << 340000.0;
        // Below the first threshold no tier applies and the result is std::nullopt.
        QTest::newRow("below tier 1") << 0.5 << -1.0;
        QTest::newRow("negative") << -1.0 << -1.0;
    }

    void tierUnitPrice()
    {
        QFETCH(double, quantity);
        QFETCH(double, expected);
        const auto price = TierUnitPrice(quantity, {1, 5, 10, 20, 50}, 350000, 340000);
        if (expected < 0)
            QCOMPARE(price, std::nullopt);
        else
            QCOMPARE(price, std::optional<double>(expected));
    }
};

// Runs without a GUI application; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TestTradeArithmetic)
#include "tst_trade_arithmetic.moc"
