#pragma once

#include "data/dialogs.h"

namespace vt {

// The real message boxes, parented to the active window.
class MessageDialogs : public Dialogs
{
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    bool warningQuestion(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggestedName,
                                        const QString& filter) override;
};

} // namespace vt
