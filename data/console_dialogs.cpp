#include "data/console_dialogs.h"

#include <QTextStream>

namespace vt {

namespace {

void print(const QString& text)
{
    QTextStream(stderr) << text.trimmed() << Qt::endl;
}

} // namespace

void ConsoleDialogs::information(const QString& text)
{
    print(text);
}

void ConsoleDialogs::warning(const QString& text)
{
    print(text);
}

void ConsoleDialogs::error(const QString& text)
{
    print(text);
}

bool ConsoleDialogs::question(const QString& text)
{
    print(text);
    return false;
}

bool ConsoleDialogs::warningQuestion(const QString& text)
{
    print(text);
    return false;
}

std::optional<QString> ConsoleDialogs::input(const QString&, const QString&, const QString& defaultText)
{
    return defaultText;
}

} // namespace vt
