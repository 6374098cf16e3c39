#pragma once

#include "data/dialogs.h"

namespace vt {

// For command-line work with nobody at a window: messages go to standard error, questions are
// answered No and input boxes take their default.
class ConsoleDialogs : public Dialogs
{
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    bool warningQuestion(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText) override;
};

} // namespace vt
