// Two workstations renting the same vehicles at the same moment: real processes on one database.
#include "data/connection.h"
#include "data/sql.h"
#include "rent_fixture.h"
#include "rental/rent_texts.h"
#include "support/test_database.h"
#include "support/workstation.h"

#include <QRegularExpression>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

// Seeded vehicle count, also passed to each worker as its argument; the expected results follow
// from it: 20 codes rented once each and 20 refusals.
constexpr int kVehicles = 20;

} // namespace

class TestRentIntegrity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The test runs once per row added by addEngineRows, which supplies the engine column fetched
    // below.
    void sameVehiclesAtOnce_data() { addEngineRows(); }

    // Each vehicle goes out exactly once; every other try is refused with the message; nothing
    // else is written.
    void sameVehiclesAtOnce()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        // Codes are zero-padded to two digits, so i = 3 gives R03 and i = 20 gives R20.
        for (int i = 1; i <= kVehicles; ++i)
            AddRentalVehicle(c, {u"R%1"_s.arg(i, 2, 10, QLatin1Char('0'))});

        Workstation first(u"rental_worker"_s, db.folder(), {QString::number(kVehicles)});
        Workstation second(u"rental_worker"_s, db.folder(), {QString::number(kVehicles)});
        // Both workers must report ready before either is released, so that their rentals overlap;
        // on failure the worker's output is printed.
        QVERIFY2(first.waitFor(u"ready"_s), qPrintable(first.output()));
        QVERIFY2(second.waitFor(u"ready"_s), qPrintable(second.output()));
        first.release();
        second.release();
        QCOMPARE(first.answer(), u"done"_s);
        QCOMPARE(second.answer(), u"done"_s);

        static const QRegularExpression rented(u"^rented (\\S+)$"_s, QRegularExpression::MultilineOption);
        static const QRegularExpression refused(u"^refused (\\S+): (.*)$"_s,
                                                QRegularExpression::MultilineOption);
        // Counts how often each code was reported rented across both outputs; a vehicle rented by
        // both workers would show a count of 2.
        QMap<QString, int> taken;
        int refusals = 0;
        for (Workstation* workstation : {&first, &second}) {
            for (auto match = rented.globalMatch(workstation->output()); match.hasNext();)
                ++taken[match.next().captured(1)];
            for (auto match = refused.globalMatch(workstation->output()); match.hasNext();) {
                const auto refusal = match.next();
                QCOMPARE(refusal.captured(2), rent_texts::kOutOnRent);
                ++refusals;
            }
        }
        // 20 distinct codes, each taken once, plus 20 refusals accounts for every attempt from
        // both workers.
        QCOMPARE(taken.size(), kVehicles);
        for (auto it = taken.cbegin(); it != taken.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QCOMPARE(refusals, kVehicles);

        // Groups rows with f_end '1' and stk_post 1 by vehicle, so each code should yield exactly
        // one row with n equal to 1.
        const Rows rows =
            Sql(c)
                .add(u"select v_code, count(*) as n, count(distinct v_bill) as numbers from v_rent "_s)
                .add(u"where f_end = '1' and stk_post = 1 group by v_code"_s)
                .open();
        QCOMPARE(rows.size(), kVehicles);
        for (qsizetype row = 0; row < rows.size(); ++row)
            QCOMPARE(rows.number(row, u"n"_s), 1.0);
        // Unfiltered totals over v_rent, so any extra row or reused v_bill fails here.
        QCOMPARE(Sql(c).add(u"select count(*) as n from v_rent"_s).open().number(0, u"n"_s),
                 double(kVehicles));
        QCOMPARE(Sql(c).add(u"select count(distinct v_bill) as n from v_rent"_s).open().number(0, u"n"_s),
                 double(kVehicles));
        // Each rented vehicle must be left with no rentable quantity.
        for (int i = 1; i <= kVehicles; ++i)
            QCOMPARE(RentableQuantity(c, u"R%1"_s.arg(i, 2, 10, QLatin1Char('0'))), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestRentIntegrity)
#include "tst_rent_integrity.moc"
