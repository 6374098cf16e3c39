#include "report/preview_window.h"

#include "data/dialogs.h"
#include "report/printing.h"
#include "report/render.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vt {

namespace {
// Screen dots per millimetre at 100 %.
constexpr double kScreenDotsPerMm = 96.0 / 25.4;
} // namespace

QString suggestedPdfName(const LaidOutDocument& document)
{
    // Two copies of the same kind of document must not suggest the same file.
    QString name =
        document.number.isEmpty() ? document.title : document.title + QLatin1Char(' ') + document.number;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name.trimmed() + QStringLiteral(".pdf");
}

TReportPreview::TReportPreview(LaidOutDocument document, QWidget* parent)
    : QWidget(parent), document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("แสดงก่อนพิมพ์ - ") + document_.title);
    auto* toolbar = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& name, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        toolbar->addWidget(b);
    };
    button(QStringLiteral("|<"), QStringLiteral("firstPage"), [this] { showPage(0); });
    button(QStringLiteral("<"), QStringLiteral("previousPage"), [this] { showPage(page_ - 1); });
    button(QStringLiteral(">"), QStringLiteral("nextPage"), [this] { showPage(page_ + 1); });
    button(QStringLiteral(">|"), QStringLiteral("lastPage"), [this] { showPage(pageCount_ - 1); });
    button(QStringLiteral("ขยาย +"), QStringLiteral("zoomIn"), [this] { setZoom(zoom_ * 1.25); });
    button(QStringLiteral("ย่อ -"), QStringLiteral("zoomOut"), [this] { setZoom(zoom_ / 1.25); });
    button(QStringLiteral("พิมพ์"), QStringLiteral("print"), [this] { printDocument(); });
    button(QStringLiteral("บันทึกเป็น PDF"), QStringLiteral("savePdf"), [this] { saveAsPdf(); });
    button(QStringLiteral("ปิด"), QStringLiteral("closePreview"), [this] { close(); });
    pageLabel_ = new QLabel(this);
    toolbar->addWidget(pageLabel_);
    toolbar->addStretch();

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("pagePicture"));
    picture_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(picture_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(scroll_);
    resize(900, 700);
    pageCount_ = document_.pageCount();
    render();
}

void TReportPreview::showPage(int index)
{
    page_ = qBound(0, index, qMax(0, pageCount_ - 1));
    render();
}

void TReportPreview::setZoom(double zoom)
{
    zoom_ = qBound(0.25, zoom, 4.0);
    render();
}

void TReportPreview::render()
{
    // Drawn at the screen's density, so that the page stays sharp at 150 % and 200 % scaling.
    const qreal ratio = picture_->devicePixelRatioF();
    // A long report makes its pages again up to the one shown; the page is kept for zooming.
    if (shownIndex_ != page_) {
        shown_ = document_.page(page_);
        shownIndex_ = page_;
    }
    QImage image = RenderPageImage(document_.pageSize, shown_, kScreenDotsPerMm * zoom_ * ratio);
    image.setDevicePixelRatio(ratio);
    picture_->setPixmap(QPixmap::fromImage(image));
    pageLabel_->setText(QStringLiteral("หน้า %1 / %2").arg(page_ + 1).arg(pageCount_));
}

void TReportPreview::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog offers the printer chosen for this kind of paper on this workstation.
    if (const QString chosen = PrinterFor(document_, QString()); !chosen.isEmpty())
        printer.setPrinterName(chosen);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("พิมพ์ ") + document_.title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PrintOutcome outcome =
        PrintOn(printer, document_, [](const QString& warning) { return dialogs().warningQuestion(warning); });
    if (!outcome.message.isEmpty()) {
        if (outcome.printed)
            pageLabel_->setText(outcome.message);
        else
            dialogs().error(outcome.message);
    }
}

void TReportPreview::saveAsPdf()
{
    const auto path = dialogs().saveFileName(QStringLiteral("บันทึกเป็น PDF"), suggestedPdfName(document_),
                                             QStringLiteral("PDF (*.pdf)"));
    if (!path)
        return;
    if (const auto error = WritePdf(document_, *path))
        dialogs().error(*error);
    else
        dialogs().information(kPdfSaved.arg(QDir::toNativeSeparators(QFileInfo(*path).absoluteFilePath())));
}

} // namespace vt
