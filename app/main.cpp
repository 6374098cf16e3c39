#include "app/command_line.h"
#include "app/data_folder_choice.h"
#include "app/etax_command.h"
#include "app/first_start.h"
#include "app/main_window.h"
#include "app/message_dialogs.h"
#include "app/report_command.h"
#include "app/thai_qt_texts.h"
#include "billing/bill_documents.h"
#include "billing/sale_note_print.h"
#include "billing/sales_printing.h"
#include "data/backup.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/console_dialogs.h"
#include "data/etax_command_hook.h"
#include "etax/etax_window_command.h"
#include "data/new_database.h"
#include "data/output_file.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "data/users.h"
#include "idcard/pcsc_reader.h"
#include "rental/booking_document.h"
#include "rental/rent_printing.h"
#include "report/printing.h"
#include "report/render.h"
#include "report/window_output.h"
#include "service/repair_sheet.h"

#include <QApplication>
#include <QStatusBar>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {

// vanta-tiltra --init-database FOLDER [--demo] [--admin-password P] [--postgres-… ]
int initDatabase(int argc, char** argv, const vt::CommandLine& line)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // A command that cannot mean what it says is refused before anything is written.
    const auto refuse = [&err](const QString& message) {
        err << message << Qt::endl;
        return vt::kExitRefused;
    };
    const QString folder = line.value(QStringLiteral("init-database"));
    if (folder.trimmed().isEmpty())
        return refuse(vt::new_database_texts::kNoFolder);

    vt::NewDatabaseOptions options;
    options.demo = line.isSet(QStringLiteral("demo"));
    // The flag on the command line wins over the environment, which wins over the default.
    if (line.isSet(QStringLiteral("admin-password")))
        options.adminPassword = line.value(QStringLiteral("admin-password"));
    else if (qEnvironmentVariableIsSet("VT_ADMIN_PASSWORD"))
        options.adminPassword = qEnvironmentVariable("VT_ADMIN_PASSWORD");
    if (options.adminPassword.isEmpty())
        return refuse(vt::new_database_texts::kEmptyPassword);

    const QString pgHost = QStringLiteral("postgres-host"), pgPort = QStringLiteral("postgres-port"),
                  pgUser = QStringLiteral("postgres-user");
    const QString port = line.isSet(pgPort) ? line.value(pgPort) : QStringLiteral("5432");
    if (line.isSet(QStringLiteral("postgres-database"))) {
        vt::PostgresTarget target;
        target.host = line.isSet(pgHost) ? line.value(pgHost) : QStringLiteral("localhost");
        bool portIsNumber = false;
        target.port = port.toInt(&portIsNumber);
        target.database = line.value(QStringLiteral("postgres-database"));
        target.user = line.value(pgUser);
        if (target.database.trimmed().isEmpty())
            return refuse(QStringLiteral("ไม่ได้ระบุชื่อฐานข้อมูลบนเครื่องแม่ข่าย (--postgres-database)"));
        if (target.host.trimmed().isEmpty())
            return refuse(QStringLiteral("ไม่ได้ระบุชื่อเครื่องแม่ข่าย (--postgres-host)"));
        if (!portIsNumber || target.port <= 0 || target.port > 65535)
            return refuse(QStringLiteral("หมายเลขพอร์ต %1 ไม่ถูกต้อง").arg(port));
        options.postgres = target;
    } else if (line.isSet(pgHost) || line.isSet(pgPort) || line.isSet(pgUser)) {
        return refuse(QStringLiteral("ระบุเครื่องแม่ข่าย PostgreSQL แต่ไม่ได้ระบุชื่อฐานข้อมูล (--postgres-database) "
                                     "จะไม่สร้างฐานข้อมูล SQLite แทน"));
    }
    vt::ConsoleDialogs consoleDialogs;
    vt::setDialogs(&consoleDialogs);
    if (const auto error = vt::CreateNewDatabase(folder, options)) {
        err << *error << Qt::endl;
        return vt::kExitFailed;
    }
    QTextStream out(stdout);
    out << QStringLiteral("สร้างฐานข้อมูลแล้วที่ %1").arg(vt::NormalisedDataFolder(folder)) << Qt::endl
        << QStringLiteral("ผู้ดูแลระบบเข้าระบบด้วย Login Name: %1").arg(vt::kDefaultAdminLogin) << Qt::endl;
    if (vt::MustChangePassword(options.adminPassword))
        out << QStringLiteral("รหัสผ่านเริ่มต้นต้องเปลี่ยนเมื่อเข้าระบบครั้งแรก") << Qt::endl;
    return vt::kExitDone;
}

// vanta-tiltra --print-pdf NUMBER OUT.pdf [--copy 1|2] [--layout TPrnDO8 …] [--data-folder FOLDER]
// vanta-tiltra --print NUMBER [--copy 1|2] [--layout …] [--printer QUEUE] [--data-folder FOLDER]
// NUMBER is a sale's number, a bill's ("0-42-04-1-00000" or its 11 stored characters), a rental's,
// return's or fine's, a repair job's (its repair sheet), or a credit or debit note's; for a bill --copy 1 prints the billing
// note, 2 the receipt. A rental form (TPrnRent1 …) as --layout says which of the three rental
// numbers NUMBER is. --print-pdf writes the file, --print sends the same pages to a printer.
int printDocument(int argc, char** argv, const vt::CommandLine& line)
{
    const bool toPrinter = line.command() == vt::CommandLine::Command::Print;
    // Fonts need the GUI library, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTextStream err(stderr);
    const QString folder = QStringLiteral("data-folder"), layout = QStringLiteral("layout");
    const QString number = line.value(toPrinter ? QStringLiteral("print") : QStringLiteral("print-pdf"));
    const QString copy =
        line.isSet(QStringLiteral("copy")) ? line.value(QStringLiteral("copy")) : QStringLiteral("1");
    if (copy != QLatin1String("1") && copy != QLatin1String("2")) {
        err << QStringLiteral("--copy ต้องเป็น 1 หรือ 2 ไม่ใช่ \"%1\"").arg(copy) << Qt::endl;
        return vt::kExitRefused;
    }
    QGuiApplication app(argc, argv);
    vt::ConsoleDialogs consoleDialogs;
    vt::setDialogs(&consoleDialogs);
    if (line.isSet(folder)) {
        vt::connectionSettings() =
            vt::ConnectionSettings::forDataFolder(vt::NormalisedDataFolder(line.value(folder)));
    } else if (const auto error = vt::LoadConnectionSettings(vt::AppPathFolder())) {
        err << *error << Qt::endl;
        return vt::kExitFailed;
    }
    const QString pdf = toPrinter ? QString() : line.positional().first();
    if (!toPrinter) {
        if (const auto refusal = vt::RefuseDataFolderFile(pdf, vt::connectionSettings().DataFolder)) {
            err << *refusal << Qt::endl;
            return vt::kExitRefused;
        }
    }
    std::optional<vt::SalesLayout> chosen;
    std::optional<vt::RentLayout> rentChosen;
    if (line.isSet(layout)) {
        for (auto candidate : {vt::SalesLayout::DO8, vt::SalesLayout::DO9, vt::SalesLayout::DO9s,
                               vt::SalesLayout::DO2, vt::SalesLayout::DO1})
            if (vt::SalesLayoutName(candidate) == line.value(layout))
                chosen = candidate;
        rentChosen = vt::RentLayoutNamed(line.value(layout));
        if (!chosen && !rentChosen) {
            err << QStringLiteral("ไม่รู้จักแบบฟอร์ม %1").arg(line.value(layout)) << Qt::endl;
            return vt::kExitRefused;
        }
    }
    try {
        vt::Connection connection;
        const bool receipt = copy == QLatin1String("2");
        // A sale's number first; a number that names no sale may name a bill, a rental, then a repair job.
        std::optional<vt::LaidOutDocument> document;
        if (!rentChosen)
            document = vt::LayOutSaleForPdf(connection, number, receipt ? 2 : 1, chosen);
        if (!document && !chosen && !rentChosen)
            document = vt::LayOutBillForPdf(connection, number,
                                            receipt ? vt::BillCopy::Receipt : vt::BillCopy::BillingNote);
        if (!document && !chosen)
            document = vt::LayOutRentForPdf(connection, number, rentChosen);
        if (!document && !chosen && !rentChosen)
            document = vt::LayOutRepairSheetForPdf(connection, number);
        if (!document && !chosen && !rentChosen)
            document = vt::LayOutSaleNote(connection, number);
        if (!document && !chosen && !rentChosen)
            document = vt::LayOutBookingForPdf(connection, number);
        if (!document) {
            err << QStringLiteral("ไม่พบใบสำคัญเลขที่ %1").arg(number) << Qt::endl;
            return vt::kExitFailed;
        }
        if (toPrinter) {
            // A script has nobody to ask: items the printer cannot reach are said once, and printed.
            const vt::PrintOutcome outcome =
                vt::PrintDocument(*document, line.value(QStringLiteral("printer")), [&err](const QString& warning) {
                    err << warning << Qt::endl;
                    return true;
                });
            if (!outcome.printed) {
                err << outcome.message << Qt::endl;
                return vt::kExitFailed;
            }
            QTextStream(stdout) << outcome.message << Qt::endl;
        } else if (const auto error = vt::WritePdf(*document, pdf)) {
            err << *error << Qt::endl;
            return vt::kExitFailed;
        }
    } catch (const vt::DbError& error) {
        err << error.engineText() << Qt::endl;
        return vt::kExitFailed;
    }
    return vt::kExitDone;
}

// The data folder a backup or restore works on: --data-folder, else app_path.txt; nullopt after
// the error has been printed.
std::optional<vt::ConnectionSettings> commandDataFolder(const vt::CommandLine& line, QTextStream& err)
{
    const QString folder = QStringLiteral("data-folder");
    if (line.isSet(folder)) {
        if (line.value(folder).trimmed().isEmpty()) {
            err << QStringLiteral("ไม่ได้ระบุโฟลเดอร์ข้อมูล (--data-folder)") << Qt::endl;
            return std::nullopt;
        }
        return vt::ConnectionSettings::forDataFolder(vt::NormalisedDataFolder(line.value(folder)));
    }
    if (const auto error = vt::LoadConnectionSettings(QDir::currentPath())) {
        err << *error << Qt::endl;
        return std::nullopt;
    }
    return vt::connectionSettings();
}

int exitCodeOf(const vt::BackupError& error)
{
    return error.kind() == vt::BackupError::Kind::Refused ? vt::kExitRefused : vt::kExitFailed;
}

// vanta-tiltra --backup OUT [--data-folder FOLDER]
int backup(int argc, char** argv, const vt::CommandLine& line)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QString out = line.value(QStringLiteral("backup"));
    if (out.trimmed().isEmpty()) {
        err << QStringLiteral("ไม่ได้ระบุโฟลเดอร์ที่จะเก็บข้อมูลสำรอง (--backup)") << Qt::endl;
        return vt::kExitRefused;
    }
    const auto settings = commandDataFolder(line, err);
    if (!settings)
        return vt::kExitRefused;
    try {
        const vt::BackupSummary made = vt::MakeBackup(*settings, out, vt::Clock::now());
        QTextStream(stdout)
            << QStringLiteral("สำรองข้อมูลแล้วที่ %1 (เอกสาร %2 รายการ)").arg(made.path).arg(made.documents)
            << Qt::endl;
        if (vt::OnSameDisk(out, settings->DataFolder))
            err << vt::backup_texts::kSameDisk << Qt::endl;
        return vt::kExitDone;
    } catch (const vt::BackupError& error) {
        err << error.text() << Qt::endl;
        return exitCodeOf(error);
    }
}

// vanta-tiltra --restore BACKUP [--data-folder FOLDER]
int restore(int argc, char** argv, const vt::CommandLine& line)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const auto settings = commandDataFolder(line, err);
    if (!settings)
        return vt::kExitRefused;
    const QString backupPath = line.value(QStringLiteral("restore"));
    try {
        const vt::BackupSummary backup = vt::ReadBackup(backupPath);
        const vt::BackupSummary keptAside = vt::RestoreBackup(*settings, backupPath, vt::Clock::now());
        QTextStream(stdout) << QStringLiteral("กู้คืนข้อมูลสำรองเมื่อ %1 (เอกสาร %2 รายการ) แล้ว")
                                   .arg(vt::ThaiMomentText(backup.madeAt))
                                   .arg(backup.documents)
                            << Qt::endl
                            << QStringLiteral("ข้อมูลก่อนกู้คืนเก็บสำรองไว้ที่ %1").arg(keptAside.path) << Qt::endl;
        return vt::kExitDone;
    } catch (const vt::BackupError& error) {
        err << error.text() << Qt::endl;
        return exitCodeOf(error);
    }
}

// vanta-tiltra --read-id-card: for checking a reader at set-up; the card must be in already.
int readIdCard(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const vt::ThaiIdCard card = vt::ReadIdCardFromReader({0, {}, vt::IdCardPhoto::Skip});
        QTextStream(stdout) << QString::fromUtf8(QJsonDocument(card.toJson(vt::Clock::today())).toJson());
        return vt::kExitDone;
    } catch (const vt::IdCardError& error) {
        QTextStream(stderr) << error.text() << Qt::endl;
        return vt::kExitFailed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    vt::KeepFreedMemoryForReuse();
    vt::ReadLocalTimeZoneOnce();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const vt::CommandLine line = vt::CommandLine::parse(arguments);
    switch (line.command()) {
    case vt::CommandLine::Command::Help:
        QTextStream(stdout) << vt::CommandLineHelp();
        return vt::kExitDone;
    case vt::CommandLine::Command::Version:
        QTextStream(stdout) << vt::CommandLineVersion() << Qt::endl;
        return vt::kExitDone;
    case vt::CommandLine::Command::Refused:
        QTextStream(stderr) << line.refusal() << Qt::endl;
        return vt::kExitRefused;
    case vt::CommandLine::Command::InitDatabase:
        return initDatabase(argc, argv, line);
    case vt::CommandLine::Command::PrintPdf:
    case vt::CommandLine::Command::Print:
        return printDocument(argc, argv, line);
    case vt::CommandLine::Command::Report:
        return vt::RunReportCommand(argc, argv, line);
    case vt::CommandLine::Command::Backup:
        return backup(argc, argv, line);
    case vt::CommandLine::Command::Restore:
        return restore(argc, argv, line);
    case vt::CommandLine::Command::ReadIdCard:
        return readIdCard(argc, argv);
    case vt::CommandLine::Command::ETax:
        return vt::RunETaxCommand(argc, argv, line);
    case vt::CommandLine::Command::Windows:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vanta Tiltra 3.0"));
    vt::InstallETaxWindowCommand(vt::RunETaxFromWindow);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Loma"), QStringLiteral("Noto Sans Thai"),
                      QStringLiteral("Garuda")});
    QApplication::setFont(font);

    vt::ThaiQtTexts qtTexts;
    QCoreApplication::installTranslator(&qtTexts);
    vt::MessageDialogs messageDialogs;
    vt::setDialogs(&messageDialogs);

    // A copy with no data folder yet (the installed program's first start) asks for one.
    if (!QFile::exists(QDir(vt::AppPathFolder()).filePath(QLatin1String(vt::kAppPathFileName)))) {
        vt::TFirstStart firstStart(vt::AppPathFolder());
        if (firstStart.exec() != QDialog::Accepted)
            return vt::kExitDone;
    }

    vt::TMainWindow window;
    vt::WindowOutput windowOutput([&window](QWidget* preview) { window.addChildWindow(preview); },
                                  [&window](const QString& note) { window.statusBar()->showMessage(note, 15000); });
    vt::setOutput(&windowOutput);
    window.showMaximized();
    return app.exec();
}
