#include "etax/etax_checks.h"
#include "etax/etax_signature.h"
#include "etax/etax_xml.h"
#include "etax_fixture.h"
#include "test_certificate.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

using namespace vt;

class TestETaxSignature : public QObject
{
    Q_OBJECT

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    // Signed with the company's certificate, the document verifies against the CA, still meets the
    // standard, and carries the XAdES signing time and certificate digest; a byte changed in what was
    // signed breaks it.
    void verifiesAndBreaksOnAnyChange()
    {
        test::TestCertificate certificate;
        QVERIFY2(certificate.error.isEmpty(), qPrintable(certificate.error));
        const QDateTime when(QDate(2024, 3, 5), QTime(10, 31, 7), QTimeZone(7 * 3600));
        const ETaxSigning signing =
            SignETaxXml(WriteETaxXml(test::ValidETaxDocument(etax_codes::kTaxInvoice)), certificate.p12(), "secret", when);
        QVERIFY2(signing.error.isEmpty(), qPrintable(signing.error));
        QVERIFY(signing.xml.contains("<xades:SigningTime>2024-03-05T10:31:07+07:00</xades:SigningTime>"));
        QVERIFY(signing.xml.contains("<xades:CertDigest>"));
        QVERIFY2(CheckETaxXml(signing.xml).isEmpty(), qPrintable(ETaxFindingsMessage(CheckETaxXml(signing.xml))));

        const QString path = certificate.dir.filePath(QStringLiteral("signed.xml"));
        write(path, signing.xml);
        QVERIFY(certificate.verifies(path));

        // One byte of the grand total, then one of the signing time: each was signed.
        for (const QByteArray& from : {QByteArray("320465.54"), QByteArray("10:31:07")}) {
            QByteArray changed = signing.xml;
            const qsizetype at = changed.indexOf(from);
            QVERIFY(at > 0);
            changed[at] = changed[at] == '3' ? '4' : '3';
            write(path, changed);
            QVERIFY2(!certificate.verifies(path), from.constData());
        }
    }

    void wrongPasswordIsRefused()
    {
        test::TestCertificate certificate;
        QVERIFY2(certificate.error.isEmpty(), qPrintable(certificate.error));
        const ETaxSigning signing = SignETaxXml(WriteETaxXml(test::ValidETaxDocument(etax_codes::kReceipt)),
                                                certificate.p12(), "wrong", QDateTime::currentDateTime());
        QVERIFY(signing.xml.isEmpty());
        QCOMPARE(signing.error, etax_signature_texts::kCannotReadCertificate.arg(certificate.p12()));
    }
};

QTEST_GUILESS_MAIN(TestETaxSignature)
#include "tst_etax_signature.moc"
