#pragma once

#include <QString>
#include <stdexcept>

namespace vt {

// A text that should hold a number does not. Reaches the command that asked, which shows text()
// in an error box and stops.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString& offendingText);

    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace vt
