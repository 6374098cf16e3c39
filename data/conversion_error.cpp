#include "data/conversion_error.h"

namespace vt {

namespace {

// Whatever was typed or read, the box stays one short line.
constexpr qsizetype kShownLength = 30;

QString message(const QString& offendingText)
{
    const QString shown = offendingText.size() > kShownLength
                              ? offendingText.left(kShownLength) + QStringLiteral("…")
                              : offendingText;
    return QStringLiteral("'%1' ไม่ใช่ตัวเลขที่ถูกต้อง").arg(shown);
}

} // namespace

ConversionError::ConversionError(const QString& offendingText)
    : std::runtime_error(message(offendingText).toStdString()), text_(message(offendingText))
{
}

} // namespace vt
