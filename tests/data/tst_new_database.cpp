#include "data/company_settings.h"
#include "data/connection.h"
#include "data/password_hash.h"
#include "data/schema.h"
#include "data/settings_tables.h"
#include "data/sql.h"
#include "registers/party_tax.h"
#include "support/test_database.h"

#include <QImage>
#include <QImageReader>

using namespace vt;
using namespace Qt::StringLiterals;

namespace {

// Runs statements on the database straight through the driver, as another program would, without
// the program's own first-opening work.
void runOutside(const vt::test::TestDatabase& db, const QStringList& statements)
{
    const QString name = u"outside"_s;
    {
        QSqlDatabase raw;
        if (db.engine() == Engine::SQLite) {
            raw = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            raw.setDatabaseName(db.settings().DatabaseFile);
        } else {
            const PostgresTarget target = *PostgresTargetFor(db.folder());
            raw = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
            raw.setHostName(target.host);
            raw.setPort(target.port);
            raw.setDatabaseName(target.database);
            raw.setUserName(target.user);
        }
        QVERIFY(raw.open());
        for (const QString& statement : statements) {
            QSqlQuery query(raw);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        raw.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestNewDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTableHasItsColumns_data() { test::addEngineRows(); }

    void everyTableHasItsColumns()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        QStringList names;
        for (const TableDef& table : SchemaTables())
            names.append(table.name);
        QCOMPARE(
            names,
            QStringLiteral(
                "velmosys rent_sys sevrsys kalder customer supply driver_man car_man sale nation country "
                "type "
                "project invoice invoice1 order0 order1 ordersv ordersv1 scale v_rent product maker service "
                "service1 pbill company_tax customer_tax supply_tax company_address customer_address v_book "
                "vehicle_transfer company_options tax_doc_status tax_note hp_contract hp_instal hp_rcpt hp_pay")
                .split(u' '));
        for (const TableDef& table : SchemaTables()) {
            QSqlRecord record = connection.database().record(table.name);
            QStringList expected;
            QStringList actual;
            for (const ColumnDef& column : table.columns)
                expected.append(column.name);
            for (int i = 0; i < record.count(); ++i)
                actual.append(record.fieldName(i).toLower());
            QCOMPARE(actual, expected);
        }
    }

    // A database made before an index was added to the schema gets it at the next start, once.
    void missingIndexesAreAdded_data() { test::addEngineRows(); }
    void missingIndexesAreAdded()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        const QStringList added = {QStringLiteral("invoice_date_key"), QStringLiteral("order0_date_key")};
        for (const QString& index : added)
            Sql::run(connection, QStringLiteral("drop index ") + index);
        Sql::insert(connection, QStringLiteral("invoice"),
                    {{QStringLiteral("inv_no"), QStringLiteral("IV001000001")},
                     {QStringLiteral("inv_date"), QStringLiteral("01/02/2567")}});

        QCOMPARE(AddMissingIndexes(connection), 2);
        const QString catalogue = connection.engine() == Engine::SQLite
                                      ? QStringLiteral("select name from sqlite_master where type = 'index'")
                                      : QStringLiteral("select indexname as name from pg_indexes");
        const Rows indexes = Sql(connection).add(catalogue).open();
        QStringList names;
        for (qsizetype row = 0; row < indexes.size(); ++row)
            names.append(indexes.text(row, QStringLiteral("name")));
        for (const QString& index : added)
            QVERIFY2(names.contains(index), qPrintable(names.join(QLatin1Char(' '))));
        QCOMPARE(AddMissingIndexes(connection), 0);
    }

    void startingRows_data() { test::addEngineRows(); }

    void startingRows()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions options;
        options.adminPassword = QStringLiteral("4826");
        VT_TEST_DATABASE(db, engine, options);
        Connection connection;

        const QString rowKey =
            ReadSettings(connection, SettingsTable::Velmosys).value(QStringLiteral("of_no")).toString();
        QVERIFY(!rowKey.isEmpty());
        for (SettingsTable table :
             {SettingsTable::Velmosys, SettingsTable::RentSys, SettingsTable::SevrSys}) {
            const QString name = SettingsTableName(table);
            QCOMPARE(Sql(connection).add(QStringLiteral("select of_no from ") + name).open().size(), 1);
            QCOMPARE(ReadSettings(connection, table).value(QStringLiteral("of_no")).toString(), rowKey);
        }
        const QSqlRecord rent = ReadSettings(connection, SettingsTable::RentSys);
        for (const char* prefix : {"prefix1", "prefix2", "prefix3", "prefix4", "prefix5"})
            QCOMPARE(rent.value(QLatin1String(prefix)).toString().size(), 4);
        const QSqlRecord company = ReadSettings(connection, SettingsTable::Velmosys);
        QCOMPARE(OptionValue(company, QStringLiteral("have_vat")), QStringLiteral("0"));
        QCOMPARE(OptionValue(company, QStringLiteral("view1")), QStringLiteral("0"));
        QCOMPARE(OptionValue(company, QStringLiteral("line6")), QStringLiteral("0")); // empty reads as "0"

        QCOMPARE(Sql(connection)
                     .add(u"select branch from company_tax where of_no = :k"_s)
                     .bind(u"k"_s, rowKey)
                     .open()
                     .text(0, u"branch"_s),
                 kHeadOfficeBranch);

        const Rows scale = Sql(connection).add(QStringLiteral("select * from scale")).open();
        QCOMPARE(scale.size(), 1);
        QVERIFY(scale.number(0, QStringLiteral("scale1")) < scale.number(0, QStringLiteral("scale5")));

        // The common kinds of a lot, ready for the first vehicle; the demo's vehicles use the same names.
        const Rows types =
            Sql(connection).add(u"select type_no, type_name from type order by type_no"_s).open();
        QStringList typeNames;
        for (qsizetype row = 0; row < types.size(); ++row)
            typeNames.append(types.text(row, u"type_name"_s));
        QCOMPARE(typeNames.mid(0, 4), (QStringList{u"รถเก๋ง"_s, u"รถกระบะ"_s, u"รถตู้"_s, u"รถจักรยานยนต์"_s}));
        QCOMPARE(types.text(0, u"type_no"_s), u"01"_s);

        const Rows users = Sql(connection).add(QStringLiteral("select * from kalder")).open();
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.text(0, QStringLiteral("usrname")), QStringLiteral("admin"));
        QCOMPARE(users.value(0, QStringLiteral("ac1")).toInt(), 1);
        const QString stored = users.text(0, QStringLiteral("passwd"));
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!stored.contains(QStringLiteral("4826")));
        QVERIFY(VerifyPassword(stored, QStringLiteral("4826")));
        QVERIFY(!VerifyPassword(stored, QStringLiteral("1234")));

        QVERIFY(QImageReader(db.folder() + QStringLiteral("picture/temp.jpg")).canRead());
        // The owner's logo to be: blank, so that nothing of ours prints on their tax invoices.
        const QImage logo(db.folder() + QStringLiteral("logo.bmp"));
        QVERIFY(!logo.isNull());
        bool blank = true;
        for (int y = 0; y < logo.height() && blank; ++y)
            for (int x = 0; x < logo.width() && blank; ++x)
                blank = logo.pixel(x, y) == QColor(Qt::white).rgb();
        QVERIFY(blank);
        QFile appPath(db.folder() + QStringLiteral("app_path.txt"));
        QVERIFY(appPath.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(appPath.readAll()), db.folder());
    }

    void demoData_data() { test::addEngineRows(); }

    void demoData()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, engine, options);
        Connection connection;
        for (const char* table : {"customer", "supply", "sale", "driver_man", "car_man", "nation", "country",
                                  "project", "order0", "order1", "invoice", "invoice1"})
            QVERIFY2(!Sql(connection)
                          .add(QStringLiteral("select * from ") + QLatin1String(table))
                          .open()
                          .isEmpty(),
                     table);
        // Every vehicle sold was bought first.
        const Rows sold = Sql(connection)
                              .add(QStringLiteral(" select s.pro_no from invoice1 s where not exists "))
                              .add(QStringLiteral(
                                  " (select 1 from order1 b where b.pro_no = s.pro_no and b.stk_post = 2) "))
                              .open();
        QVERIFY(sold.isEmpty());

        // VAT-registered since the flat-rate sales: those stay as they were, and a company buyer at a
        // branch and a private buyer each get a tax invoice.
        const CompanySettings company = ReadCompanySettings(connection);
        QCOMPARE(company.taxSystem, TaxSystem::ValueAdded);
        QVERIFY(IsValidTaxId(company.taxId));
        const Rows sales = Sql(connection)
                               .add(u"select inv_no, inv_type, cust_no, tax from invoice order by inv_no"_s)
                               .open();
        QStringList kinds;
        for (qsizetype row = 0; row < sales.size(); ++row)
            kinds.append(sales.text(row, u"inv_type"_s) + u':' + sales.text(row, u"cust_no"_s));
        QCOMPARE(kinds, (QStringList{u"1:00001"_s, u"1:00002"_s, u"1:00003"_s, u"2:00006"_s, u"2:00007"_s,
                                     u"2:00006"_s}));
        // The middle tax invoice cancelled, the others corrected by a credit and a debit note.
        QCOMPARE(Sql(connection)
                     .add(u"select doc_no from tax_doc_status where cancel_date <> ''"_s)
                     .open()
                     .text(0, u"doc_no"_s),
                 sales.text(4, u"inv_no"_s));
        const Rows notes =
            Sql(connection).add(u"select note_kind, inv_no from tax_note order by note_kind"_s).open();
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.text(0, u"note_kind"_s) + notes.text(0, u"inv_no"_s),
                 u"C"_s + sales.text(3, u"inv_no"_s));
        QCOMPARE(notes.text(1, u"note_kind"_s) + notes.text(1, u"inv_no"_s),
                 u"D"_s + sales.text(5, u"inv_no"_s));
        QVERIFY(sales.number(3, u"tax"_s) > 0);
        const TaxIdentity buyer = PartyTaxIdentity(connection, u"customer"_s, u"00006"_s);
        QVERIFY(IsValidTaxId(buyer.taxId));
        QVERIFY(!buyer.isHeadOffice());
        QVERIFY(PartyTaxIdentity(connection, u"customer"_s, u"00007"_s).isEmpty());
    }

    // A database made before the program kept tax identities gets their tables when it is first
    // opened, with everything else as it was; an empty database is left for its maker.
    void olderDatabaseGetsNewTables_data() { test::addEngineRows(); }

    void olderDatabaseGetsNewTables()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        runOutside(db, {u"drop table company_tax"_s, u"drop table customer_tax"_s, u"drop table supply_tax"_s,
                        u"insert into customer (cust_no, cust_name) values ('00001', 'คุณสมชาย ใจดี')"_s});
        Connection connection;
        for (const char* table : {"company_tax", "customer_tax", "supply_tax"})
            QVERIFY2(!connection.database().record(QLatin1String(table)).isEmpty(), table);
        QCOMPARE(Sql(connection).add(u"select cust_name from customer"_s).open().text(0, u"cust_name"_s),
                 u"คุณสมชาย ใจดี"_s);
        QCOMPARE(ReadCompanySettings(connection).branch, kHeadOfficeBranch);
        QVERIFY(PartyTaxIdentity(connection, u"customer"_s, u"00001"_s).isEmpty());
        QVERIFY(AddMissingTables(connection)); // nothing left to add

        if (engine == Engine::PostgreSQL) {
            test::EmptyServerDatabase empty;
            QVERIFY2(empty.error().isEmpty(), qPrintable(empty.error()));
            QTemporaryDir folder;
            WritePostgresTarget(NormalisedDataFolder(folder.path()), empty.target());
            Connection blank(ConnectionSettings::forDataFolder(NormalisedDataFolder(folder.path())));
            QVERIFY(!AddMissingTables(blank));
            QCOMPARE(empty.tableCount(), 0);
        } else {
            QTemporaryDir folder;
            QFile file(folder.filePath(u"dat_rent.abs"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            Connection blank(ConnectionSettings::forDataFolder(NormalisedDataFolder(folder.path())));
            QVERIFY(!AddMissingTables(blank));
            QVERIFY(Sql(blank).add(u"select name from sqlite_master"_s).open().isEmpty());
        }
    }

    void refusesToOverwrite()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        QFile file(db.settings().DatabaseFile);
        const qint64 size = file.size();
        const auto error = CreateNewDatabase(db.folder(), {});
        QVERIFY(error);
        QVERIFY(error->contains(QStringLiteral("จะไม่เขียนทับ")));
        QCOMPARE(file.size(), size);
    }

    void refusesServerDatabaseWithTables()
    {
        VT_TEST_DATABASE(db, Engine::PostgreSQL);
        NewDatabaseOptions options;
        options.postgres = PostgresTargetFor(db.folder());
        QTemporaryDir other;
        const auto error = CreateNewDatabase(other.path(), options);
        QVERIFY(error);
        QVERIFY(!QFile::exists(other.path() + QStringLiteral("/postgres.ini")));
    }
};

QTEST_GUILESS_MAIN(TestNewDatabase)
#include "tst_new_database.moc"
