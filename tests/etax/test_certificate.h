#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vt::test {

// A test CA and a company certificate it signed, made with openssl in a temporary folder, and the
// company's key and certificate as a PKCS#12 file with the password "secret".
struct TestCertificate
{
    QTemporaryDir dir;
    QString caPem() const { return dir.filePath(QStringLiteral("ca.pem")); }
    QString p12() const { return dir.filePath(QStringLiteral("company.p12")); }
    QString error;

    TestCertificate()
    {
        const auto openssl = [this](const QStringList& arguments) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(QStringLiteral("openssl"), arguments);
            if (!process.waitForFinished(60000) || process.exitCode() != 0)
                error += QString::fromUtf8(process.readAllStandardError());
        };
        const QString subjectOption = QStringLiteral("-subj");
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                 QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("30"), subjectOption,
                 QStringLiteral("/CN=Test CA")});
        openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), QStringLiteral("company.key"), QStringLiteral("-out"),
                 QStringLiteral("company.csr"), subjectOption, QStringLiteral("/CN=Test Company/O=Tester")});
        openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("company.csr"),
                 QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("company.pem"),
                 QStringLiteral("-days"), QStringLiteral("30")});
        openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), QStringLiteral("company.pem"),
                 QStringLiteral("-inkey"), QStringLiteral("company.key"), QStringLiteral("-out"),
                 QStringLiteral("company.p12"), QStringLiteral("-passout"), QStringLiteral("pass:secret")});
    }

    // xmlsec1's verdict on a signed file, trusting only the test CA.
    bool verifies(const QString& signedXml) const
    {
        QProcess process;
        process.start(QStringLiteral("xmlsec1"),
                      {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPem(), QStringLiteral("--id-attr:Id"),
                       QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), signedXml});
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

} // namespace vt::test
