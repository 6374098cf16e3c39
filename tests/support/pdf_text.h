#pragma once

#include "report/render.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

namespace vt::test {

// The text layer of a PDF file as pdftotext reads it.
inline QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One word of a PDF's text layer where pdftotext finds it: its page (from 0) and its box in points.
struct PdfWord
{
    int page = 0;
    QRectF box;
    QString text;
};

inline QList<PdfWord> PdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    QXmlStreamReader xml(process.readAllStandardOutput());
    QList<PdfWord> words;
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto at = [&xml](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words.append({page, box, xml.readElementText()});
        }
    }
    return words;
}

// The texts of a document that its PDF does not give back exactly, marks and all: each text item's
// words must be read, in order, from the words pdftotext finds inside the item's field. Spaces are
// left out of the comparison, and other words may stand between them (a value printed in a
// caption's gap); where pdftotext joins or breaks lines is its own affair.
inline QStringList TextsMissingFromPdf(const LaidOutDocument& document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    if (const auto error = WritePdf(document, path))
        return {*error};
    const QList<PdfWord> words = PdfWords(path);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    constexpr double kPointsPerMm = 72 / 25.4;
    QStringList missing;
    for (qsizetype p = 0; p < document.pages.size(); ++p)
        for (const PageItem& item : document.pages.at(p).items) {
            if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            const QRectF field(item.rect.topLeft() * kPointsPerMm, item.rect.size() * kPointsPerMm);
            // The field's words line by line from the top, each line from the left: pdftotext's own
            // order of blocks may put a wrapped text's last line first.
            QList<PdfWord> inside;
            for (const PdfWord& word : words)
                if (word.page == p && field.adjusted(-1, -1, 1, 1).contains(word.box.center()))
                    inside.append(word);
            std::sort(inside.begin(), inside.end(), [](const PdfWord& a, const PdfWord& b) {
                return a.box.center().y() < b.box.center().y();
            });
            QList<QList<PdfWord>> lines;
            for (const PdfWord& word : inside)
                if (!lines.isEmpty() &&
                    word.box.center().y() - lines.last().first().box.center().y() < word.box.height() / 2)
                    lines.last().append(word);
                else
                    lines.append({word});
            QString read;
            for (QList<PdfWord>& line : lines) {
                std::sort(line.begin(), line.end(),
                          [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
                for (const PdfWord& word : line)
                    read += word.text;
            }
            qsizetype at = 0;
            for (const QString& part : item.text.split(space, Qt::SkipEmptyParts)) {
                at = read.indexOf(part, at);
                if (at < 0) {
                    missing.append(item.text);
                    break;
                }
                at += part.size();
            }
        }
    return missing;
}

} // namespace vt::test
