/*
 * Tests the party record functions against the supply table on both engines. SaveParty inserts
 * when given no previous code and otherwise updates the row under the code it is given. The find,
 * name-prefix search, code-taken and list functions then read back what it wrote. The test also
 * checks three failures: saving under a missing code throws DbError and leaves the stored tax
 * identity alone, a tax row that is refused undoes the new party, and a table name other than the
 * two party tables is rejected.
 */
#include "data/connection.h"
#include "data/sql.h"
#include "registers/party_tax.h"
#include "support/test_database.h"
#include "trading/party_records.h"

using namespace vt;

class TestPartyRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addEditFind_data() { test::addEngineRows(); }

    void addEditFind()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        const QString table = QStringLiteral("supply");
        PartyFields party{QStringLiteral("S0001"),
                          QStringLiteral("บริษัท รถดี จำกัด"),
                          QStringLiteral("1 ถนนสุขุมวิท"),
                          QString(),
                          QStringLiteral("ชลบุรี"),
                          QStringLiteral("20000"),
                          QStringLiteral("038-111111"),
                          QString(),
                          QStringLiteral("30 ว."),
                          QStringLiteral("A"),
                          {QStringLiteral("0105564083210"), QStringLiteral("00003")}};
        // std::nullopt as the previous code makes this an insert.
        SaveParty(c, table, party, std::nullopt);
        QCOMPARE(PartyTaxIdentity(c, table, QStringLiteral("S0001")), party.tax);
        QVERIFY(PartyCodeTaken(c, table, QStringLiteral("S0001")));
        // Whether a code is taken is decided per table; the same code is still free among
        // customers.
        QVERIFY(!PartyCodeTaken(c, QStringLiteral("customer"), QStringLiteral("S0001")));

        party.name = QStringLiteral("บริษัท รถดีมาก จำกัด");
        party.creditTerm = QStringLiteral("สด");
        // Passing the existing code makes this an update of that row.
        SaveParty(c, table, party, QStringLiteral("S0001"));
        const auto found = FindParty(c, table, QStringLiteral("S0001"));
        QVERIFY(found);
        QCOMPARE(found->value(QStringLiteral("cust_name")).toString(), party.name);
        QCOMPARE(found->value(QStringLiteral("cust_cre")).toString(), QStringLiteral("สด"));
        // cust_disc is never set through PartyFields and reads back as 0.0.
        QCOMPARE(found->value(QStringLiteral("cust_disc")).toDouble(), 0.0);
        QCOMPARE(found->value(QStringLiteral("cust_add4")).toString(), QStringLiteral("ชลบุรี"));
        QCOMPARE(FindPartyByNamePrefix(c, table, QStringLiteral("บริษัท รถ"))
                     ->value(QStringLiteral("cust_no"))
                     .toString(),
                 QStringLiteral("S0001"));
        // A prefix that matches no name gives an empty result.
        QVERIFY(!FindPartyByNamePrefix(c, table, QStringLiteral("ห้าง")));
        QCOMPARE(PartyList(c, table).size(), 1);

        // A party edited away by another workstation is not silently recreated.
        const TaxIdentity saved = party.tax;
        party.tax = {};
        // S0009 has no row, so the update is refused and S0001's tax identity must be unchanged.
        QVERIFY_THROWS_EXCEPTION(DbError, SaveParty(c, table, party, QStringLiteral("S0009")));
        QCOMPARE(PartyTaxIdentity(c, table, QStringLiteral("S0001")), saved);

        // The party and its tax identity are written together or not at all: a tax row the table
        // refuses takes the new party with it.
        party.code = QStringLiteral("S0002");
        // The same tax number as S0001, with a different branch string.
        party.tax = {QStringLiteral("0105564083210"), QStringLiteral("000001")};
        QVERIFY_THROWS_EXCEPTION(DbError, SaveParty(c, table, party, std::nullopt));
        QVERIFY(!PartyCodeTaken(c, table, QStringLiteral("S0002")));
        // Only the two party tables ever reach a statement.
        QVERIFY_THROWS_EXCEPTION(DbError, FindParty(c, QStringLiteral("kalder"), QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(TestPartyRecords)
#include "tst_party_records.moc"
