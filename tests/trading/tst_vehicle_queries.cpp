/*
 * Tests the vehicle stock quantities, lookups and expiry statuses, once for each engine row that
 * test::addEngineRows supplies. The helpers insert rows straight into project, the order1/invoice1
 * line tables and v_rent. The quantity test then reads QuantityOnHand and AvailableQuantity for
 * each code. The expiry tests use one fixed day and check the status value, its two status texts,
 * and that a malformed date raises exactly one message.
 */
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "trading/vehicle_queries.h"

using namespace vt;

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// The opening quantity goes into pro_total, which counts as on hand before any line.
void addVehicle(Connection& c, const QString& code, double opening = 0)
{
    Sql::insert(c, QStringLiteral("project"),
                Values{{QStringLiteral("pro_no"), code},
                       {QStringLiteral("pro_name"), QString(QStringLiteral("Toyota ") + code)},
                       {QStringLiteral("pro_total"), opening}});
}

// stk_post decides how a line moves stock. As the expectations below show, 2 adds the quantity, 1
// takes it away and 0 moves nothing.
void addLine(Connection& c, const QString& table, const QString& code, double quantity, double stockPost)
{
    Sql::insert(c, table,
                Values{{QStringLiteral("inv_no"), QStringLiteral("X")},
                       {QStringLiteral("pro_no"), code},
                       {QStringLiteral("pro_qty"), quantity},
                       {QStringLiteral("stk_post"), stockPost}});
}

// Every rental is for one vehicle. A stk_post of 1 lowers only the available quantity, and 0 marks
// a rental that has been returned.
void addRental(Connection& c, const QString& code, double stockPost)
{
    Sql::insert(c, QStringLiteral("v_rent"),
                Values{{QStringLiteral("v_code"), code},
                       {QStringLiteral("qty"), 1.0},
                       {QStringLiteral("stk_post"), stockPost}});
}

} // namespace

class TestVehicleQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quantities_data() { test::addEngineRows(); }

    void quantities()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        // Only "OPENING" starts with an opening quantity, of 3.
        for (const char* code : {"NONE", "SOLD", "RENTED", "OPENING", "BACK"})
            addVehicle(c, QString::fromLatin1(code), QByteArray(code) == "OPENING" ? 3 : 0);

        addLine(c, QStringLiteral("order1"), QStringLiteral("SOLD"), 1, 2);
        addLine(c, QStringLiteral("invoice1"), QStringLiteral("SOLD"), 1, 1);
        addLine(c, QStringLiteral("order1"), QStringLiteral("RENTED"), 1, 2);
        addRental(c, QStringLiteral("RENTED"), 1);
        addLine(c, QStringLiteral("order1"), QStringLiteral("BACK"), 2, 2);
        addRental(c, QStringLiteral("BACK"), 0); // returned rentals no longer count
        addLine(c, QStringLiteral("invoice1"), QStringLiteral("OPENING"), 1, 1);
        // Free-text lines (empty code, no stock posting) never count toward any vehicle.
        addLine(c, QStringLiteral("invoice1"), QString(), 5, 0);
        addLine(c, QStringLiteral("order1"), QStringLiteral("NONE"), 4, 0);

        // Traced: SOLD has +1 then -1, giving 0. RENTED has +1 on hand, and its open rental leaves
        // 0 available. OPENING has 3 - 1 = 2. BACK has 2, and its returned rental takes nothing
        // off.
        const QList<std::tuple<const char*, double, double>> expected{{"NONE", 0, 0},   {"SOLD", 0, 0},
                                                                      {"RENTED", 1, 0}, {"OPENING", 2, 2},
                                                                      {"BACK", 2, 2},   {"MISSING", 0, 0}};
        // "MISSING" was never added, so both queries must give 0 for it rather than fail.
        for (const auto& [code, onHand, available] : expected) {
            QCOMPARE(QuantityOnHand(c, QString::fromLatin1(code)), onHand);
            QCOMPARE(AvailableQuantity(c, QString::fromLatin1(code)), available);
        }
    }

    void finding_data() { test::addEngineRows(); }

    void finding()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addVehicle(c, QStringLiteral("กข-2"));
        addVehicle(c, QStringLiteral("กข-1"));
        QCOMPARE(FindVehicle(c, QStringLiteral("กข-1"))->value(QStringLiteral("pro_name")).toString(),
                 QStringLiteral("Toyota กข-1"));
        QVERIFY(!FindVehicle(c, QStringLiteral("กข-3")));
        // Both names begin with "Toyota ". The match expected is กข-1 even though it was added
        // second, so the lookup does not simply return the first row inserted.
        QCOMPARE(
            FindVehicleByNamePrefix(c, QStringLiteral("Toy"))->value(QStringLiteral("pro_no")).toString(),
            QStringLiteral("กข-1"));
        // The lowercase prefix finds nothing, so the name match is case-sensitive.
        QVERIFY(!FindVehicleByNamePrefix(c, QStringLiteral("toy")));
        // With only two vehicles, row 1 being กข-2 puts กข-1 first, the reverse of the order they
        // were inserted in.
        QCOMPARE(VehicleList(c).text(1, QStringLiteral("pro_no")), QStringLiteral("กข-2"));
    }

    void expiry_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QString>("insurance");
        // This must be the same day that expiry() passes to ExpiryStatusOn.
        const QDate today(2026, 12, 13);
        // An expiry on the day itself still counts as valid, while yesterday is already expired;
        // unlike SurveyedStatus in the reports test, there is no day of grace.
        QTest::newRow("today") << ThaiDateText(today) << int(ExpiryStatus::Valid) << "ทะเบียนปกติ"
                               << "มีประกันภัย";
        QTest::newRow("yesterday") << ThaiDateText(today.addDays(-1)) << int(ExpiryStatus::Expired)
                                   << "ทะเบียนขาด"
                                   << "ไม่มีประกันภัย";
        QTest::newRow("next year") << ThaiDateText(today.addYears(1)) << int(ExpiryStatus::Valid)
                                   << "ทะเบียนปกติ"
                                   << "มีประกันภัย";
        QTest::newRow("empty") << "" << int(ExpiryStatus::NotStated) << "ไม่ระบุทะเบียน"
                               << "ไม่ระบุประกันภัย";
        // The text left in an empty date field's input mask counts as not stated, the same as an
        // empty string.
        QTest::newRow("blank mask") << "  /  /    " << int(ExpiryStatus::NotStated) << "ไม่ระบุทะเบียน"
                                    << "ไม่ระบุประกันภัย";
    }

    void expiry()
    {
        QFETCH(QString, expiry);
        QFETCH(int, status);
        const ExpiryStatus actual = ExpiryStatusOn(expiry, QDate(2026, 12, 13));
        QCOMPARE(int(actual), status);
        QTEST(RegistrationStatusText(actual), "registration");
        QTEST(InsuranceStatusText(actual), "insurance");
    }

    void malformedExpiryIsReportedAndExpired()
    {
        // The dialogs object collects the messages raised while it lives, so they can be counted.
        test::ScriptedDialogs dialogs;
        // 31 February names no day. Such a date is reported once and the vehicle is treated as
        // expired, not as not stated.
        QCOMPARE(ExpiryStatusOn(QStringLiteral("31/02/2569"), QDate(2026, 12, 13)), ExpiryStatus::Expired);
        QCOMPARE(dialogs.messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestVehicleQueries)
#include "tst_vehicle_queries.moc"
