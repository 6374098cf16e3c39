#include "report/render.h"

#include "data/connection_settings.h"
#include "data/output_file.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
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

namespace {

// A report's columns repeat their texts (a date, a status, a caption, an amount): what measuring or
// shaping a text costs is paid once per distinct text, font and field instead of once per cell.
// Bounded: emptied when full, so a long report's distinct texts do not pile up.
template <typename Value> class TextCache
{
public:
    const Value* find(const QString& key) const
    {
        const auto found = values_.constFind(key);
        return found == values_.cend() ? nullptr : &*found;
    }
    void insert(const QString& key, const Value& value)
    {
        if (values_.size() >= kLimit)
            values_.clear();
        values_.insert(key, value);
    }

private:
    static constexpr qsizetype kLimit = 4096;
    QHash<QString, Value> values_;
};

QString cacheKey(const PageItem& item, const QRectF& field, QPaintDevice* device)
{
    return item.text + QLatin1Char('\x1f') + QString::number(item.style.pointSize) +
           QLatin1Char(item.style.bold ? 'b' : '-') + QString::number(TextItemFlags(item)) +
           QLatin1Char(item.style.whole ? 'w' : '-') + QLatin1Char(' ') + QString::number(field.width()) +
           QLatin1Char('x') + QString::number(field.height()) + QLatin1Char('@') +
           QString::number(device ? device->logicalDpiX() : 0);
}

QFont styleFont(const TextStyle& style)
{
    static const QStringList families = DocumentFontFamilies();
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    return font;
}

QFont measuredFont(const PageItem& item, const QRectF& field, QPaintDevice* device)
{
    QFont font = styleFont(item.style);
    if (item.text.isEmpty() || (!item.style.whole && !item.style.wrap))
        return font;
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

} // namespace

QFont TextItemFont(const PageItem& item, const QRectF& field, QPaintDevice* device)
{
    if (!item.style.whole && !item.style.wrap)
        return measuredFont(item, field, device);
    // The size measuring chose is kept, not the font: fonts must not outlive the application.
    static thread_local TextCache<double> sizes;
    const QString key = cacheKey(item, field, device);
    if (const double* size = sizes.find(key)) {
        QFont font = styleFont(item.style);
        font.setPointSizeF(*size);
        return font;
    }
    const QFont font = measuredFont(item, field, device);
    sizes.insert(key, font.pointSizeF());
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
    // Shaped once per distinct text, font and field; placed by moving the outlines.
    static thread_local TextCache<QPainterPath> shaped;
    const QString key = text + QLatin1Char('\x1f') + painter.font().key() + QLatin1Char(' ') +
                        QString::number(flags) + QLatin1Char(' ') + QString::number(rect.width()) +
                        QLatin1Char('x') + QString::number(rect.height()) + QLatin1Char('@') +
                        QString::number(painter.device()->logicalDpiX());
    const QPainterPath* outlines = shaped.find(key);
    if (!outlines) {
        shaped.insert(key, TextOutlines(QRectF(QPointF(0, 0), rect.size()), flags, text, painter.font(),
                                        painter.device()));
        outlines = shaped.find(key);
    }
    painter.fillPath(outlines->translated(rect.topLeft()), painter.pen().color());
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
    // Each page is painted as it is made and let go before the next: a long report never stands
    // whole in memory.
    bool first = true;
    document.forEachPage([&](const LaidOutPage& page) {
        if (!first)
            device.newPage();
        first = false;
        RenderPage(painter, page, dotsPerMm);
        return true;
    });
}

QImage RenderPageImage(const LaidOutDocument& document, int pageIndex, double dotsPerMm)
{
    return RenderPageImage(document.pageSize, document.page(pageIndex), dotsPerMm);
}

QImage RenderPageImage(const QSizeF& pageSize, const LaidOutPage& page, double dotsPerMm)
{
    QImage image(qRound(pageSize.width() * dotsPerMm), qRound(pageSize.height() * dotsPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    if (!page.items.isEmpty()) {
        QPainter painter(&image);
        RenderPage(painter, page, dotsPerMm);
    }
    return image;
}

namespace {

// Hands the PDF writer's output to the file as it comes and keeps the first failure: the writer
// does not look at what its writes return, and a disk that fills up takes part of a write and says
// nothing; the next write tells why.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        qint64 written = 0;
        while (!failed_ && written < size) {
            const qint64 part = file_.write(data + written, size - written);
            if (part <= 0)
                failed_ = true;
            else
                written += part;
        }
        return failed_ ? -1 : size;
    }

private:
    QFileDevice& file_;
    bool failed_ = false;
};

} // namespace

std::optional<QString> WritePdf(const LaidOutDocument& document, const QString& path)
{
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refusal;
    // Written beside the target under a temporary name and renamed over it once complete: a full
    // disk or a crash leaves the old file as it was, never a truncated one. The pages go to the
    // file as they are painted, so a long document never stands whole in memory.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    CheckedOutput out(file);
    {
        QPdfWriter writer(&out);
        writer.setResolution(300);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Vanta Tiltra 3.0"));
        RenderDocument(writer, document);
    }
    // Flushed first so that a full disk is reported as such (commit() forgets why it failed); the
    // temporary file goes with `file` unless committed.
    if (out.failed() || !file.flush() || file.error() != QFileDevice::NoError)
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    if (!file.commit())
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace vt
