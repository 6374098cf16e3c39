#pragma once

#include "report/output.h"

#include <functional>

class QWidget;

namespace vt {

// The program's own output: previews open as child windows of the main window, printing goes to
// the default printer, PDF files are written where asked.
class WindowOutput : public Output
{
public:
    // `showWindow` places a new preview inside the main window.
    explicit WindowOutput(std::function<void(QWidget*)> showWindow);
    void deliver(const LaidOutDocument& document, OutputMode mode, const QString& pdfPath) override;

private:
    std::function<void(QWidget*)> showWindow_;
};

inline const QString kNoPrinter =
    QStringLiteral("ไม่พบเครื่องพิมพ์ที่กำหนดเป็นค่าเริ่มต้น ... กรุณาติดตั้งเครื่องพิมพ์ หรือเลือกแสดงก่อนพิมพ์");

} // namespace vt
