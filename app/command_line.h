#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vt {

// The program's command line, read in one place. Every option is declared once with the command it
// belongs to and its help text; a line that cannot mean what it says is refused before anything
// starts, so a script never waits on a login window.
class CommandLine
{
public:
    enum class Command
    {
        Windows, // no command: the program starts its windows
        Help,
        Version,
        InitDatabase,
        PrintPdf,
        Print,
        Report,
        Backup,
        Restore,
        ReadIdCard,
        ETax,
        Refused
    };

    // `arguments` as in QCoreApplication::arguments(), the program's name first.
    static CommandLine parse(const QStringList& arguments);

    Command command() const { return command_; }
    // One line naming what is refused, with a pointer to --help (Command::Refused).
    const QString& refusal() const { return refusal_; }
    bool isSet(const QString& name) const { return values_.contains(name); }
    QString value(const QString& name) const { return values_.value(name); }
    const QStringList& positional() const { return positional_; }

private:
    Command command_ = Command::Windows;
    QString refusal_;
    QHash<QString, QString> values_;
    QStringList positional_;
};

// What --help and --version print.
QString CommandLineHelp();
QString CommandLineVersion();

// Exit codes of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1; // nothing found, or the database or the output failed
inline constexpr int kExitRefused = 2;

} // namespace vt
