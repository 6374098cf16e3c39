#include "data/clock.h"
#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/numbering.h"
#include "data/sql.h"
#include "rent_fixture.h"
#include "rental/rent_records.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kOut(QDate(2007, 3, 1), QTime(10, 0));
const QDate kToday(2007, 3, 1);

RentSetup setup()
{
    return {u"RENT"_s, u"RETN"_s, u"FINE"_s, u"0"_s, u"0"_s};
}

int rows(Connection& c)
{
    return int(Sql(c).add(u"select count(*) as n from v_rent"_s).open().number(0, u"n"_s));
}

RentSaveResult rent(Connection& c, const QString& code, const QDateTime& out = kOut)
{
    return SaveRental(c, setup(), TypedRental(code, out), kToday);
}

ReturnEntry returnAt(int id, const QDateTime& when, bool late, double units, double amount)
{
    ReturnEntry entry;
    entry.autoId = id;
    entry.returned = when;
    entry.mileReturn = u"121000"_s;
    entry.fuelReturn = 50;
    entry.fineUnits = units;
    entry.fineAmount = amount;
    entry.memo = u"คืนรถเรียบร้อย"_s;
    entry.lateFlag = late;
    return entry;
}

} // namespace

class TestRentRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::fix(QDateTime(kToday, QTime(9, 0))); }
    void cleanup() { Clock::release(); }

    void availability_data()
    {
        addEngineColumn();
        QTest::addColumn<double>("bought");
        QTest::addColumn<double>("sold");
        QTest::addColumn<int>("rentals"); // 0 none, 1 out, 2 out and back
        QTest::addColumn<double>("rentable");
        QTest::addColumn<int>("check");
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            const auto row = [&](const char* name) {
                return &QTest::newRow(QByteArray(QByteArray(tag) + ' ' + name).constData());
            };
            *row("bought, never rented") << engine << 1.0 << 0.0 << 0 << 1.0 << int(RentCheck::Rentable);
            *row("bought and out on rent") << engine << 1.0 << 0.0 << 1 << 0.0 << int(RentCheck::OutOnRent);
            *row("bought and sold") << engine << 1.0 << 1.0 << 0 << 0.0 << int(RentCheck::NotEnough);
            *row("never bought in") << engine << 0.0 << 0.0 << 0 << 0.0 << int(RentCheck::NotEnough);
            *row("rented and back") << engine << 1.0 << 0.0 << 2 << 1.0 << int(RentCheck::Rentable);
        }
    }

    void availability()
    {
        QFETCH(Engine, engine);
        QFETCH(double, bought);
        QFETCH(double, sold);
        QFETCH(int, rentals);
        QFETCH(double, rentable);
        QFETCH(int, check);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        dialogs.answerInput(u"000001"_s);
        Connection c;
        AddRentalVehicle(c, {u"V1"_s, {}, bought, sold});
        if (rentals > 0) {
            const RentSaveResult out = rent(c, u"V1"_s);
            QCOMPARE(out.outcome, RentSaveOutcome::Saved);
            if (rentals == 2)
                QVERIFY(SaveReturn(c, setup(), returnAt(out.autoId, kOut.addDays(1), false, 0, 0)).saved);
        }
        QCOMPARE(RentableQuantity(c, u"V1"_s), rentable);
        QCOMPARE(int(CheckRentable(c, u"V1"_s)), check);
        // The vehicle lookup tells the same before the clerk chooses.
        const Rows every = RentalVehicleList(c, VehicleListing::Every);
        QCOMPARE(every.value(0, u"rent_state"_s).toInt(), check);
        QCOMPARE(RentalVehicleList(c, VehicleListing::Rentable).size(), check == 0 ? 1 : 0);
    }

    // A new rental takes its vehicle's particulars and goes out; the vehicle is then refused.
    void newRentalGoesOut_data() { addEngineRows(); }
    void newRentalGoesOut()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        AddRentalVehicle(c, {u"V1"_s, u"Honda Jazz"_s});
        RentRow typed = TypedRental(u"V1"_s, kOut, 3);
        typed.vehicleName = u"typed by hand"_s;
        typed.agent = u"Sunny Tours"_s;
        typed.discountPercent = 5; // carried as held, not used by the figures
        const RentSaveResult saved = SaveRental(c, setup(), typed, kToday);
        QCOMPARE(saved.outcome, RentSaveOutcome::Saved);
        QCOMPARE(saved.rentalNumber, u"RENT1000001"_s);

        const RentRow row = *ReadRental(c, saved.autoId);
        QCOMPARE(row.rentalNumber, u"RENT1000001"_s);
        QCOMPARE(row.vehicleName, u"Honda Jazz"_s);
        QCOMPARE(row.vehicleType, u"รถเก๋ง"_s);
        QCOMPARE(row.status, u"1"_s);
        QCOMPARE(row.stockPost, 1.0);
        QCOMPARE(row.stockReturn, 0.0);
        QCOMPARE(row.fuelReturn, 0.0);
        QCOMPARE(row.fineRate, 500.0);
        QCOMPARE(row.taxRate, 7.0);
        QCOMPARE(row.charge, 4500.0);
        QCOMPARE(row.grandTotal, 9500.0);
        QCOMPARE(row.discountPercent, 5.0);
        QCOMPARE(row.agent, u"Sunny Tours"_s);
        QCOMPARE(row.borrowed, kOut);
        QCOMPARE(row.due, QDateTime(QDate(2007, 3, 3), QTime(0, 0)));
        QVERIFY(!row.returned.isValid());
        QCOMPARE(row.documentDate, kToday);
        QCOMPARE(row.media, u"5"_s);

        QCOMPARE(rent(c, u"V1"_s).outcome, RentSaveOutcome::OutOnRent);
        QCOMPARE(rows(c), 1);
    }

    void refusedSaveWritesNothing_data()
    {
        addEngineColumn();
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("firstNumber");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            const auto row = [&](const char* name) {
                return &QTest::newRow(QByteArray(QByteArray(tag) + ' ' + name).constData());
            };
            *row("vehicle missing") << engine << u"NOPE"_s << u"000001"_s
                                    << int(RentSaveOutcome::VehicleNotFound) << u"ไม่พบรหัสนี้... "_s;
            *row("vehicle sold") << engine << u"SOLD"_s << u"000001"_s << int(RentSaveOutcome::NotEnough)
                                 << u"สินค้ามีจำนวนไม่พอ ... : SOLD"_s;
            *row("first number refused")
                << engine << u"V1"_s << u"12ab"_s << int(RentSaveOutcome::NumberRefused) << QString();
        }
    }

    void refusedSaveWritesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, code);
        QFETCH(QString, firstNumber);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(firstNumber);
        Connection c;
        AddRentalVehicle(c, {u"V1"_s});
        AddRentalVehicle(c, {u"SOLD"_s, {}, 1, 1});
        const RentSaveResult result = rent(c, code);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(RentSaveMessage(result.outcome, code), message);
        QCOMPARE(rows(c), 0);
    }

    // Late by a day and a half, then returned again on time: numbers stay, the status follows.
    void returnLateThenAgain_data() { addEngineRows(); }
    void returnLateThenAgain()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.answerInput(u"000001"_s);
        Connection c;
        AddRentalVehicle(c, {u"V1"_s});
        const int id = rent(c, u"V1"_s).autoId;

        const QDateTime late = kOut.addDays(3).addSecs(12 * 3600);
        const FineResult fine = FineComputation(kOut, late, 2, 500);
        QCOMPARE(fine.units, 2.0);
        QCOMPARE(fine.amount, 1000.0);
        ReturnSaveResult back = SaveReturn(c, setup(), returnAt(id, late, true, fine.units, 800));
        QVERIFY(back.saved);
        QCOMPARE(back.returnNumber, u"RETN1000001"_s);
        QCOMPARE(back.fineNumber, u"FINE1000001"_s);
        QCOMPARE(back.status, RentStatus::Late);
        RentRow row = *ReadRental(c, id);
        QCOMPARE(row.status, u"3"_s);
        QCOMPARE(row.stockPost, 0.0);
        QCOMPARE(row.stockReturn, 2.0);
        QCOMPARE(row.fineUnits, 2.0);
        QCOMPARE(row.fineAmount, 800.0);
        QCOMPARE(row.returned, late);
        QCOMPARE(row.fuelReturn, 50.0);
        QCOMPARE(row.memo, u"คืนรถเรียบร้อย"_s);
        QCOMPARE(CheckRentable(c, u"V1"_s), RentCheck::Rentable);

        back = SaveReturn(c, setup(), returnAt(id, kOut.addDays(1), false, 2, 800));
        QCOMPARE(back.returnNumber, u"RETN1000001"_s);
        QCOMPARE(back.fineNumber, u"FINE1000001"_s);
        row = *ReadRental(c, id);
        QCOMPARE(row.status, u"2"_s);
        QCOMPARE(row.fineAmount, 800.0);
        QCOMPARE(dialogs.unanswered(), 0);
    }

    // Editing the particulars of a returned rental leaves it returned and its vehicle in the lot.
    void editKeepsWhatTheReturnRecorded_data() { addEngineRows(); }
    void editKeepsWhatTheReturnRecorded()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.answerInput(u"000001"_s);
        Connection c;
        AddRentalVehicle(c, {u"V1"_s});
        const int id = rent(c, u"V1"_s).autoId;
        QVERIFY(SaveReturn(c, setup(), returnAt(id, kOut.addDays(4), true, 2, 1000)).saved);
        const RentRow stored = *ReadRental(c, id);

        RentRow edited = stored;
        edited.renterName = u"John A. Smith"_s;
        edited.returnNumber.clear(); // whatever the window shows, the return stays as stored
        edited.status = u"1"_s;
        edited.stockPost = 1;
        const RentSaveResult saved = SaveRental(c, setup(), edited, kToday.addDays(5));
        QCOMPARE(saved.outcome, RentSaveOutcome::Saved);
        const RentRow row = *ReadRental(c, id);
        QCOMPARE(row.renterName, u"John A. Smith"_s);
        QCOMPARE(row.status, u"3"_s);
        QCOMPARE(row.stockPost, 0.0);
        QCOMPARE(row.stockReturn, 2.0);
        QCOMPARE(row.returnNumber, stored.returnNumber);
        QCOMPARE(row.fineNumber, stored.fineNumber);
        QCOMPARE(row.fineAmount, 1000.0);
        QCOMPARE(row.fuelReturn, 50.0);
        QCOMPARE(row.returned, stored.returned);
        QCOMPARE(row.due, QDateTime(kToday.addDays(7), QTime(0, 0))); // recomputed from the day of the edit
        QCOMPARE(CheckRentable(c, u"V1"_s), RentCheck::Rentable);
    }

    // An out rental moved to another vehicle: that vehicle is checked like a new rental's.
    void editToAnotherVehicle_data() { addEngineRows(); }
    void editToAnotherVehicle()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        for (const QString& code : {u"V1"_s, u"V2"_s, u"V3"_s})
            AddRentalVehicle(c, {code});
        const int first = rent(c, u"V1"_s).autoId;
        QCOMPARE(rent(c, u"V2"_s).outcome, RentSaveOutcome::Saved);

        RentRow edited = *ReadRental(c, first);
        edited.vehicleCode = u"V2"_s;
        QCOMPARE(SaveRental(c, setup(), edited, kToday).outcome, RentSaveOutcome::OutOnRent);
        QCOMPARE(ReadRental(c, first)->vehicleCode, u"V1"_s);
        edited.vehicleCode = u"V3"_s;
        QCOMPARE(SaveRental(c, setup(), edited, kToday).outcome, RentSaveOutcome::Saved);
        QCOMPARE(ReadRental(c, first)->vehicleName, u"Toyota V3"_s);
        QCOMPARE(CheckRentable(c, u"V1"_s), RentCheck::Rentable);
        QCOMPARE(CheckRentable(c, u"V3"_s), RentCheck::OutOnRent);
        // The same vehicle again is no new claim on it.
        QCOMPARE(SaveRental(c, setup(), *ReadRental(c, first), kToday).outcome, RentSaveOutcome::Saved);
    }

    void deleteAndGone_data() { addEngineRows(); }
    void deleteAndGone()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        AddRentalVehicle(c, {u"V1"_s});
        const RentSaveResult rented = rent(c, u"V1"_s);
        const int id = rented.autoId;
        QCOMPARE(RentalIds(c, u"RENT"_s), QList<int>{id});
        QVERIFY(RentalIds(c, u"RENX"_s).isEmpty());
        DeleteRental(c, id);
        QCOMPARE(rows(c), 0);
        QCOMPARE(CheckRentable(c, u"V1"_s), RentCheck::Rentable);
        RentRow gone = TypedRental(u"V1"_s, kOut);
        gone.autoId = id;
        gone.rentalNumber = rented.rentalNumber;
        try {
            SaveRental(c, setup(), gone, kToday);
            QFAIL("a rental deleted meanwhile was saved");
        } catch (const DbError& error) {
            QCOMPARE(error.kind(), DbErrorKind::DeletedByOtherUser);
            QCOMPARE(error.engineText(), lock_texts::kDeletedByOther + u" : "_s + rented.rentalNumber);
        }
        QCOMPARE(rows(c), 0);
    }

    // --demo leaves a rental out, one returned on time and one returned late with its fine.
    void demoRentals_data() { addEngineRows(); }
    void demoRentals()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions demo;
        demo.demo = true;
        VT_TEST_DATABASE(db, engine, demo);
        Connection c;
        const QList<int> ids = RentalIds(c, u"RENT"_s);
        QCOMPARE(ids.size(), 3);
        QStringList statuses;
        for (int id : ids)
            statuses.append(ReadRental(c, id)->status);
        QCOMPARE(statuses, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        // The window walks the list a step at a time.
        QCOMPARE(RentalStep(c, u"RENT"_s, RentStep::First), ids.at(0));
        QCOMPARE(RentalStep(c, u"RENT"_s, RentStep::Next, ids.at(0)), ids.at(1));
        QCOMPARE(RentalStep(c, u"RENT"_s, RentStep::Prior, ids.at(2)), ids.at(1));
        QCOMPARE(RentalStep(c, u"RENT"_s, RentStep::Prior, ids.at(0)), std::nullopt);
        QCOMPARE(RentalStep(c, u"RENT"_s, RentStep::Last), ids.at(2));
        QCOMPARE(RentalStep(c, u"RENX"_s, RentStep::Last), std::nullopt);
        QVERIFY(IsListedRental(c, u"RENT"_s, ids.at(1)));
        QVERIFY(!IsListedRental(c, u"RENX"_s, ids.at(1)));
        const RentRow out = *ReadRental(c, ids.at(0));
        QCOMPARE(out.rentalNumber, u"RENT2000001"_s);
        QCOMPARE(CheckRentable(c, out.vehicleCode), RentCheck::OutOnRent);
        const RentRow late = *ReadRental(c, ids.at(2));
        QCOMPARE(late.fineUnits, 2.0);
        QCOMPARE(late.fineAmount, 2 * late.fineRate);
        QVERIFY(!late.fineNumber.isEmpty());
        QVERIFY(ReadRental(c, ids.at(1))->fineNumber.isEmpty());
        QVERIFY(!ReadRental(c, ids.at(1))->returnNumber.isEmpty());
    }

    void seriesFollowTheTaxSystem()
    {
        RentSetup vat = setup();
        vat.haveVat = u"1"_s;
        QCOMPARE(vat.series(RentNumber::Rental).head, u"RENT2"_s);
        QCOMPARE(vat.series(RentNumber::Return).column, u"r_bill"_s);
        QCOMPARE(setup().series(RentNumber::Fine).head, u"FINE1"_s);
    }
};

QTEST_GUILESS_MAIN(TestRentRecords)
#include "tst_rent_records.moc"
