#pragma once

#include "report/render.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vt::test {

// The text layer of a PDF file as pdftotext reads it.
inline QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The texts of a document that its PDF does not give back exactly, marks and all. Spaces and line
// ends are left out of the comparison: where pdftotext joins or breaks lines is its own affair.
inline QStringList TextsMissingFromPdf(const LaidOutDocument& document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    if (const auto error = WritePdf(document, path))
        return {*error};
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString read = PdfText(path).remove(space);
    QStringList missing;
    // A block's lines are looked for one by one: pdftotext may put a neighbouring column between them.
    for (const LaidOutPage& page : document.pages)
        for (const QString& text : page.texts())
            for (const QString& line : text.split(QLatin1Char('\n')))
                if (!read.contains(QString(line).remove(space)))
                    missing.append(line);
    return missing;
}

} // namespace vt::test
