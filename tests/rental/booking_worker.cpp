// Another workstation booking a vehicle through the booking core.
//   booking_worker FOLDER VEHICLE OFFSET_HOURS
// Says "ready" once connected, waits until its input closes (so that several start at one moment),
// then books the vehicle for two days from tomorrow 09:00 plus OFFSET_HOURS, and says
// "answer: booked NUMBER" or "answer: refused: MESSAGE".
#include "data/connection.h"
#include "rental/bookings.h"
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
    if (args.size() != 3)
        return 2;
    QTextStream out(stdout);
    ConnectionSettings settings = ConnectionSettings::forDataFolder(args.at(0));
    settings.LockTimeoutMs = 20000;
    test::ScriptedDialogs dialogs; // a new series starts at its default first number
    Connection connection(settings);
    try {
        ReadBooking(connection, 0); // connected before the start
        out << "ready" << Qt::endl;
        std::string input;
        while (std::getline(std::cin, input)) {
        }
        const QDateTime now = QDateTime::currentDateTime();
        Booking typed;
        typed.vehicleCode = args.at(1);
        typed.renterName = QStringLiteral("ผู้จอง %1").arg(QCoreApplication::applicationPid());
        typed.begin = QDateTime(now.date().addDays(1), QTime(9, 0)).addSecs(args.at(2).toInt() * 3600);
        typed.end = typed.begin.addDays(2);
        const BookingResult result = SaveBooking(connection, typed, now);
        if (result.outcome == BookingOutcome::Saved)
            out << "answer: booked " << result.number << Qt::endl;
        else
            out << "answer: refused: " << BookingMessage(result) << Qt::endl;
    } catch (const DbError& error) {
        out << "answer: failed: " << error.engineText() << Qt::endl;
    }
    return 0;
}
