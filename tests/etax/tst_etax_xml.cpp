#include "etax/etax_checks.h"
#include "etax/etax_xml.h"
#include "etax_fixture.h"

#include <QFile>
#include <QTest>

using namespace vt;

class TestETaxXml : public QObject
{
    Q_OBJECT

private:
    static QStringList Rules(const ETaxFindings& findings)
    {
        QStringList rules;
        for (const ETaxFinding& f : findings)
            rules.append(f.rule);
        return rules;
    }

private Q_SLOTS:
    void etdaSamples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("brokenRule"); // empty: the sample is valid
        for (const char* valid : {"TIV_IV2017110007_Sample", "INV71600001", "INV71800001", "INV71800004",
                                  "DBN71600001", "DBN71800001", "DBN71800004v2"})
            QTest::newRow(valid) << QString::fromLatin1(valid) << QString();
        QTest::newRow("bad date") << QStringLiteral("INV71800005") << QStringLiteral("XML Schema");
        QTest::newRow("credit note, old context") << QStringLiteral("CDN_CN2017110001_Sample") << QStringLiteral("XML Schema");
        QTest::newRow("receipt code in a tax invoice") << QStringLiteral("INV71800006") << QStringLiteral("TIV-Document-001");
        // ETDA's production refusals: processing instructions before the root and inside it
        QTest::newRow("PRD01") << QStringLiteral("invalidXML_fromPRD01") << QStringLiteral("XML-PI");
        QTest::newRow("PRD02") << QStringLiteral("invalidXML_fromPRD02") << QStringLiteral("XML-PI");
        QTest::newRow("PRD03") << QStringLiteral("invalidXML_fromPRD03") << QStringLiteral("XML-PI");
        QTest::newRow("PRD04, not well-formed") << QStringLiteral("invalidXML_fromPRD04") << QStringLiteral("XML");
    }
    void etdaSamples()
    {
        QFETCH(QString, file);
        QFETCH(QString, brokenRule);
        QFile sample(QStringLiteral(VT_ETAX_SAMPLES "/") + file + QStringLiteral(".xml"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const ETaxFindings findings = CheckETaxXml(sample.readAll());
        if (brokenRule.isEmpty())
            QVERIFY2(findings.isEmpty(), qPrintable(ETaxFindingsMessage(findings)));
        else
            QVERIFY2(Rules(findings).contains(brokenRule), qPrintable(ETaxFindingsMessage(findings)));
    }

    void everyKindPasses_data()
    {
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QString>("root");
        using namespace etax_codes;
        QTest::newRow("388") << kTaxInvoice << QStringLiteral("TaxInvoice");
        QTest::newRow("T02") << kInvoiceTaxInvoice << QStringLiteral("TaxInvoice");
        QTest::newRow("T03") << kReceiptTaxInvoice << QStringLiteral("TaxInvoice");
        QTest::newRow("T04") << kDeliveryTaxInvoice << QStringLiteral("TaxInvoice");
        QTest::newRow("T01") << kReceipt << QStringLiteral("Receipt");
        QTest::newRow("80") << kDebitNote << QStringLiteral("DebitCreditNote");
        QTest::newRow("81") << kCreditNote << QStringLiteral("DebitCreditNote");
        QTest::newRow("T07") << kCancellation << QStringLiteral("CancellationNote");
    }
    void everyKindPasses()
    {
        QFETCH(QString, typeCode);
        QFETCH(QString, root);
        const QByteArray xml = WriteETaxXml(test::ValidETaxDocument(typeCode));
        QVERIFY(xml.contains(QByteArray(QByteArray("<rsm:") + root.toUtf8() + QByteArray("_CrossIndustryInvoice"))));
        const ETaxFindings findings = CheckETaxXml(xml);
        QVERIFY2(findings.isEmpty(), qPrintable(ETaxFindingsMessage(findings) + QLatin1Char('\n') + QString::fromUtf8(xml)));
    }

    // The figures are written to the satang, as the printed document shows them.
    void figuresToTheSatang()
    {
        const QByteArray xml = WriteETaxXml(test::ValidETaxDocument(etax_codes::kTaxInvoice));
        for (const char* expected : {"<ram:LineTotalAmount>300000.50</ram:LineTotalAmount>",
                                     "<ram:TaxBasisTotalAmount>299500.50</ram:TaxBasisTotalAmount>",
                                     "<ram:TaxTotalAmount>20965.04</ram:TaxTotalAmount>",
                                     "<ram:GrandTotalAmount>320465.54</ram:GrandTotalAmount>",
                                     "<ram:ID schemeID=\"TXID\">010555601234500000</ram:ID>",
                                     "<ram:ID schemeID=\"TXID\">010354123456700002</ram:ID>"})
            QVERIFY2(xml.contains(expected), expected);
    }

    void brokenDocumentsNameTheRule_data()
    {
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("element");
        using namespace etax_codes;
        QTest::newRow("seller without postcode") << kTaxInvoice << 0 << QStringLiteral("TIV-SellerTradeParty-007")
                                                 << QStringLiteral("SellerTradeParty/ram:PostalTradeAddress");
        QTest::newRow("seller without branch") << kTaxInvoice << 1 << QStringLiteral("TIV-SellerTradeParty-005")
                                               << QStringLiteral("SellerTradeParty/ram:SpecifiedTaxRegistration");
        QTest::newRow("person's ID of 12 digits") << kReceipt << 2 << QStringLiteral("RCT-BuyerTradeParty-004")
                                             << QStringLiteral("BuyerTradeParty/ram:SpecifiedTaxRegistration");
        QTest::newRow("note without reference") << kCreditNote << 3 << QStringLiteral("XML Schema")
                                                << QStringLiteral("ApplicableHeaderTradeAgreement");
        QTest::newRow("unknown district") << kDebitNote << 4 << QStringLiteral("XML Schema") << QStringLiteral("CityName");
    }
    void brokenDocumentsNameTheRule()
    {
        QFETCH(QString, typeCode);
        QFETCH(int, fault);
        QFETCH(QString, rule);
        QFETCH(QString, element);
        ETaxDocument d = test::ValidETaxDocument(typeCode);
        switch (fault) {
        case 0: d.seller.address.postcode.clear(); break;
        case 1: d.seller.branch.clear(); break;
        case 2: d.buyer->scheme = ETaxIdScheme::NationalId; d.buyer->id = QStringLiteral("310010012345"); break;
        case 3: d.reference.reset(); break;
        case 4: d.seller.address.districtCode = QStringLiteral("9999"); break;
        }
        ETaxFindings findings = CheckETaxXml(WriteETaxXml(d));
        const auto hit = std::find_if(findings.cbegin(), findings.cend(), [&](const ETaxFinding& f) {
            return f.rule == rule && f.element.contains(element);
        });
        QVERIFY2(hit != findings.cend(), qPrintable(ETaxFindingsMessage(findings)));
        QVERIFY(hit->message().startsWith(QStringLiteral("เอกสาร e-Tax ไม่ผ่านการตรวจ:")));
        QVERIFY(hit->message().contains(rule));
    }
};

QTEST_GUILESS_MAIN(TestETaxXml)
#include "tst_etax_xml.moc"
