#include "report/printing.h"

#include "report/render.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace vt {

namespace {

namespace texts = printing_texts;

QString paperKey(PaperKind kind)
{
    switch (kind) {
    case PaperKind::SalesDocument:
        return QStringLiteral("sales");
    case PaperKind::Receipt:
        return QStringLiteral("receipt");
    case PaperKind::RentalForm:
        return QStringLiteral("rental");
    case PaperKind::RepairSheet:
        return QStringLiteral("repair");
    case PaperKind::Bill:
        return QStringLiteral("bill");
    case PaperKind::Report:
        break;
    }
    return QStringLiteral("report");
}

QSettings workstationSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VantaTiltra"),
                     QStringLiteral("printers"));
}

// The resolution WritePdf lays its files out at.
constexpr int kPrintResolution = 300;

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return qAbs(a.width() - b.width()) <= 0.5 && qAbs(a.height() - b.height()) <= 0.5;
}

QString millimetres(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString PaperKindCaption(PaperKind kind)
{
    switch (kind) {
    case PaperKind::SalesDocument:
        return QStringLiteral("ใบส่งของ / ใบกำกับภาษี");
    case PaperKind::Receipt:
        return QStringLiteral("ใบเสร็จรับเงิน");
    case PaperKind::RentalForm:
        return QStringLiteral("ใบเช่า / ใบคืน / ใบปรับ");
    case PaperKind::RepairSheet:
        return QStringLiteral("ใบซ่อม");
    case PaperKind::Bill:
        return QStringLiteral("ใบวางบิล");
    case PaperKind::Report:
        break;
    }
    return QStringLiteral("รายงาน");
}

QString ChosenPrinter(PaperKind kind)
{
    return workstationSettings().value(QStringLiteral("printer/") + paperKey(kind)).toString();
}

void SetChosenPrinter(PaperKind kind, const QString& printer)
{
    QSettings settings = workstationSettings();
    if (printer.isEmpty())
        settings.remove(QStringLiteral("printer/") + paperKey(kind));
    else
        settings.setValue(QStringLiteral("printer/") + paperKey(kind), printer);
    settings.sync();
}

std::optional<PaperChoice> PaperFor(const QPrinterInfo& printer, const QSizeF& paperMm)
{
    const QList<QPageSize> sizes = printer.supportedPageSizes();
    for (const QPageSize& size : sizes)
        if (sameSize(size.size(QPageSize::Millimeter), paperMm))
            return PaperChoice{size, QPageLayout::Portrait};
    // A printer that takes any size (continuous forms) gets the form's own, upright.
    if (printer.supportsCustomPageSizes())
        return PaperChoice{QPageSize(paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait};
    // A form wider than high (the half-letter forms) fits a paper the printer holds upright, turned.
    for (const QPageSize& size : sizes)
        if (sameSize(size.size(QPageSize::Millimeter).transposed(), paperMm))
            return PaperChoice{size, QPageLayout::Landscape};
    return std::nullopt;
}

std::optional<QString> SetUpFullPage(QPrinter& printer, const QPrinterInfo& info, const LaidOutDocument& document)
{
    const auto refusal = [&] {
        return texts::kNoPaper.arg(info.printerName(), millimetres(document.pageSize.width()),
                                   millimetres(document.pageSize.height()), document.title);
    };
    const std::optional<PaperChoice> paper = PaperFor(info, document.pageSize);
    if (!paper)
        return refusal();
    // Full page: the painter's origin is the paper's corner, not the corner of what the printer
    // can reach, so an item lands where the PDF puts it on every printer.
    // The size and turn only: a driver refuses a whole layout whose margins are below its own
    // unprintable ones, and in full-page mode the margins place nothing.
    printer.setFullPage(true);
    if (!printer.setPageSize(paper->size) || !printer.setPageOrientation(paper->orientation))
        return refusal();
    const QSizeF got = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    if (!sameSize(got, document.pageSize))
        return refusal();
    return std::nullopt;
}

QStringList ItemsInUnprintableBand(const LaidOutDocument& document, const QMarginsF& unprintable)
{
    const QRectF reach = QRectF(QPointF(0, 0), document.pageSize).marginsRemoved(unprintable);
    // A hair of tolerance: a frame drawn exactly on the band's edge prints.
    const QRectF allowed = reach.adjusted(-0.05, -0.05, 0.05, 0.05);
    QStringList found;
    document.forEachPage([&](const LaidOutPage& page) {
        for (const PageItem& item : page.items) {
            // Compared edge by edge: a line's rectangle has no height or no width.
            const QRectF rect = item.rect.normalized();
            if (rect.left() >= allowed.left() && rect.right() <= allowed.right() && rect.top() >= allowed.top() &&
                rect.bottom() <= allowed.bottom())
                continue;
            // An empty text field prints nothing, wherever it stands.
            if (item.kind == PageItem::Kind::Text && item.text.trimmed().isEmpty())
                continue;
            found.append(item.kind == PageItem::Kind::Text ? item.text : texts::kFrame);
        }
        return true;
    });
    return found;
}

bool RenderOnPrinter(QPrinter& printer, const LaidOutDocument& document)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dotsPerMm = printer.resolution() / 25.4;
    // A driver that keeps its origin at the printable area's corner in spite of full-page mode is
    // compensated here: items are placed from the paper's corner.
    const QPointF origin =
        printer.pageRect(QPrinter::DevicePixel).topLeft() - printer.paperRect(QPrinter::DevicePixel).topLeft();
    bool first = true;
    bool paged = true;
    document.forEachPage([&](const LaidOutPage& page) {
        if (!first && !printer.newPage()) {
            paged = false;
            return false;
        }
        first = false;
        painter.save();
        painter.translate(-origin);
        RenderPage(painter, page, dotsPerMm);
        painter.restore();
        return true;
    });
    return painter.end() && paged;
}

PrintOutcome PrintOn(QPrinter& printer, const LaidOutDocument& document,
                     const std::function<bool(const QString& warning)>& goOn)
{
    PrintOutcome outcome;
    const QPrinterInfo info(printer);
    outcome.printer = printer.printerName();
    if (info.isNull()) {
        outcome.message = texts::kNoSuchPrinter.arg(outcome.printer);
        return outcome;
    }
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted) {
        outcome.message = texts::kRefused.arg(outcome.printer, document.title);
        return outcome;
    }
    // Texts set smaller to fit their fields are measured at the device's resolution: at the PDF
    // file's own, a printed page sets every text as its PDF does.
    printer.setResolution(kPrintResolution);
    printer.setDocName(document.number.isEmpty() ? document.title
                                                 : document.title + QLatin1Char(' ') + document.number);
    if (const auto refusal = SetUpFullPage(printer, info, document)) {
        outcome.message = *refusal;
        return outcome;
    }
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF band = layout.minimumMargins();
    if (const QStringList outside = ItemsInUnprintableBand(document, band); !outside.isEmpty()) {
        const QString warning =
            texts::kUnprintable.arg(outcome.printer, millimetres(band.top()), millimetres(band.left()),
                                    millimetres(band.right()), millimetres(band.bottom()))
                .arg(outside.size())
                .arg(document.title, QLatin1Char('"') + outside.first() + QLatin1Char('"'));
        if (!goOn(warning))
            return outcome;
    }
    if (!RenderOnPrinter(printer, document) || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted) {
        outcome.message = texts::kRefused.arg(outcome.printer, document.title);
        return outcome;
    }
    outcome.printed = true;
    outcome.message = texts::kSent.arg(document.title, outcome.printer);
    return outcome;
}

QString PrinterFor(const LaidOutDocument& document, const QString& printerName)
{
    return printerName.isEmpty() ? ChosenPrinter(document.paper) : printerName;
}

PrintOutcome PrintDocument(const LaidOutDocument& document, const QString& printerName,
                           const std::function<bool(const QString& warning)>& goOn)
{
    const QString name = PrinterFor(document, printerName);
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        PrintOutcome outcome;
        outcome.printer = name;
        outcome.message = name.isEmpty() ? texts::kNoDefaultPrinter : texts::kNoSuchPrinter.arg(name);
        return outcome;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return PrintOn(printer, document, goOn);
}

} // namespace vt
