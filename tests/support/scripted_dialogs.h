#pragma once

#include "data/dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace vt::test {

// Records every message and answers questions and input boxes from queues, so that no test ever
// waits on a real box. Installs itself for its lifetime.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind
    {
        Information,
        Warning,
        Error,
        Question,
        WarningQuestion,
        Input,
        FileName
    };
    struct Message
    {
        Kind kind;
        QString text;
        QString title;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answerQuestion(bool yes) { answers_.enqueue(yes); }
    // nullopt answers as if the box were cancelled.
    void answerInput(std::optional<QString> text) { inputs_.enqueue(std::move(text)); }
    void answerFileName(std::optional<QString> path) { fileNames_.enqueue(std::move(path)); }

    // Each box runs an event loop while it is shown, as a real modal box does: timers and posted
    // events of the window that asked run in the middle of its command.
    void runEventsWhileShown(bool on) { modalLoops_ = on; }

    const QList<Message>& messages() const { return messages_; }
    QStringList texts() const;
    QStringList texts(Kind kind) const;
    void clear() { messages_.clear(); }
    // Questions or inputs that arrived with no scripted answer.
    int unanswered() const { return unanswered_; }

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    bool warningQuestion(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggestedName,
                                        const QString& filter) override;
    // Answered from the same queue as saveFileName; recorded with the title as its text.
    std::optional<QString> openFileName(const QString& title, const QString& filter) override;

private:
    void record(Kind kind, const QString& text, const QString& title);
    bool nextAnswer();

    QList<Message> messages_;
    QQueue<bool> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<std::optional<QString>> fileNames_;
    int unanswered_ = 0;
    bool modalLoops_ = false;
};

} // namespace vt::test
