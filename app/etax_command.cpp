#include "app/etax_command.h"

#include "app/command_line.h"
#include "app/data_folder_choice.h"
#include "data/connection.h"
#include "data/connection_settings.h"
#include "data/console_dialogs.h"
#include "data/db_error.h"
#include "data/new_database.h"
#include "etax/etax_export.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace vt {
namespace {

// One line from the terminal with its echo off; nullopt without a terminal to ask on.
std::optional<QByteArray> AskPassword(const QString& prompt)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    QTextStream terminal(stderr);
    terminal << prompt << Qt::flush;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    QByteArray line;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        line.append(static_cast<char>(c));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    terminal << Qt::endl;
    return line;
}

} // namespace

int RunETaxCommand(int argc, char** argv, const CommandLine& line)
{
    // The PDF's pages need the GUI library's fonts, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    ConsoleDialogs consoleDialogs;
    setDialogs(&consoleDialogs);
    const QString folder = QStringLiteral("data-folder");
    if (line.isSet(folder)) {
        connectionSettings() = ConnectionSettings::forDataFolder(NormalisedDataFolder(line.value(folder)));
    } else if (const auto error = LoadConnectionSettings(AppPathFolder())) {
        err << *error << Qt::endl;
        return kExitFailed;
    }
    ETaxExportRequest request;
    request.number = line.value(QStringLiteral("etax"));
    request.xmlPath = line.positional().first();
    request.pdfPath = line.value(QStringLiteral("pdf"));
    request.certificate = line.value(QStringLiteral("sign"));
    if (line.isSet(QStringLiteral("pdf")) && request.pdfPath.trimmed().isEmpty()) {
        err << QStringLiteral("--pdf ต้องระบุแฟ้ม PDF ที่จะเขียน") << Qt::endl;
        return kExitRefused;
    }
    if (!request.certificate.isEmpty()) {
        if (qEnvironmentVariableIsSet("VT_CERT_PASSWORD")) {
            request.password = qgetenv("VT_CERT_PASSWORD");
        } else if (auto typed = AskPassword(QStringLiteral("รหัสผ่านของใบรับรอง %1: ").arg(request.certificate))) {
            request.password = *typed;
        } else {
            err << QStringLiteral("ไม่มีรหัสผ่านของใบรับรอง ... ตั้ง VT_CERT_PASSWORD หรือสั่งจากหน้าจอที่ถามรหัสผ่านได้")
                << Qt::endl;
            return kExitRefused;
        }
    }
    try {
        Connection connection;
        const ETaxExportOutcome outcome = ExportETax(connection, request);
        request.password.fill('\0');
        switch (outcome.result) {
        case ETaxExportResult::Written:
            QTextStream(stdout) << outcome.message << Qt::endl;
            return kExitDone;
        case ETaxExportResult::Refused:
            err << outcome.message << Qt::endl;
            return kExitRefused;
        case ETaxExportResult::Failed:
            break;
        }
        err << outcome.message << Qt::endl;
        return kExitFailed;
    } catch (const DbError& error) {
        err << error.engineText() << Qt::endl;
        return kExitFailed;
    }
}

} // namespace vt
