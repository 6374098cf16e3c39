#pragma once

#include <QTranslator>

namespace vt {

// Thai for the words Qt's own dialogs show (file dialog labels, buttons, list heads, tool tips,
// the replace-file question), whatever language the desktop speaks. Debian ships no Thai catalogue
// for Qt, so the few words a clerk meets are kept here.
class ThaiQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace vt
