#pragma once

#include <QString>

namespace vt::test {

// Feeds one arbitrary text to the helpers that read typed text and checks what they promise:
// a number, a date or the conversion error, each with the right message, and nothing else.
// Returns a description of the first broken promise, or an empty text.
QString CheckTovifuncInput(const QString& text);

} // namespace vt::test
