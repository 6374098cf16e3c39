#pragma once

#include "report/output.h"
#include "report/printing.h"

#include <functional>

class QWidget;

namespace vt {

// The program's own output: previews open as child windows of the main window, printing goes to
// the printer chosen for the kind of paper (else the default printer), PDF files are written where
// asked.
class WindowOutput : public Output
{
public:
    // `showWindow` places a new preview inside the main window; `tell` shows a short note (where a
    // print job went) on the main window's status bar.
    explicit WindowOutput(std::function<void(QWidget*)> showWindow,
                          std::function<void(const QString&)> tell = {});
    void deliver(const LaidOutDocument& document, OutputMode mode, const QString& pdfPath) override;

private:
    std::function<void(QWidget*)> showWindow_;
    std::function<void(const QString&)> tell_;
};

inline const QString kNoPrinter = printing_texts::kNoDefaultPrinter;

} // namespace vt
