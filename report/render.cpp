#include "report/render.h"

#include "data/connection_settings.h"
#include "data/output_file.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>

namespace vt {

QStringList DocumentFontFamilies()
{
    // Noto Sans Thai places tone marks by the font's own positioning, so printed and PDF text keeps
    // its characters; the TLWG fonts stand in where it is missing.
    return {QStringLiteral("Noto Sans Thai"), QStringLiteral("Tahoma"), QStringLiteral("Loma"),
            QStringLiteral("Garuda")};
}

int TextItemFlags(const PageItem& item)
{
    return int(item.style.alignment) | (item.style.wrap ? int(Qt::TextWordWrap) : 0);
}

QFont TextItemFont(const PageItem& item, const QRectF& field, QPaintDevice* device)
{
    QFont font;
    font.setFamilies(DocumentFontFamilies());
    font.setPointSizeF(item.style.pointSize);
    font.setBold(item.style.bold);
    const double smallest = item.style.pointSize / 2;
    if (item.style.whole && !item.style.wrap) {
        const double needed = QFontMetricsF(font, device).horizontalAdvance(item.text);
        // A hair of tolerance, as below; a little more off the size for the rounding of metrics.
        if (needed > field.width() + 0.5)
            font.setPointSizeF(std::max(smallest, item.style.pointSize * field.width() / needed - 0.1));
        return font;
    }
    if (!item.style.wrap)
        return font;
    // A hair of tolerance: metrics are rounded to whole device units.
    const QRectF room = field.adjusted(0, 0, 0.5, 0.5);
    for (double size = item.style.pointSize; size > smallest; size -= 0.25) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font, device);
        const QRectF needed = metrics.boundingRect(field, TextItemFlags(item), item.text);
        // One line may stand a little taller than a low field, as an unwrapped text does.
        const bool oneLine = needed.height() < 1.5 * metrics.lineSpacing();
        if (needed.width() <= room.width() && (oneLine || needed.height() <= room.height()))
            return font;
    }
    font.setPointSizeF(smallest);
    return font;
}

namespace {

// The shaped glyphs of a text as outlines, laid out in `rect` as QPainter::drawText lays them out.
QPainterPath TextOutlines(const QRectF& rect, int flags, const QString& text, const QFont& font,
                          QPaintDevice* device)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font, device);
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const double leading = QFontMetricsF(font, device).leading();
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    QPointF origin = rect.topLeft();
    if (flags & Qt::AlignBottom)
        origin.ry() += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        origin.ry() += (rect.height() - height) / 2;
    QPainterPath outlines;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outlines.addPath(raw.pathForGlyph(glyphs.at(i)).translated(origin + positions.at(i)));
    }
    return outlines;
}

// Thai vowels above and below, tone marks and sara am: the characters shaping may set as other forms.
bool HasThaiMarks(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x0E31 || (u >= 0x0E33 && u <= 0x0E3A) || (u >= 0x0E47 && u <= 0x0E4E);
    });
}

// Qt's PDF writer names every glyph of a PDF by a character its font maps to it. Thai shaping puts
// raised, lowered or shifted forms of tone marks and vowels in place of the plain ones, and those
// map to no character (or to a font's private code points), so the text read out of the file loses
// its marks ("ชือ" for "ชื่อ"). In a PDF the shaped text is therefore painted as outlines, and the
// text itself is laid over it unshaped and invisible: each character its own glyph, read back as
// printed for searching, copying and electronic documents. Texts without such characters keep their
// glyphs: outlines make a file larger.
void DrawPdfText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(TextOutlines(rect, flags, text, painter.font(), painter.device()),
                     painter.pen().color());
    QFont plain = painter.font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(plain);
    painter.setPen(QColor(0, 0, 0, 0));
    painter.drawText(rect, flags, text);
    painter.restore();
}

} // namespace

void RenderPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm)
{
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageItem& item : page.items) {
        const QRectF rect = toDevice(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            painter.setFont(TextItemFont(item, rect, painter.device()));
            painter.setPen(Qt::black);
            // A value wider than its field is cut at the field's edge rather than running into the next.
            painter.save();
            painter.setClipRect(rect);
            if (pdf && HasThaiMarks(item.text))
                DrawPdfText(painter, rect, TextItemFlags(item), item.text);
            else
                painter.drawText(rect, TextItemFlags(item), item.text);
            painter.restore();
            break;
        }
        case PageItem::Kind::Line:
            painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case PageItem::Kind::Box:
            painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case PageItem::Kind::Picture:
            painter.drawImage(rect, item.picture);
            break;
        }
    }
    painter.restore();
}

void RenderDocument(QPagedPaintDevice& device, const LaidOutDocument& document)
{
    device.setPageLayout(QPageLayout(QPageSize(document.pageSize, QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&device);
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        RenderPage(painter, document.pages.at(i), dotsPerMm);
    }
}

QImage RenderPageImage(const LaidOutDocument& document, int pageIndex, double dotsPerMm)
{
    QImage image(qRound(document.pageSize.width() * dotsPerMm),
                 qRound(document.pageSize.height() * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < document.pages.size()) {
        QPainter painter(&image);
        RenderPage(painter, document.pages.at(pageIndex), dotsPerMm);
    }
    return image;
}

std::optional<QString> WritePdf(const LaidOutDocument& document, const QString& path)
{
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refusal;
    // Written beside the target under a temporary name and renamed over it once complete: a full
    // disk or a crash leaves the old file as it was, never a truncated one.
    // Made in memory first: the whole document then goes to the file in one write whose every byte
    // is checked, however the PDF writer flushes its own pieces.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Vanta Tiltra 3.0"));
        RenderDocument(writer, document);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    // Flushed first so that a full disk is reported as such (commit() forgets why it failed); the
    // temporary file goes with `file` unless committed.
    // A disk that fills up takes part of a write and says nothing; the next write tells why.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 part = file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            break;
        written += part;
    }
    if (written != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    if (!file.commit())
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace vt
