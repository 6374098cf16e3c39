#include "report/window_output.h"

#include "data/dialogs.h"
#include "report/preview_window.h"
#include "report/render.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vt {

WindowOutput::WindowOutput(std::function<void(QWidget*)> showWindow) : showWindow_(std::move(showWindow)) {}

void WindowOutput::deliver(const LaidOutDocument& document, OutputMode mode, const QString& pdfPath)
{
    switch (mode) {
    case OutputMode::Preview:
        showWindow_(new TReportPreview(document));
        return;
    case OutputMode::Print: {
        const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
        if (printerInfo.isNull()) {
            dialogs().error(kNoPrinter);
            return;
        }
        QPrinter printer(printerInfo, QPrinter::HighResolution);
        printer.setDocName(document.title);
        RenderDocument(printer, document);
        return;
    }
    case OutputMode::Pdf:
        if (const auto error = WritePdf(document, pdfPath))
            dialogs().error(*error);
        return;
    }
}

} // namespace vt
