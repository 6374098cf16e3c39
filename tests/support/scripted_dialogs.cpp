#include "support/scripted_dialogs.h"

#include <QEventLoop>
#include <QTimer>

namespace vt::test {

ScriptedDialogs::ScriptedDialogs()
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogs(nullptr);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Message& message : messages_)
        result.append(message.text);
    return result;
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList result;
    for (const Message& message : messages_)
        if (message.kind == kind)
            result.append(message.text);
    return result;
}

void ScriptedDialogs::information(const QString& text)
{
    record(Kind::Information, text, {});
}

void ScriptedDialogs::warning(const QString& text)
{
    record(Kind::Warning, text, {});
}

void ScriptedDialogs::error(const QString& text)
{
    record(Kind::Error, text, {});
}

void ScriptedDialogs::record(Kind kind, const QString& text, const QString& title)
{
    messages_.append({kind, text, title});
    if (!modalLoops_)
        return;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ScriptedDialogs::nextAnswer()
{
    if (answers_.isEmpty()) {
        ++unanswered_;
        return false;
    }
    return answers_.dequeue();
}

bool ScriptedDialogs::question(const QString& text)
{
    record(Kind::Question, text, {});
    return nextAnswer();
}

bool ScriptedDialogs::warningQuestion(const QString& text)
{
    record(Kind::WarningQuestion, text, {});
    return nextAnswer();
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt, const QString&)
{
    record(Kind::Input, prompt, title);
    if (inputs_.isEmpty()) {
        ++unanswered_;
        return std::nullopt;
    }
    return inputs_.dequeue();
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& title, const QString& suggestedName,
                                                     const QString&)
{
    record(Kind::FileName, suggestedName, title);
    if (fileNames_.isEmpty()) {
        ++unanswered_;
        return std::nullopt;
    }
    return fileNames_.dequeue();
}

std::optional<QString> ScriptedDialogs::openFileName(const QString& title, const QString&)
{
    record(Kind::FileName, title, title);
    if (fileNames_.isEmpty()) {
        ++unanswered_;
        return std::nullopt;
    }
    return fileNames_.dequeue();
}

} // namespace vt::test
