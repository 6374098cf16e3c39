// The program's own tax documents as the standard's XML: found by number in a demo database, checked,
// signed and put into PDF/A-3 by the real program.
#include "data/connection.h"
#include "data/sql.h"
#include "data/structured_address.h"
#include "etax/etax_checks.h"
#include "etax/etax_sources.h"
#include "etax/etax_xml.h"
#include "support/test_database.h"
#include "test_certificate.h"

#include <QProcess>
#include <QTest>

using namespace vt;

namespace {

struct Run
{
    int exitCode = -1;
    QString errors;
    QString output;
};

Run run(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VT_PROGRAM), arguments);
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardError()), QString::fromUtf8(program.readAllStandardOutput())};
}

QString Tool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

NewDatabaseOptions Demo()
{
    NewDatabaseOptions options;
    options.demo = true;
    return options;
}

// The first number of the VAT series ("2" in the fifth place) in a column; empty when there is none.
QString FirstVatNumber(Connection& connection, const QString& table, const QString& column,
                       const QString& condition = QStringLiteral("1 = 1"))
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select min(%1) as n from %2 where substr(%1, 5, 1) = '2' and %3 ")
                                   .arg(column, table, condition))
                          .open();
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("n")).trimmed();
}

// The first value of a column among the rows the condition keeps; empty when there is none.
QString firstOf(Connection& connection, const QString& table, const QString& column, const QString& condition)
{
    const Rows rows =
        Sql(connection).add(QStringLiteral(" select min(%1) as n from %2 where %3 ").arg(column, table, condition)).open();
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("n")).trimmed();
}

QString Money(double value)
{
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

bool PrintedTextContains(const LaidOutDocument& document, const QString& text)
{
    bool found = false;
    document.forEachPage([&](const LaidOutPage& page) {
        for (const PageItem& item : page.items)
            found = found || item.text.contains(text);
        return !found;
    });
    return found;
}

} // namespace

class TestETaxDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each kind of tax document the demo holds meets the schema and every rule of its kind, and its
    // grand total is the one its printed document shows.
    void demoDocumentsMeetTheStandard_data() { test::addEngineRows(); }
    void demoDocumentsMeetTheStandard()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine, Demo());
        Connection connection(db.settings());
        const QString sale = FirstVatNumber(connection, QStringLiteral("invoice"), QStringLiteral("inv_no"));
        const Rows bill = Sql(connection)
                              .add(QStringLiteral(" select p_bill from invoice where inv_no =:n "))
                              .bind(QStringLiteral("n"), sale)
                              .open();
        const QList<std::pair<QString, QString>> expected = {
            {sale, etax_codes::kDeliveryTaxInvoice},
            {FirstVatNumber(connection, QStringLiteral("v_rent"), QStringLiteral("v_bill")), etax_codes::kReceiptTaxInvoice},
            {FirstVatNumber(connection, QStringLiteral("v_rent"), QStringLiteral("f_bill")), etax_codes::kReceiptTaxInvoice},
            {FirstVatNumber(connection, QStringLiteral("v_rent"), QStringLiteral("r_bill"), QStringLiteral("earn > 0")),
             etax_codes::kCreditNote},
            {FirstVatNumber(connection, QStringLiteral("service"), QStringLiteral("serv_no")), etax_codes::kReceiptTaxInvoice},
            {bill.isEmpty() ? QString() : bill.text(0, QStringLiteral("p_bill")), etax_codes::kReceipt},
            {firstOf(connection, QStringLiteral("tax_note"), QStringLiteral("note_no"), QStringLiteral("note_kind = 'C'")),
             etax_codes::kCreditNote},
            {firstOf(connection, QStringLiteral("tax_note"), QStringLiteral("note_no"), QStringLiteral("note_kind = 'D'")),
             etax_codes::kDebitNote},
            {firstOf(connection, QStringLiteral("tax_doc_status"), QStringLiteral("doc_no"),
                     QStringLiteral("doc_table = 'invoice' and cancel_date <> ''")),
             etax_codes::kCancellation},
        };
        QStringList kinds;
        for (const auto& [number, typeCode] : expected) {
            if (number.isEmpty())
                continue;
            auto found = FindETaxSource(connection, number);
            QVERIFY2(std::holds_alternative<ETaxSource>(found), qPrintable(number));
            const ETaxSource& source = std::get<ETaxSource>(found);
            QCOMPARE(source.document.typeCode, typeCode);
            const ETaxFindings findings = CheckETaxXml(WriteETaxXml(source.document));
            QVERIFY2(findings.isEmpty(), qPrintable(number + QLatin1Char('\n') + ETaxFindingsMessage(findings)));
            QVERIFY(source.printed);
            QVERIFY2(PrintedTextContains(*source.printed, Money(source.document.grandTotal)),
                     qPrintable(number + QStringLiteral(" ") + Money(source.document.grandTotal)));
            kinds.append(typeCode);
        }
        // The sale, rental, repair, bill, the sale's notes and its cancellation at least; the fine and the
        // deposit's credit note as the demo has them.
        for (const QString& kind : {etax_codes::kDeliveryTaxInvoice, etax_codes::kReceiptTaxInvoice, etax_codes::kReceipt,
                                    etax_codes::kDebitNote, etax_codes::kCreditNote, etax_codes::kCancellation})
            QVERIFY2(kinds.contains(kind), qPrintable(kinds.join(QLatin1Char(' '))));
        QCOMPARE(FindETaxSource(connection, QStringLiteral("ABCD2999999")).index(), size_t(1));
    }

    void structuredAddressIsChecked_data()
    {
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("subDistrict");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("whole") << "10400" << "1014" << "101401" << true;
        QTest::newRow("no parts") << "" << "" << "" << true;
        QTest::newRow("short postcode") << "1040" << "1014" << "101401" << false;
        QTest::newRow("district of another province") << "10400" << "5001" << "" << false;
        QTest::newRow("sub-district of another district") << "10400" << "1014" << "102803" << false;
    }
    void structuredAddressIsChecked()
    {
        QFETCH(QString, postcode);
        QFETCH(QString, district);
        QFETCH(QString, subDistrict);
        QFETCH(bool, accepted);
        const StructuredAddress address{QStringLiteral("1"), {}, {}, subDistrict, district,
                                        district.isEmpty() ? QString() : QStringLiteral("10"), postcode};
        QCOMPARE(CheckStructuredAddress(address).isEmpty(), accepted);
    }

    // The command writes the checked XML and the PDF/A-3 with it inside, whose pages are the printed
    // document's; signed, it verifies. A document that fails the checks is refused and leaves nothing.
    void commandLine()
    {
        VT_TEST_DATABASE(db, Engine::SQLite, Demo());
        QString sale;
        {
            Connection connection(db.settings());
            sale = FirstVatNumber(connection, QStringLiteral("invoice"), QStringLiteral("inv_no"));
        }
        QTemporaryDir out;
        const QString xml = out.filePath(QStringLiteral("invoice.xml"));
        const QString pdf = out.filePath(QStringLiteral("invoice.pdf"));
        const QString folder = QStringLiteral("--data-folder");

        test::TestCertificate certificate;
        QVERIFY2(certificate.error.isEmpty(), qPrintable(certificate.error));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VT_CERT_PASSWORD"), QStringLiteral("secret"));
        Run done = run({QStringLiteral("--etax"), sale, xml, QStringLiteral("--pdf"), pdf, QStringLiteral("--sign"),
                        certificate.p12(), folder, db.folder()},
                       environment);
        QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
        QVERIFY(CheckETaxXml(Bytes(xml)).isEmpty());
        QVERIFY(certificate.verifies(xml));

        QCOMPARE(Tool(QStringLiteral("qpdf"), {QStringLiteral("--show-attachment=ETDA-invoice.xml"), pdf}).toUtf8(),
                 Bytes(xml));
        const QString metadata = Tool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        QVERIFY2(metadata.contains(QStringLiteral("<pdfaid:part>3</pdfaid:part>"))
                     || metadata.contains(QStringLiteral("pdfaid:part=\"3\"")),
                 qPrintable(metadata));
        const QString printed = out.filePath(QStringLiteral("printed.pdf"));
        QCOMPARE(run({QStringLiteral("--print-pdf"), sale, printed, folder, db.folder()}).exitCode, 0);
        QCOMPARE(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}),
                 Tool(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")}));

        // Without the company's structured address the seller breaks the rules: refused, nothing written.
        {
            Connection connection(db.settings());
            Sql(connection).add(QStringLiteral(" delete from company_address ")).exec();
        }
        QFile::remove(xml);
        QFile::remove(pdf);
        const Run refused = run({QStringLiteral("--etax"), sale, xml, QStringLiteral("--pdf"), pdf, folder, db.folder()});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.errors.contains(QStringLiteral("เอกสาร e-Tax ไม่ผ่านการตรวจ"))
                     && refused.errors.contains(QStringLiteral("TIV-SellerTradeParty-009"))
                     && refused.errors.contains(QStringLiteral("SellerTradeParty/ram:PostalTradeAddress")),
                 qPrintable(refused.errors));
        QVERIFY(!QFile::exists(xml));
        QVERIFY(!QFile::exists(pdf));

        QCOMPARE(run({QStringLiteral("--etax"), QStringLiteral("ABCD2999999"), xml, folder, db.folder()}).exitCode, 1);
        // The password is never an option.
        QCOMPARE(run({QStringLiteral("--etax"), sale, xml, QStringLiteral("--password"), QStringLiteral("secret")}).exitCode, 2);
    }
};

QTEST_MAIN(TestETaxDocuments)
#include "tst_etax_documents.moc"
