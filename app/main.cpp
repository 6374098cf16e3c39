#include "app/main_window.h"
#include "app/message_dialogs.h"
#include "app/report_command.h"
#include "billing/bill_documents.h"
#include "billing/sales_printing.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/console_dialogs.h"
#include "data/new_database.h"
#include "data/output_file.h"
#include "data/sql.h"
#include "rental/rent_printing.h"
#include "report/render.h"
#include "report/window_output.h"
#include "service/repair_sheet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// vanta-tiltra --init-database FOLDER [--demo] [--admin-password P] [--postgres-… ]
int initDatabase(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vanta Tiltra 3.0 — สร้างฐานข้อมูลใหม่"));
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("init-database"), QStringLiteral("โฟลเดอร์ข้อมูลที่จะสร้าง"),
                                    QStringLiteral("FOLDER"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("ใส่ข้อมูลตัวอย่าง"));
    const QCommandLineOption password(
        QStringLiteral("admin-password"),
        QStringLiteral("รหัสผ่านของผู้ดูแลระบบ admin (ค่าโดยปริยาย VT_ADMIN_PASSWORD หรือ 1234)"),
        QStringLiteral("PASSWORD"));
    const QCommandLineOption pgHost(QStringLiteral("postgres-host"), QStringLiteral("PostgreSQL host"),
                                    QStringLiteral("HOST"));
    const QCommandLineOption pgPort(QStringLiteral("postgres-port"), QStringLiteral("PostgreSQL port"),
                                    QStringLiteral("PORT"), QStringLiteral("5432"));
    const QCommandLineOption pgDatabase(QStringLiteral("postgres-database"),
                                        QStringLiteral("PostgreSQL database"), QStringLiteral("NAME"));
    const QCommandLineOption pgUser(QStringLiteral("postgres-user"), QStringLiteral("PostgreSQL user"),
                                    QStringLiteral("USER"));
    parser.addOptions({folder, demo, password, pgHost, pgPort, pgDatabase, pgUser});
    parser.process(app);
    QTextStream err(stderr);
    // A command that cannot mean what it says is refused before anything is written.
    const auto refuse = [&err](const QString& message) {
        err << message << Qt::endl;
        return 2;
    };
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("ไม่รู้จัก %1").arg(parser.positionalArguments().join(u' ')));
    if (parser.value(folder).trimmed().isEmpty())
        return refuse(vt::new_database_texts::kNoFolder);

    vt::NewDatabaseOptions options;
    options.demo = parser.isSet(demo);
    // The flag on the command line wins over the environment, which wins over the default.
    if (parser.isSet(password))
        options.adminPassword = parser.value(password);
    else if (qEnvironmentVariableIsSet("VT_ADMIN_PASSWORD"))
        options.adminPassword = qEnvironmentVariable("VT_ADMIN_PASSWORD");
    if (options.adminPassword.isEmpty())
        return refuse(vt::new_database_texts::kEmptyPassword);

    if (parser.isSet(pgDatabase)) {
        vt::PostgresTarget target;
        target.host = parser.isSet(pgHost) ? parser.value(pgHost) : QStringLiteral("localhost");
        bool portIsNumber = false;
        target.port = parser.value(pgPort).toInt(&portIsNumber);
        target.database = parser.value(pgDatabase);
        target.user = parser.value(pgUser);
        if (target.database.trimmed().isEmpty())
            return refuse(QStringLiteral("ไม่ได้ระบุชื่อฐานข้อมูลบนเครื่องแม่ข่าย (--postgres-database)"));
        if (target.host.trimmed().isEmpty())
            return refuse(QStringLiteral("ไม่ได้ระบุชื่อเครื่องแม่ข่าย (--postgres-host)"));
        if (!portIsNumber || target.port <= 0 || target.port > 65535)
            return refuse(QStringLiteral("หมายเลขพอร์ต %1 ไม่ถูกต้อง").arg(parser.value(pgPort)));
        options.postgres = target;
    } else if (parser.isSet(pgHost) || parser.isSet(pgPort) || parser.isSet(pgUser)) {
        return refuse(QStringLiteral("ระบุเครื่องแม่ข่าย PostgreSQL แต่ไม่ได้ระบุชื่อฐานข้อมูล (--postgres-database) "
                                     "จะไม่สร้างฐานข้อมูล SQLite แทน"));
    }
    vt::ConsoleDialogs consoleDialogs;
    vt::setDialogs(&consoleDialogs);
    if (const auto error = vt::CreateNewDatabase(parser.value(folder), options)) {
        err << *error << Qt::endl;
        return 1;
    }
    QTextStream(stdout)
        << QStringLiteral("สร้างฐานข้อมูลแล้วที่ %1").arg(vt::NormalisedDataFolder(parser.value(folder)))
        << Qt::endl;
    return 0;
}

// vanta-tiltra --print-pdf NUMBER OUT.pdf [--copy 1|2] [--layout TPrnDO8 …] [--data-folder FOLDER]
// NUMBER is a sale's number, a bill's ("0-42-04-1-00000" or its 11 stored characters), a rental's,
// return's or fine's, or a repair job's (its repair sheet); for a bill --copy 1 prints the billing
// note, 2 the receipt. A rental form (TPrnRent1 …) as --layout says which of the three rental
// numbers NUMBER is.
int printPdf(int argc, char** argv)
{
    // Fonts need the GUI library, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vanta Tiltra 3.0 — พิมพ์ใบสำคัญขายเป็น PDF"));
    parser.addHelpOption();
    const QCommandLineOption print(QStringLiteral("print-pdf"),
                                   QStringLiteral("เลขที่ใบสำคัญขาย เลขที่ใบวางบิล หรือเลขที่ใบเช่า ใบคืน ใบปรับ"),
                                   QStringLiteral("NUMBER"));
    const QCommandLineOption copy(QStringLiteral("copy"),
                                  QStringLiteral("1 ใบส่งของ/ใบกำกับภาษี หรือใบวางบิล, 2 ใบเสร็จรับเงิน"),
                                  QStringLiteral("KIND"), QStringLiteral("1"));
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        QStringLiteral("TPrnDO8, TPrnDO9, TPrnDO9s, TPrnDO2, TPrnDO1, TPrnRent1, TPrnRent3, TPrnRent2, "
                       "TPrnReturn_novat, TPrnRent4, TPrnFine1, TPrnFine3"),
        QStringLiteral("NAME"));
    const QCommandLineOption folder(QStringLiteral("data-folder"),
                                    QStringLiteral("โฟลเดอร์ข้อมูล (ค่าโดยปริยายจาก app_path.txt)"),
                                    QStringLiteral("FOLDER"));
    parser.addOptions({print, copy, layout, folder});
    parser.addPositionalArgument(QStringLiteral("OUT.pdf"), QStringLiteral("แฟ้ม PDF ที่จะเขียน"));
    parser.process(app);
    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    vt::ConsoleDialogs consoleDialogs;
    vt::setDialogs(&consoleDialogs);
    if (parser.isSet(folder)) {
        vt::connectionSettings() =
            vt::ConnectionSettings::forDataFolder(vt::NormalisedDataFolder(parser.value(folder)));
    } else if (const auto error = vt::LoadConnectionSettings(QDir::currentPath())) {
        err << *error << Qt::endl;
        return 1;
    }
    const QString pdf = parser.positionalArguments().first();
    if (const auto refusal = vt::RefuseDataFolderFile(pdf, vt::connectionSettings().DataFolder)) {
        err << *refusal << Qt::endl;
        return 2;
    }
    std::optional<vt::SalesLayout> chosen;
    std::optional<vt::RentLayout> rentChosen;
    if (parser.isSet(layout)) {
        for (auto candidate : {vt::SalesLayout::DO8, vt::SalesLayout::DO9, vt::SalesLayout::DO9s,
                               vt::SalesLayout::DO2, vt::SalesLayout::DO1})
            if (vt::SalesLayoutName(candidate) == parser.value(layout))
                chosen = candidate;
        rentChosen = vt::RentLayoutNamed(parser.value(layout));
        if (!chosen && !rentChosen) {
            err << QStringLiteral("ไม่รู้จักแบบฟอร์ม %1").arg(parser.value(layout)) << Qt::endl;
            return 2;
        }
    }
    try {
        vt::Connection connection;
        const bool receipt = parser.value(copy) == QLatin1String("2");
        // A sale's number first; a number that names no sale may name a bill, a rental, then a repair job.
        std::optional<vt::LaidOutDocument> document;
        if (!rentChosen)
            document = vt::LayOutSaleForPdf(connection, parser.value(print), receipt ? 2 : 1, chosen);
        if (!document && !chosen && !rentChosen)
            document = vt::LayOutBillForPdf(connection, parser.value(print),
                                            receipt ? vt::BillCopy::Receipt : vt::BillCopy::BillingNote);
        if (!document && !chosen)
            document = vt::LayOutRentForPdf(connection, parser.value(print), rentChosen);
        if (!document && !chosen && !rentChosen)
            document = vt::LayOutRepairSheetForPdf(connection, parser.value(print));
        if (!document) {
            err << QStringLiteral("ไม่พบใบสำคัญเลขที่ %1").arg(parser.value(print)) << Qt::endl;
            return 1;
        }
        if (const auto error = vt::WritePdf(*document, pdf)) {
            err << *error << Qt::endl;
            return 1;
        }
    } catch (const vt::DbError& error) {
        err << error.engineText() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    vt::KeepFreedMemoryForReuse();
    vt::ReadLocalTimeZoneOnce();
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--init-database") == 0)
            return initDatabase(argc, argv);
        if (qstrcmp(argv[i], "--print-pdf") == 0)
            return printPdf(argc, argv);
        if (qstrcmp(argv[i], "--report") == 0)
            return vt::RunReportCommand(argc, argv);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vanta Tiltra 3.0"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Loma"), QStringLiteral("Noto Sans Thai"),
                      QStringLiteral("Garuda")});
    QApplication::setFont(font);

    vt::MessageDialogs messageDialogs;
    vt::setDialogs(&messageDialogs);

    vt::TMainWindow window;
    vt::WindowOutput windowOutput([&window](QWidget* preview) { window.addChildWindow(preview); });
    vt::setOutput(&windowOutput);
    window.showMaximized();
    return app.exec();
}
