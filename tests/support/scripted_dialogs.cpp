#include "support/scripted_dialogs.h"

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
    messages_.append({Kind::Information, text, {}});
}

void ScriptedDialogs::warning(const QString& text)
{
    messages_.append({Kind::Warning, text, {}});
}

void ScriptedDialogs::error(const QString& text)
{
    messages_.append({Kind::Error, text, {}});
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
    messages_.append({Kind::Question, text, {}});
    return nextAnswer();
}

bool ScriptedDialogs::warningQuestion(const QString& text)
{
    messages_.append({Kind::WarningQuestion, text, {}});
    return nextAnswer();
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt, const QString&)
{
    messages_.append({Kind::Input, prompt, title});
    if (inputs_.isEmpty()) {
        ++unanswered_;
        return std::nullopt;
    }
    return inputs_.dequeue();
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& title, const QString& suggestedName,
                                                     const QString&)
{
    messages_.append({Kind::FileName, suggestedName, title});
    if (fileNames_.isEmpty()) {
        ++unanswered_;
        return std::nullopt;
    }
    return fileNames_.dequeue();
}

} // namespace vt::test
