#include "report/window_output.h"

#include "data/dialogs.h"
#include "report/preview_window.h"
#include "report/render.h"


namespace vt {

WindowOutput::WindowOutput(std::function<void(QWidget*)> showWindow, std::function<void(const QString&)> tell)
    : showWindow_(std::move(showWindow)), tell_(std::move(tell))
{
}

void WindowOutput::deliver(const LaidOutDocument& document, OutputMode mode, const QString& pdfPath)
{
    switch (mode) {
    case OutputMode::Preview:
        showWindow_(new TReportPreview(document));
        return;
    case OutputMode::Print: {
        const PrintOutcome outcome = PrintDocument(document, QString(), [](const QString& warning) {
            return dialogs().warningQuestion(warning);
        });
        if (outcome.printed) {
            if (tell_)
                tell_(outcome.message);
        } else if (!outcome.message.isEmpty()) {
            dialogs().error(outcome.message);
        }
        return;
    }
    case OutputMode::Pdf:
        if (const auto error = WritePdf(document, pdfPath))
            dialogs().error(*error);
        return;
    }
}

} // namespace vt
