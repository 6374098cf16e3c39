#include "app/main_window.h"
#include "app/message_dialogs.h"
#include "data/console_dialogs.h"
#include "data/new_database.h"

#include <QApplication>
#include <QCommandLineParser>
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
    const QCommandLineOption password(QStringLiteral("admin-password"),
                                      QStringLiteral("รหัสผ่านของผู้ดูแลระบบ admin (ค่าโดยปริยาย 1234)"),
                                      QStringLiteral("PASSWORD"), QStringLiteral("1234"));
    const QCommandLineOption pgHost(QStringLiteral("postgres-host"), QStringLiteral("PostgreSQL host"),
                                    QStringLiteral("HOST"));
    const QCommandLineOption pgPort(QStringLiteral("postgres-port"), QStringLiteral("PostgreSQL port"),
                                    QStringLiteral("PORT"), QStringLiteral("5432"));
    const QCommandLineOption pgDatabase(QStringLiteral("postgres-database"), QStringLiteral("PostgreSQL database"),
                                        QStringLiteral("NAME"));
    const QCommandLineOption pgUser(QStringLiteral("postgres-user"), QStringLiteral("PostgreSQL user"),
                                    QStringLiteral("USER"));
    parser.addOptions({folder, demo, password, pgHost, pgPort, pgDatabase, pgUser});
    parser.process(app);

    vt::NewDatabaseOptions options;
    options.demo = parser.isSet(demo);
    options.adminPassword = qEnvironmentVariable("VT_ADMIN_PASSWORD", parser.value(password));
    if (parser.isSet(pgDatabase)) {
        vt::PostgresTarget target;
        target.host = parser.isSet(pgHost) ? parser.value(pgHost) : QStringLiteral("localhost");
        target.port = parser.value(pgPort).toInt();
        target.database = parser.value(pgDatabase);
        target.user = parser.value(pgUser);
        options.postgres = target;
    }
    vt::ConsoleDialogs consoleDialogs;
    vt::setDialogs(&consoleDialogs);
    QTextStream err(stderr);
    if (const auto error = vt::CreateNewDatabase(parser.value(folder), options)) {
        err << *error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << QStringLiteral("สร้างฐานข้อมูลแล้วที่ %1").arg(vt::normalisedDataFolder(parser.value(folder)))
                        << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--init-database") == 0)
            return initDatabase(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vanta Tiltra 3.0"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Loma"), QStringLiteral("Noto Sans Thai"),
                      QStringLiteral("Garuda")});
    QApplication::setFont(font);

    vt::MessageDialogs messageDialogs;
    vt::setDialogs(&messageDialogs);

    vt::TMainWindow window;
    window.showMaximized();
    return app.exec();
}
