// Another copy of the program working on a data folder, for tests that need a second process.
//   share FOLDER         holds the folder's shared lock until its input closes
//   hold FOLDER          the same with an open connection to the database
//   save FOLDER COUNT [W] saves COUNT documents one after another, as a busy workstation would,
//                        numbered BKUP<W>nnnnnn (W is 1 unless given), and names each once committed
//   exclusive FOLDER     exits 0 when it could have the folder to itself, 3 when someone uses it
#include "data/connection.h"
#include "data/database_use_lock.h"
#include "data/sql.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    vt::ConnectionSettings settings = vt::ConnectionSettings::forDataFolder(args.at(2));
    settings.LockTimeoutMs = 20000;
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (mode == QLatin1String("exclusive")) {
        try {
            vt::ExclusiveDatabaseUse use(settings.DataFolder);
            return 0;
        } catch (const vt::DbError& error) {
            return error.kind() == vt::DbErrorKind::TableLocked ? 3 : 1;
        }
    }

    vt::DatabaseUseLock lock;
    if (const auto error = lock.switchFolder(settings.DataFolder)) {
        err << *error << Qt::endl;
        return 1;
    }
    auto waitForInputToClose = [&] {
        out << "ready" << Qt::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    };
    if (mode == QLatin1String("share"))
        return waitForInputToClose();
    vt::Connection connection(settings);
    try {
        vt::Sql(connection).add(QStringLiteral("select of_name from velmosys")).open();
        if (mode == QLatin1String("hold"))
            return waitForInputToClose();
        if (mode == QLatin1String("save") && (args.size() == 4 || args.size() == 5)) {
            const int count = args.at(3).toInt();
            const QString workstation = args.value(4, QStringLiteral("1"));
            for (int i = 1; i <= count; ++i) {
                const QString number =
                    QStringLiteral("BKUP%1%2").arg(workstation).arg(i, 6, 10, QLatin1Char('0'));
                vt::Transaction transaction(connection);
                vt::Sql::insert(connection, QStringLiteral("invoice"),
                                {{QStringLiteral("inv_no"), number},
                                 {QStringLiteral("cust_name"), QStringLiteral("ลูกค้าทดสอบการสำรอง")}});
                vt::Sql::insert(
                    connection, QStringLiteral("invoice1"),
                    {{QStringLiteral("inv_no"), number}, {QStringLiteral("pro_no"), QStringLiteral("P1")}});
                transaction.commit();
                out << number << Qt::endl;
                QThread::msleep(1); // a workstation, not a bulk load: others get their turn
            }
            return 0;
        }
    } catch (const vt::DbError& error) {
        err << "engine failure: " << error.engineText() << Qt::endl;
        return 1;
    }
    return 2;
}
