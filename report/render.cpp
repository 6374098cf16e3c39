#include "report/render.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace vt {

QStringList DocumentFontFamilies()
{
    // Noto Sans Thai places tone marks by the font's own positioning, so printed and PDF text keeps
    // its characters; the TLWG fonts stand in where it is missing.
    return {QStringLiteral("Noto Sans Thai"), QStringLiteral("Tahoma"), QStringLiteral("Loma"),
            QStringLiteral("Garuda")};
}

void RenderPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm)
{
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
            QFont font;
            font.setFamilies(DocumentFontFamilies());
            font.setPointSizeF(item.style.pointSize);
            font.setBold(item.style.bold);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // A value wider than its field is cut at the field's edge rather than running into the next.
            painter.save();
            painter.setClipRect(rect);
            painter.drawText(rect, item.style.alignment, item.text);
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Vanta Tiltra 3.0"));
        RenderDocument(writer, document);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace vt
