#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vt {

// Every message box, question and input box of the program goes through this one interface, so
// that tests can script the answers and read the exact texts.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // Yes/No confirmation; true means Yes.
    virtual bool question(const QString& text) = 0;
    // Warning with Yes/No buttons (lock conflicts ask this way).
    virtual bool warningQuestion(const QString& text) = 0;
    // One-line input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& defaultText) = 0;
    // A secret (a certificate's password): an input box that never shows what is typed. Nothing
    // keeps the answer.
    virtual std::optional<QString> password(const QString& title, const QString& prompt)
    {
        return input(title, prompt, QString());
    }
    // Where to save a file; nullopt when cancelled. Nobody at the program answers "cancelled".
    virtual std::optional<QString> saveFileName(const QString& title, const QString& suggestedName,
                                                const QString& filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(suggestedName);
        Q_UNUSED(filter);
        return std::nullopt;
    }
    // Which existing file to open (a photograph, a logo); nullopt when cancelled.
    virtual std::optional<QString> openFileName(const QString& title, const QString& filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(filter);
        return std::nullopt;
    }
};

Dialogs& dialogs();
// Installs the process-wide implementation; the caller keeps ownership.
void setDialogs(Dialogs* implementation);

// Puts another implementation in place for a while, and the previous one back afterwards.
class ScopedDialogs
{
public:
    explicit ScopedDialogs(Dialogs* implementation);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

} // namespace vt
