#include "etax/etax_export.h"

#include "data/clock.h"
#include "data/connection_settings.h"
#include "data/output_file.h"
#include "data/sql.h"
#include "etax/etax_checks.h"
#include "etax/etax_signature.h"
#include "etax/etax_sources.h"
#include "etax/etax_xml.h"
#include "etax/pdfa3.h"

#include <QSaveFile>

namespace vt {
namespace {

const QString kCertificateOption = QStringLiteral("etax_certificate");

std::optional<QString> Save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace

ETaxExportOutcome ExportETax(Connection& connection, const ETaxExportRequest& request)
{
    for (const QString& path : {request.xmlPath, request.pdfPath}) {
        if (path.isEmpty())
            continue;
        if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
            return {ETaxExportResult::Refused, *refusal};
    }
    auto found = FindETaxSource(connection, request.number);
    if (const QString* notFound = std::get_if<QString>(&found))
        return {ETaxExportResult::Failed, *notFound};
    const ETaxSource& source = std::get<ETaxSource>(found);

    QByteArray xml = WriteETaxXml(source.document);
    if (const ETaxFindings findings = CheckETaxXml(xml); !findings.isEmpty())
        return {ETaxExportResult::Refused, ETaxFindingsMessage(findings)};
    if (!request.certificate.isEmpty()) {
        const ETaxSigning signing = SignETaxXml(xml, request.certificate, request.password, Clock::now());
        if (!signing.error.isEmpty())
            return {ETaxExportResult::Failed, signing.error};
        xml = signing.xml;
    }
    QByteArray pdf;
    if (!request.pdfPath.isEmpty()) {
        if (!source.printed)
            return {ETaxExportResult::Failed, etax_export_texts::kNoPages.arg(request.number)};
        QString why;
        const std::optional<QByteArray> made = PdfA3Bytes(*source.printed, xml, &why);
        if (!made)
            return {ETaxExportResult::Failed, QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(request.pdfPath, why)};
        pdf = *made;
    }
    if (const auto error = Save(request.xmlPath, xml))
        return {ETaxExportResult::Failed, *error};
    if (!request.pdfPath.isEmpty()) {
        if (const auto error = Save(request.pdfPath, pdf))
            return {ETaxExportResult::Failed, *error};
    }
    return {ETaxExportResult::Written, etax_export_texts::kWritten.arg(request.number)};
}

QString ReadETaxCertificatePath(Connection& connection)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("select opt_value from company_options where opt_name = :name"))
                          .bind(QStringLiteral("name"), kCertificateOption)
                          .open();
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("opt_value")).trimmed();
}

void WriteETaxCertificatePath(Connection& connection, const QString& path)
{
    Transaction transaction(connection);
    Sql(connection)
        .add(QStringLiteral("delete from company_options where opt_name = :name"))
        .bind(QStringLiteral("name"), kCertificateOption)
        .exec();
    if (!path.trimmed().isEmpty())
        Sql::insert(connection, QStringLiteral("company_options"),
                    {{QStringLiteral("opt_name"), kCertificateOption}, {QStringLiteral("opt_value"), path.trimmed()}});
    transaction.commit();
}

} // namespace vt
