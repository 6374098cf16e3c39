#pragma once

#include "report/output.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vt {

// The file name the standard's XML carries inside the PDF.
inline const QString kETaxAttachmentName = QStringLiteral("ETDA-invoice.xml");

// The printed document as a PDF/A-3 file (part 3, conformance B) with the XML attached inside it
// as its alternative, machine-readable form. Qt draws the pages as PDF/A; qpdf attaches the file and
// declares part 3 in the metadata. Written through a temporary file; returns the error text.
std::optional<QString> WritePdfA3(const LaidOutDocument& document, const QByteArray& xml, const QString& path);

// The same, in memory.
std::optional<QByteArray> PdfA3Bytes(const LaidOutDocument& document, const QByteArray& xml, QString* error = nullptr);

} // namespace vt
