#pragma once

#include <QByteArray>
#include <QString>

namespace vt {

class Connection;

struct ETaxExportRequest
{
    QString number;
    QString xmlPath;
    QString pdfPath;     // empty: no PDF/A-3
    QString certificate; // PKCS#12 file; empty: unsigned
    QByteArray password; // the certificate's, used once and never kept
};

enum class ETaxExportResult
{
    Written,
    Refused, // the document fails the checks, or an output path is not allowed: nothing written
    Failed,  // no such document, the certificate or a file could not be used: nothing written
};

struct ETaxExportOutcome
{
    ETaxExportResult result = ETaxExportResult::Failed;
    QString message; // Thai
};

// Writes the document's XML (checked against the standard, signed when a certificate is named) and,
// when asked, its PDF/A-3 with the XML inside. Every output is made in memory first: the files are
// written only once all of them are ready, so a refusal writes nothing. Throws DbError.
ETaxExportOutcome ExportETax(Connection& connection, const ETaxExportRequest& request);

// The PKCS#12 file named in the settings for signing; empty when none is. Throws DbError.
QString ReadETaxCertificatePath(Connection& connection);
void WriteETaxCertificatePath(Connection& connection, const QString& path);

namespace etax_export_texts {
inline const QString kWritten = QStringLiteral("เขียนเอกสาร e-Tax %1 แล้ว");
inline const QString kNoPages = QStringLiteral("ไม่พบหน้าเอกสารที่พิมพ์ของเลขที่ %1 จึงทำ PDF/A-3 ไม่ได้");
inline const QString kPathTooLong = QStringLiteral("ชื่อแฟ้มใบรับรองยาวเกิน 100 ตัวอักษร");
} // namespace etax_export_texts

} // namespace vt
