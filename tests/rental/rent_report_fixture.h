#pragma once

// A small lot for the rental reports: rentals out, back on time and back late, some just inside
// and some just outside March 2567.
#include "rent_fixture.h"
#include "support/scripted_dialogs.h"

#include <QtTest>

namespace vt::test {

inline RentSetup ReportRentSetup()
{
    return {QStringLiteral("RENT"), QStringLiteral("RETN"), QStringLiteral("FINE"), QStringLiteral("0"),
            QStringLiteral("0")};
}

struct Planned
{
    const char* vehicle;
    const char* renter;
    QDateTime out;
    double days;
    QDateTime back; // invalid: still out
    double fine;    // recorded at a late return
    const char* country = "England";
};

// In the order they are saved, so each vehicle is back before it goes out again.
inline const QList<Planned>& ReportRentalPlan()
{
    static const QList<Planned> rentals{
        // The first second of 2567, and of no March period.
        {"V1", "Anna", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1,
         QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 0},
        // The last second before March.
        {"V1", "Anna", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), 1,
         QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 0},
        // March's first second: on time.
        {"V1", "Anna", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 2,
         QDateTime(QDate(2024, 3, 2), QTime(10, 0)), 0},
        // March's last second: late, fined 1,000.
        {"V2", "Bob", QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), 3,
         QDateTime(QDate(2024, 4, 5), QTime(9, 0)), 1000},
        // Out in the middle of March.
        {"V3", "Carl", QDateTime(QDate(2024, 3, 15), QTime(9, 30)), 2, QDateTime(), 0},
        // April's first second, out.
        {"V2", "Dora", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), 1, QDateTime(), 0, "Japan"},
    };
    return rentals;
}

// Fails the calling test when a rental is refused.
inline void AddReportRentals(Connection& c)
{
    // The first rental, return and fine numbers.
    ScriptedDialogs dialogs;
    for (int series = 0; series < 3; ++series)
        dialogs.answerInput(QStringLiteral("000001"));
    for (const char* code : {"V1", "V2", "V3"})
        AddRentalVehicle(c, RentalVehicle(QString::fromLatin1(code)));
    for (const Planned& planned : ReportRentalPlan()) {
        RentRow row = TypedRental(QString::fromLatin1(planned.vehicle), planned.out, planned.days);
        row.renterName = QString::fromLatin1(planned.renter);
        row.country = QString::fromLatin1(planned.country);
        const RentSaveResult saved = SaveRental(c, ReportRentSetup(), row, planned.out.date());
        QVERIFY(saved.outcome == RentSaveOutcome::Saved);
        if (!planned.back.isValid())
            continue;
        ReturnEntry entry;
        entry.autoId = saved.autoId;
        entry.returned = planned.back;
        entry.fineUnits = planned.fine > 0 ? 2 : 0;
        entry.fineAmount = planned.fine;
        entry.lateFlag = planned.fine > 0;
        QVERIFY(SaveReturn(c, ReportRentSetup(), entry).saved);
    }
}

} // namespace vt::test
