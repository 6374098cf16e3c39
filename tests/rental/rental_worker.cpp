// Another workstation renting vehicles through the rental core.
//   rental_worker FOLDER COUNT
// Says "ready" once connected, waits until its input closes (so that several start at one
// moment), then tries to rent the vehicles R01 … R<COUNT> in turn, saying for each
// "rented CODE" or "refused CODE: MESSAGE", and at the end "answer: done".
#include "data/connection.h"
#include "rental/rent_records.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QTextStream>
#include <iostream>
#include <string>

using namespace vt;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2)
        return 2;
    QTextStream out(stdout);
    ConnectionSettings settings = ConnectionSettings::forDataFolder(args.at(0));
    settings.LockTimeoutMs = 20000;
    test::ScriptedDialogs dialogs; // a new series starts at its default first number
    Connection connection(settings);
    try {
        const RentSetup setup = ReadRentSetup(connection);
        out << "ready" << Qt::endl;
        std::string input;
        while (std::getline(std::cin, input)) {
        }
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 1; i <= args.at(1).toInt(); ++i) {
            const QString code = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
            RentRow typed;
            typed.vehicleCode = code;
            typed.renterName = QStringLiteral("ผู้เช่า %1").arg(QCoreApplication::applicationPid());
            typed.documentDate = now.date();
            typed.borrowed = now;
            typed.price = 1000;
            const RentSaveResult saved = SaveRental(connection, setup, typed, now.date());
            if (saved.outcome == RentSaveOutcome::Saved)
                out << "rented " << code << Qt::endl;
            else
                out << "refused " << code << ": " << RentSaveMessage(saved.outcome) << Qt::endl;
        }
        out << "answer: done" << Qt::endl;
    } catch (const DbError& error) {
        out << "answer: failed: " << error.engineText() << Qt::endl;
    }
    return 0;
}
