// Bookings: the overlap rule, renting out from a booking, lapsing, and workstations racing.
#include "data/clock.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "rent_fixture.h"
#include "rental/bookings.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/workstation.h"

#include <QtTest>
#include <memory>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0));
// The booking every case is measured against: 12/03 10:00 to 14/03 10:00.
const QDateTime kHeldBegin(QDate(2026, 3, 12), QTime(10, 0));
const QDateTime kHeldEnd = kHeldBegin.addDays(2);

Booking typed(const QString& code, const QDateTime& begin, const QDateTime& end)
{
    Booking b;
    b.vehicleCode = code;
    b.renterName = u"สมชาย ใจดี"_s;
    b.phone = u"081-234-5678"_s;
    b.begin = begin;
    b.end = end;
    b.deposit = 1000;
    return b;
}

struct OverlapCase
{
    const char* name;
    enum
    {
        HeldBooking,
        CancelledBooking,
        RentalOut
    } existing;
    QDateTime begin;
    QDateTime end;
    BookingOutcome expected;
};

} // namespace

class TestBookings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::fix(kNow); }
    void cleanup() { Clock::release(); }

    void overlapRule_data() { addEngineRows(); }

    // Each case on a vehicle of its own holding one booking, cancelled booking or rental.
    void overlapRule()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        const QList<OverlapCase> cases = {
            {"touching its end", OverlapCase::HeldBooking, kHeldEnd, kHeldEnd.addDays(1),
             BookingOutcome::Saved},
            {"touching its start", OverlapCase::HeldBooking, kHeldBegin.addDays(-1), kHeldBegin,
             BookingOutcome::Saved},
            {"one minute into it", OverlapCase::HeldBooking, kHeldEnd.addSecs(-60), kHeldEnd.addDays(1),
             BookingOutcome::Clash},
            {"inside it", OverlapCase::HeldBooking, kHeldBegin.addSecs(3600), kHeldEnd.addSecs(-3600),
             BookingOutcome::Clash},
            {"around it", OverlapCase::HeldBooking, kHeldBegin.addDays(-1), kHeldEnd.addDays(1),
             BookingOutcome::Clash},
            {"the same start", OverlapCase::HeldBooking, kHeldBegin, kHeldBegin.addSecs(3600),
             BookingOutcome::Clash},
            {"a cancelled booking", OverlapCase::CancelledBooking, kHeldBegin, kHeldEnd,
             BookingOutcome::Saved},
            // The rental went out now for two days: due back on 12/03 at 08:00.
            {"a rental out", OverlapCase::RentalOut, kNow.addDays(1), kNow.addDays(3), BookingOutcome::Clash},
            {"after a rental's due time", OverlapCase::RentalOut, kNow.addDays(2), kNow.addDays(3),
             BookingOutcome::Saved},
            {"an end before its start", OverlapCase::HeldBooking, kHeldEnd.addDays(3), kHeldEnd.addDays(2),
             BookingOutcome::BadPeriod},
        };
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const OverlapCase& rule = cases.at(i);
            const QString code = u"B%1"_s.arg(i, 2, 10, QLatin1Char('0'));
            AddRentalVehicle(c, {code});
            if (rule.existing == OverlapCase::RentalOut) {
                QCOMPARE(SaveRental(c, ReadRentSetup(c), TypedRental(code, kNow), kNow.date()).outcome,
                         RentSaveOutcome::Saved);
            } else {
                const BookingResult first = SaveBooking(c, typed(code, kHeldBegin, kHeldEnd), kNow);
                QCOMPARE(first.outcome, BookingOutcome::Saved);
                if (rule.existing == OverlapCase::CancelledBooking)
                    QVERIFY(CancelBooking(c, first.autoId));
            }
            const BookingResult second = SaveBooking(c, typed(code, rule.begin, rule.end), kNow);
            QVERIFY2(second.outcome == rule.expected, rule.name);
            if (rule.expected == BookingOutcome::Clash)
                QVERIFY2(BookingMessage(second).startsWith(booking_texts::kClash), rule.name);
        }
        QCOMPARE(HasBookingExclusion(c), engine == Engine::PostgreSQL);
    }

    void rentalAndBooking_data() { addEngineRows(); }

    // A rental that would run into someone's booking is refused; the booking's own renter takes the
    // car out and the booking is marked. Moving and lapsing follow the same rule.
    void rentalAndBooking()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        AddRentalVehicle(c, {u"R1"_s});
        AddRentalVehicle(c, {u"R2"_s});
        const BookingResult booked = SaveBooking(c, typed(u"R1"_s, kNow.addDays(1), kNow.addDays(3)), kNow);
        QCOMPARE(booked.outcome, BookingOutcome::Saved);
        QCOMPARE(booked.number, u"BOOK1000001"_s);

        // Two days from now runs into tomorrow's booking.
        const RentSaveResult refused =
            SaveRental(c, ReadRentSetup(c), TypedRental(u"R1"_s, kNow), kNow.date());
        QCOMPARE(refused.outcome, RentSaveOutcome::Booked);
        QVERIFY(RentSaveMessage(refused.outcome, u"R1"_s).startsWith(booking_texts::kClash));

        // Moving the booking to the other car frees the first; the other car's rental then clashes.
        Booking moved = *ReadBooking(c, booked.autoId);
        moved.vehicleCode = u"R2"_s;
        QCOMPARE(SaveBooking(c, moved, kNow).outcome, BookingOutcome::Saved);
        QCOMPARE(SaveRental(c, ReadRentSetup(c), TypedRental(u"R1"_s, kNow), kNow.date()).outcome,
                 RentSaveOutcome::Saved);
        QCOMPARE(SaveBooking(c, typed(u"R1"_s, kNow.addDays(1), kNow.addDays(2)), kNow).outcome,
                 BookingOutcome::Clash);

        const QDateTime pickUp = kNow.addDays(1);
        const RentSaveResult fromBooking = SaveRental(c, ReadRentSetup(c), TypedRental(u"R2"_s, pickUp),
                                                      pickUp.date(), std::nullopt, booked.autoId);
        QCOMPARE(fromBooking.outcome, RentSaveOutcome::Saved);
        const Booking taken = *ReadBooking(c, booked.autoId);
        QCOMPARE(taken.state, BookingState::RentedOut);
        QCOMPARE(taken.rentalNumber, fromBooking.rentalNumber);
        QVERIFY(!CancelBooking(c, booked.autoId));
        QCOMPARE(SaveBooking(c, taken, kNow).outcome, BookingOutcome::NotHeld);

        // Nobody comes for a booking of the day after: it lapses once that day is over.
        const BookingResult later = SaveBooking(c, typed(u"R2"_s, kNow.addDays(5), kNow.addDays(6)), kNow);
        QCOMPARE(LapseBookings(c, kNow.addDays(5).addSecs(3600)), 0);
        QCOMPARE(LapseBookings(c, QDateTime(kNow.date().addDays(6), QTime(0, 0))), 1);
        QCOMPARE(ReadBooking(c, later.autoId)->state, BookingState::Lapsed);
    }

    // The server refuses an overlapping held booking even from a write that never looked.
    void serverRefusesOverlap()
    {
        VT_TEST_DATABASE(db, Engine::PostgreSQL);
        Connection c;
        const auto insert = [&](const QString& number) {
            Sql::insert(c, u"v_book"_s,
                        {{u"b_bill"_s, number},
                         {u"v_code"_s, u"X1"_s},
                         {u"d_begin"_s, StoredRentTime(kHeldBegin)},
                         {u"d_end"_s, StoredRentTime(kHeldEnd)},
                         {u"b_state"_s, u"0"_s}});
        };
        insert(u"BOOK1000001"_s);
        try {
            insert(u"BOOK1000002"_s);
            QFAIL("an overlapping booking was stored");
        } catch (const DbError& error) {
            QCOMPARE(error.kind(), DbErrorKind::ConstraintViolated);
        }
    }

    void fourWorkstationsAtOnce_data() { addEngineRows(); }

    // Four workstations book one car for periods that all overlap: one wins, three are told why.
    void fourWorkstationsAtOnce()
    {
        Clock::release();
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        AddRentalVehicle(c, {u"R1"_s});
        c.close();
        std::vector<std::unique_ptr<Workstation>> stations;
        for (int i = 0; i < 4; ++i)
            stations.push_back(std::make_unique<Workstation>(u"booking_worker"_s, db.folder(),
                                                             QStringList{u"R1"_s, QString::number(i)}));
        for (auto& station : stations)
            QVERIFY2(station->waitFor(u"ready"_s), qPrintable(station->output()));
        for (auto& station : stations)
            station->release();
        int booked = 0;
        for (auto& station : stations) {
            const QString answer = station->answer();
            if (answer.startsWith(u"booked BOOK1"_s))
                ++booked;
            else
                QVERIFY2(answer.startsWith(u"refused: "_s + booking_texts::kClash), qPrintable(answer));
        }
        QCOMPARE(booked, 1);
        QCOMPARE(Sql(c).add(u"select count(*) as n from v_book"_s).open().number(0, u"n"_s), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestBookings)
#include "tst_bookings.moc"
