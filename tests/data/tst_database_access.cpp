#include "data/backup.h"
#include "data/connection.h"
#include "data/database_failure.h"
#include "data/database_maintenance.h"
#include "data/postgres_reader.h"
#include "data/sql.h"
#include "data/sqlite_journal.h"
#include "data/table_statements.h"
#include "support/test_database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace vt;

namespace {

void insertCustomer(Connection& connection, const QString& code)
{
    Sql::insert(connection, QStringLiteral("customer"),
                {{QStringLiteral("cust_no"), code},
                 {QStringLiteral("cust_name"), QString(QStringLiteral("ลูกค้า ") + code)}});
}

int count(Connection& connection, const QString& table)
{
    return int(Sql(connection)
                   .add(QStringLiteral("select count(*) as n from ") + table)
                   .open()
                   .number(0, QStringLiteral("n")));
}

DbError failureOf(const std::function<void()>& command)
{
    try {
        command();
    } catch (const DbError& error) {
        return error;
    }
    return DbError(DbErrorKind::Other, QStringLiteral("no failure"));
}

void writeAppPath(const QString& folder, const QByteArray& content)
{
    QFile file(folder + QStringLiteral("/app_path.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Stands in for statfs: the test says which file system type every path is on.
std::optional<qint64> assumedFileSystemType;
std::optional<qint64> assumedType(const QString&)
{
    return assumedFileSystemType;
}

QString journalMode(Connection& connection)
{
    return Sql(connection)
        .add(QStringLiteral("PRAGMA journal_mode"))
        .open()
        .text(0, QStringLiteral("journal_mode"));
}

} // namespace

class TestDatabaseAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeAgainstAnotherWritersTransactionReportsLocked_data() { test::addEngineRows(); }

    void writeAgainstAnotherWritersTransactionReportsLocked()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection holder;
        Connection other;
        Transaction transaction(holder);
        Sql(holder)
            .add(QStringLiteral("update velmosys set of_name = :name"))
            .bind(QStringLiteral("name"), QStringLiteral("A"))
            .exec();

        QElapsedTimer timer;
        timer.start();
        const DbError error = failureOf([&] {
            Sql(other)
                .add(QStringLiteral("update velmosys set of_name = :name"))
                .bind(QStringLiteral("name"), QStringLiteral("B"))
                .exec();
        });
        QVERIFY2(error.isLock(), qPrintable(error.engineText()));
        QVERIFY(timer.elapsed() < 10000);

        // Once the holder lets go, the other workstation writes normally.
        transaction.commit();
        QCOMPARE(Sql(other)
                     .add(QStringLiteral("update velmosys set of_name = :name"))
                     .bind(QStringLiteral("name"), QStringLiteral("B"))
                     .exec(),
                 1);
    }

    // A file on a local disk gets the write-ahead log, so readers never wait for a writer; where other
    // machines may reach it (or the type cannot be told) it keeps the rollback journal, and so does the
    // machine holding the folder once a copy has used it over the network.
    void journalFollowsTheFileSystem_data()
    {
        QTest::addColumn<std::optional<qint64>>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("marked");
        QTest::newRow("ext4") << std::optional<qint64>(0xEF53) << QStringLiteral("wal") << false;
        QTest::newRow("tmpfs") << std::optional<qint64>(0x01021994) << QStringLiteral("wal") << false;
        QTest::newRow("nfs") << std::optional<qint64>(0x6969) << QStringLiteral("delete") << true;
        QTest::newRow("cifs") << std::optional<qint64>(0xFF534D42) << QStringLiteral("delete") << true;
        QTest::newRow("smb2") << std::optional<qint64>(0xFE534D42) << QStringLiteral("delete") << true;
        QTest::newRow("fuse") << std::optional<qint64>(0x65735546) << QStringLiteral("delete") << true;
        QTest::newRow("unknown") << std::optional<qint64>() << QStringLiteral("delete") << true;
    }

    void journalFollowsTheFileSystem()
    {
        QFETCH(std::optional<qint64>, type);
        QFETCH(QString, mode);
        QFETCH(bool, marked);
        VT_TEST_DATABASE(db, Engine::SQLite);
        assumedFileSystemType = type;
        SetFileSystemTypeLookup(assumedType);
        const auto restore = qScopeGuard([] { SetFileSystemTypeLookup(nullptr); });
        const QString marker = db.folder() + QLatin1String(kNetworkUseMarkerFileName);
        {
            Connection connection;
            QCOMPARE(journalMode(connection), mode);
            QCOMPARE(JournalModeText(db.settings()),
                     mode == u"wal" ? journal_texts::kWriteAheadLog : journal_texts::kRollback);
            QCOMPARE(QFileInfo::exists(marker), marked);
        }
        // Back on the machine holding the folder, a marked folder keeps the rollback journal.
        SetFileSystemTypeLookup(nullptr);
        Connection local;
        QCOMPARE(journalMode(local), marked ? QStringLiteral("delete") : QStringLiteral("wal"));
    }

    // A copy over the network never works on a file the folder's own machine holds in write-ahead
    // mode; that machine keeps the rollback journal from its next opening.
    void networkCopyRefusesAFileHeldInWriteAheadMode()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        Connection host;
        QCOMPARE(journalMode(host), QStringLiteral("wal"));
        assumedFileSystemType = 0xFF534D42;
        SetFileSystemTypeLookup(assumedType);
        const auto restore = qScopeGuard([] { SetFileSystemTypeLookup(nullptr); });
        Connection remote;
        const DbError refused = failureOf([&] { remote.database(); });
        QCOMPARE(refused.engineText(), journal_texts::kHeldInWriteAheadLog.arg(db.settings().DatabaseFile));
        QVERIFY(!remote.isOpen());

        host.close();
        QCOMPARE(journalMode(remote), QStringLiteral("delete"));
        SetFileSystemTypeLookup(nullptr);
        QCOMPARE(journalMode(host), QStringLiteral("delete"));
    }

    // A backup taken while another connection still has writes in the write-ahead log holds them.
    void backupOfAWriteAheadDatabaseIsComplete()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        Connection writer;
        QCOMPARE(journalMode(writer), QStringLiteral("wal"));
        insertCustomer(writer, QStringLiteral("00001"));
        QVERIFY(QFileInfo(db.settings().DatabaseFile + QStringLiteral("-wal")).size() > 0);
        QTemporaryDir target;
        const BackupSummary made = MakeBackup(db.settings(), target.path(), QDateTime::currentDateTime());
        ConnectionSettings copySettings;
        copySettings.DatabaseFile = made.path + QStringLiteral("/dat_rent.abs");
        Connection backup(copySettings);
        QCOMPARE(count(backup, QStringLiteral("customer")), 1);
    }

    // One reader beside three workstations saving one after another: every read is answered and
    // none sees the database locked. On a local disk and on the server no save gives up; with the
    // rollback journal a save may still give up after the lock wait, but only whole.
    void readerBesideBusyWritersIsNeverLockedOut_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("shared");
        QTest::newRow("sqlite") << Engine::SQLite << false;
        QTest::newRow("sqlite on a shared folder") << Engine::SQLite << true;
        QTest::newRow("postgresql") << Engine::PostgreSQL << false;
    }

    void readerBesideBusyWritersIsNeverLockedOut()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, shared);
        VT_TEST_DATABASE(db, engine);
        assumedFileSystemType = 0x6969;
        SetFileSystemTypeLookup(shared ? assumedType : nullptr);
        const auto restore = qScopeGuard([] { SetFileSystemTypeLookup(nullptr); });
        const ConnectionSettings settings = db.settings();
        if (shared)
            QCOMPARE(journalMode(*std::make_unique<Connection>(settings)), QStringLiteral("delete"));
        constexpr int kWriters = 3;
        constexpr int kSaves = 60;
        std::atomic<int> writersLeft = kWriters;
        std::atomic<int> reads = 0;
        std::atomic<int> saved = 0;
        QStringList failures;
        std::mutex failuresMutex;
        const auto failed = [&](const DbError& error) {
            const std::lock_guard lock(failuresMutex);
            failures.append(error.engineText());
        };
        std::vector<std::thread> threads;
        for (int writer = 0; writer < kWriters; ++writer)
            threads.emplace_back([&, writer] {
                Connection connection(settings);
                for (int save = 0; save < kSaves; ++save) {
                    try {
                        Transaction transaction(connection);
                        insertCustomer(connection,
                                       QStringLiteral("%1%2").arg(writer).arg(save, 4, 10, QLatin1Char('0')));
                        transaction.commit();
                        ++saved;
                    } catch (const DbError& error) {
                        if (!shared || !error.isLock())
                            failed(error);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                --writersLeft;
            });
        threads.emplace_back([&] {
            try {
                Connection connection(settings);
                while (writersLeft > 0) {
                    count(connection, QStringLiteral("customer"));
                    ++reads;
                }
            } catch (const DbError& error) {
                failed(error);
            }
        });
        for (std::thread& thread : threads)
            thread.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY(reads > 0);
        Connection check(settings);
        QCOMPARE(count(check, QStringLiteral("customer")), saved.load());
        if (!shared)
            QCOMPARE(saved.load(), kWriters * kSaves);
    }

    void constraintsAreClassified_data() { test::addEngineRows(); }

    void constraintsAreClassified()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        insertCustomer(connection, QStringLiteral("00001"));

        const DbError duplicate = failureOf([&] { insertCustomer(connection, QStringLiteral("00001")); });
        QCOMPARE(duplicate.kind(), DbErrorKind::ConstraintViolated);
        QVERIFY(duplicate.isUniqueViolation());

        // Login names are unique whatever their letter case.
        const DbError login = failureOf([&] {
            Sql::insert(connection, QStringLiteral("kalder"),
                        {{QStringLiteral("usrname"), QStringLiteral("ADMIN")}});
        });
        QVERIFY(login.isUniqueViolation());

        // Widths count characters: five Thai letters fit a code of five, six do not.
        insertCustomer(connection, QStringLiteral("กขคงจ"));
        const DbError tooWide = failureOf([&] { insertCustomer(connection, QStringLiteral("กขคงจฉ")); });
        QCOMPARE(tooWide.kind(), DbErrorKind::ConstraintViolated);
        QVERIFY(!tooWide.isUniqueViolation());

        // Empty document numbers of a rental may repeat; filled ones may not.
        for (int i = 0; i < 2; ++i)
            Sql::insert(connection, QStringLiteral("v_rent"),
                        {{QStringLiteral("v_bill"),
                          QString(QStringLiteral("RENT1%1").arg(i, 6, 10, QLatin1Char('0')))},
                         {QStringLiteral("r_bill"), QString()}});
        const DbError returned = failureOf([&] {
            Sql::insert(connection, QStringLiteral("v_rent"),
                        {{QStringLiteral("v_bill"), QStringLiteral("RENT1000000")}});
        });
        QVERIFY(returned.isUniqueViolation());
        QCOMPARE(count(connection, QStringLiteral("customer")), 2);
    }

    void transactionRollsBackUnlessCommitted_data() { test::addEngineRows(); }

    void transactionRollsBackUnlessCommitted()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        {
            Transaction transaction(connection);
            insertCustomer(connection, QStringLiteral("00001"));
        }
        QCOMPARE(count(connection, QStringLiteral("customer")), 0);
        {
            Transaction transaction(connection);
            insertCustomer(connection, QStringLiteral("00002"));
            transaction.commit();
        }
        QCOMPARE(count(connection, QStringLiteral("customer")), 1);
    }

    void parametersNeverChangeTheStatement_data() { test::addEngineRows(); }

    void parametersNeverChangeTheStatement()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        const QString hostile = QStringLiteral("x'; delete from customer; --");
        insertCustomer(connection, QStringLiteral("00001"));
        const Rows rows =
            Sql(connection)
                .add(QStringLiteral(" select * from customer where cust_name like :name or cust_no = :name "))
                .bind(QStringLiteral("name"), hostile)
                .open();
        QVERIFY(rows.isEmpty());
        QCOMPARE(count(connection, QStringLiteral("customer")), 1);
        // Prefix search is case-sensitive on both engines.
        insertCustomer(connection, QStringLiteral("00002"));
        Sql(connection)
            .add(QStringLiteral("update customer set cust_name = 'Toyota' where cust_no = '00002'"))
            .exec();
        QCOMPARE(Sql(connection)
                     .add(QStringLiteral("select cust_no from customer where cust_name like :p"))
                     .bind(QStringLiteral("p"), QStringLiteral("toy%"))
                     .open()
                     .size(),
                 0);
        QCOMPARE(Sql(connection)
                     .add(QStringLiteral("select cust_no from customer where cust_name like :p"))
                     .bind(QStringLiteral("p"), QStringLiteral("Toy%"))
                     .open()
                     .size(),
                 1);
    }

    void rowsKeepTheirColumnsOnce_data() { test::addEngineRows(); }

    // Every row is read back by name, by index and as a record from the one shared layout.
    void rowsKeepTheirColumnsOnce()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        insertCustomer(connection, QStringLiteral("00001"));
        insertCustomer(connection, QStringLiteral("00002"));
        Sql(connection)
            .add(QStringLiteral("update customer set cust_disc = 2.5 where cust_no = '00002'"))
            .exec();
        Sql(connection).add(QStringLiteral("update customer set cust_add3 = null")).exec();
        const Rows rows =
            Sql(connection)
                .add(QStringLiteral("select cust_no, CUST_DISC, cust_add3 from customer order by cust_no"))
                .open();
        QCOMPARE(rows.columns(), (QStringList{QStringLiteral("cust_no"), QStringLiteral("cust_disc"),
                                              QStringLiteral("cust_add3")}));
        QCOMPARE(rows.columnIndex(QStringLiteral("cust_disc")), 1);
        QCOMPARE(rows.columnIndex(QStringLiteral("CUST_DISC")), 1);
        QCOMPARE(rows.columnIndex(QStringLiteral("cust_name")), -1);
        QCOMPARE(rows.text(1, QStringLiteral("cust_no")), QStringLiteral("00002"));
        QCOMPARE(rows.number(1, QStringLiteral("cust_disc")), 2.5);
        QCOMPARE(rows.value(1, 1).toDouble(), 2.5);
        QVERIFY(!rows.value(0, QStringLiteral("cust_name")).isValid());
        QVERIFY(rows.value(0, QStringLiteral("cust_add3")).isNull());

        const QSqlRecord second = rows.at(1);
        QCOMPARE(second.count(), 3);
        QCOMPARE(second.value(QStringLiteral("cust_no")).toString(), QStringLiteral("00002"));
        QCOMPARE(rows.at(0).value(QStringLiteral("cust_no")).toString(), QStringLiteral("00001"));
        QCOMPARE(rows.records().size(), 2);

        const Rows none =
            Sql(connection).add(QStringLiteral("select cust_no from customer where 1 = 0")).open();
        QVERIFY(none.isEmpty());
        QCOMPARE(none.columns(), QStringList{QStringLiteral("cust_no")});
    }

    void rowsComeInBlocksOfWholeGroups_data() { test::addEngineRows(); }

    // A long read hands its rows on in blocks as they come, each block closing only where the key
    // changes; a reader that stops early leaves the connection reading on.
    void rowsComeInBlocksOfWholeGroups()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        const auto lines = [&connection](int count) {
            Sql sql(connection);
            sql.add(QStringLiteral(
                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < :count)"))
                .add(QStringLiteral(
                    "select i, 'D' || cast((i - 1) / 3 + 1 as varchar(10)) as doc from n order by i"))
                .bind(QStringLiteral("count"), count);
            return sql;
        };
        const Rows whole = lines(25).open();
        QStringList read;
        QList<qsizetype> sizes;
        lines(25).openInBlocks(4, QStringLiteral("doc"), [&](Rows&& block) {
            sizes.append(block.size());
            for (qsizetype row = 0; row < block.size(); ++row)
                read.append(block.text(row, QStringLiteral("i")) + block.text(row, QStringLiteral("doc")));
            return true;
        });
        QStringList expected;
        for (qsizetype row = 0; row < whole.size(); ++row)
            expected.append(whole.text(row, QStringLiteral("i")) + whole.text(row, QStringLiteral("doc")));
        QCOMPARE(read, expected);
        // At least four rows to a block, and a document's three never parted.
        QCOMPARE(sizes, (QList<qsizetype>{6, 6, 6, 6, 1}));

        // Stopped after the first block; the connection reads on.
        sizes.clear();
        lines(25).openInBlocks(4, QString(), [&](Rows&& block) {
            sizes.append(block.size());
            return false;
        });
        QCOMPARE(sizes, QList<qsizetype>{4});
        QCOMPARE(lines(5).open().size(), 5);

        // No rows: one empty block that still names the columns.
        QList<QStringList> columns;
        Sql(connection)
            .add(QStringLiteral("select cust_no, cust_name from customer where 1 = 0"))
            .openInBlocks(4, QString(), [&](Rows&& block) {
                sizes.append(block.size());
                columns.append(block.columns());
                return true;
            });
        QCOMPARE(sizes, (QList<qsizetype>{4, 0}));
        QCOMPARE(columns,
                 QList<QStringList>{(QStringList{QStringLiteral("cust_no"), QStringLiteral("cust_name")})});

        // A statement the engine refuses is reported, and the connection reads on.
        const DbError error = failureOf([&] {
            Sql(connection)
                .add(QStringLiteral("select nothing from no_such_table"))
                .openInBlocks(4, QString(), [](Rows&&) { return true; });
        });
        QVERIFY(!error.engineText().isEmpty());
        QCOMPARE(lines(3).open().size(), 3);
    }

    void valuesOfEveryKindReadBackAsWritten_data() { test::addEngineRows(); }

    // Reads go through the engine's own library; what they bind and what they return must be what
    // the driver would: texts with quotes, fractions, dates, moments, bytes and NULL.
    void valuesOfEveryKindReadBackAsWritten()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        const QString renter = QStringLiteral("ผู้เช่า 'ก' :name");
        Sql::insert(connection, QStringLiteral("v_rent"),
                    {{QStringLiteral("v_bill"), QStringLiteral("RENT1000001")},
                     {QStringLiteral("m_name"), renter},
                     {QStringLiteral("qty"), 2.5},
                     {QStringLiteral("total"), 1234.56},
                     {QStringLiteral("v_date"), QStringLiteral("2026-03-01")},
                     {QStringLiteral("d_borrow"), QStringLiteral("2026-03-01 10:30:00")},
                     {QStringLiteral("d_return"), QVariant(QMetaType(QMetaType::QString))}});
        for (int run = 0; run < 2; ++run) { // the second run reuses the kept statement
            const Rows rows = Sql(connection)
                                  .add(QStringLiteral(" select auto, m_name, qty, total, v_date, d_borrow, "))
                                  .add(QStringLiteral(" d_return, ':name' as literal from v_rent "))
                                  .add(QStringLiteral(" where m_name = :name and qty = :qty "))
                                  .add(QStringLiteral(" and v_date = :day and v_bill <> :name "))
                                  .bind(QStringLiteral("name"), renter)
                                  .bind(QStringLiteral("qty"), 2.5)
                                  .bind(QStringLiteral("day"), QDate(2026, 3, 1))
                                  .open();
            QCOMPARE(rows.size(), 1);
            QVERIFY(rows.value(0, QStringLiteral("auto")).toInt() > 0);
            QCOMPARE(rows.text(0, QStringLiteral("m_name")), renter);
            QCOMPARE(rows.number(0, QStringLiteral("qty")), 2.5);
            QCOMPARE(rows.number(0, QStringLiteral("total")), 1234.56);
            QVERIFY(rows.value(0, QStringLiteral("d_return")).isNull());
            QCOMPARE(rows.text(0, QStringLiteral("literal")), QStringLiteral(":name"));
            if (engine == Engine::PostgreSQL) {
                QCOMPARE(rows.value(0, QStringLiteral("v_date")).typeId(), int(QMetaType::QDate));
                QCOMPARE(rows.value(0, QStringLiteral("v_date")).toDate(), QDate(2026, 3, 1));
                // The wall clock as stored, in local time, as the driver gives it.
                const QDateTime borrowed = rows.value(0, QStringLiteral("d_borrow")).toDateTime();
                QCOMPARE(borrowed.date(), QDate(2026, 3, 1));
                QCOMPARE(borrowed.time(), QTime(10, 30));
                QCOMPARE(borrowed.timeSpec(), Qt::LocalTime);
            }
        }

        QByteArray logo("\x00'\"\\\xff end", 9);
        Sql(connection)
            .add(QStringLiteral("update velmosys set of_logo = :logo"))
            .bind(QStringLiteral("logo"), logo)
            .exec();
        const Rows pictures = Sql(connection)
                                  .add(QStringLiteral("select of_logo from velmosys where of_logo = :logo"))
                                  .bind(QStringLiteral("logo"), logo)
                                  .open();
        QVERIFY(!pictures.isEmpty());
        QCOMPARE(pictures.value(0, 0).toByteArray(), logo);

        const Rows nothing = Sql(connection)
                                 .add(QStringLiteral("select count(*) as n from v_rent where m_name = :none"))
                                 .bind(QStringLiteral("none"), QVariant(QMetaType(QMetaType::QString)))
                                 .open();
        QCOMPARE(nothing.number(0, QStringLiteral("n")), 0.0);

        // A statement the engine refuses is reported, and the connection reads on.
        const DbError error = failureOf(
            [&] { Sql(connection).add(QStringLiteral("select nothing from no_such_table")).open(); });
        QVERIFY(!error.engineText().isEmpty());
        QCOMPARE(count(connection, QStringLiteral("v_rent")), 1);
    }

    void serverParametersAreNumbered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << QStringLiteral("select a from t where b =:b and c = :c_1")
                               << QStringLiteral("select a from t where b =$1 and c = $2")
                               << QStringList{QStringLiteral(":b"), QStringLiteral(":c_1")};
        QTest::newRow("repeated") << QStringLiteral("where a like :p or b = :p or c = :q")
                                  << QStringLiteral("where a like $1 or b = $1 or c = $2")
                                  << QStringList{QStringLiteral(":p"), QStringLiteral(":q")};
        QTest::newRow("quoted") << QStringLiteral("select ':x', \":y\", 'it''s :z' from t where a = :a")
                                << QStringLiteral("select ':x', \":y\", 'it''s :z' from t where a = $1")
                                << QStringList{QStringLiteral(":a")};
        QTest::newRow("casts and comments")
            << QStringLiteral("select d::date -- not :this\nfrom t where a = :a::int")
            << QStringLiteral("select d::date -- not :this\nfrom t where a = $1::int")
            << QStringList{QStringLiteral(":a")};
        QTest::newRow("thai names") << QStringLiteral("where a = :ชื่อ") << QStringLiteral("where a = $1")
                                    << QStringList{QStringLiteral(":ชื่อ")};
    }

    void serverParametersAreNumbered()
    {
        QFETCH(QString, text);
        QFETCH(QString, numbered);
        QFETCH(QStringList, names);
        const auto [statement, parameters] = PostgresReader::numberedParameters(text);
        QCOMPARE(QString::fromUtf8(statement), numbered);
        QCOMPARE(parameters, names);
    }

    void statementsComeFromCheckedColumnLists_data() { test::addEngineRows(); }

    void statementsComeFromCheckedColumnLists()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        const QString name = QStringLiteral("cust_name");
        InsertStatement(connection, QStringLiteral("customer"),
                        {{QStringLiteral("cust_no"), QStringLiteral("00001")}, {name, QStringLiteral("เดิม")}})
            .exec();
        const ColumnValues key{{QStringLiteral("cust_no"), QStringLiteral("00001")}};
        // The key and the value read when editing began: a row changed since is not overwritten.
        QCOMPARE(UpdateStatement(connection, QStringLiteral("customer"), {{name, QStringLiteral("ใหม่")}},
                                 key + ColumnValues{{name, QStringLiteral("อื่น")}})
                     .exec(),
                 0);
        QCOMPARE(UpdateStatement(connection, QStringLiteral("customer"), {{name, QStringLiteral("ใหม่")}},
                                 key + ColumnValues{{name, QStringLiteral("เดิม")}})
                     .exec(),
                 1);
        // A column read as null is matched as null.
        Sql(connection).add(QStringLiteral("update customer set cust_add3 = null")).exec();
        QCOMPARE(
            UpdateStatement(
                connection, QStringLiteral("customer"), {{QStringLiteral("cust_add3"), QStringLiteral("x")}},
                key + ColumnValues{{QStringLiteral("cust_add3"), QVariant(QMetaType::fromType<QString>())}})
                .exec(),
            1);
        QCOMPARE(SelectByKey(connection, QStringLiteral("customer"), key).open().size(), 1);
        QCOMPARE(Sql(connection).add(QStringLiteral("select cust_name from customer")).open().text(0, name),
                 QStringLiteral("ใหม่"));

        // Names that are not in the schema never reach the engine.
        for (const auto& [table, column] :
             {std::pair{QStringLiteral("customer"), QStringLiteral("cust_no; drop table customer")},
              std::pair{QStringLiteral("customers"), QStringLiteral("cust_no")}}) {
            QVERIFY_THROWS_EXCEPTION(DbError, InsertStatement(connection, table, {{column, 1}}));
            QVERIFY_THROWS_EXCEPTION(DbError, UpdateStatement(connection, table, {{name, 1}}, {{column, 1}}));
        }
        QCOMPARE(DeleteStatement(connection, QStringLiteral("customer"), key).exec(), 1);
        QCOMPARE(count(connection, QStringLiteral("customer")), 0);
    }

    void windowsOpenedAfterAChangeUseTheNewFolder()
    {
        VT_TEST_DATABASE(first, Engine::SQLite);
        Connection opened; // a window already open keeps its file
        {
            VT_TEST_DATABASE(second, Engine::SQLite);
            Connection later;
            insertCustomer(later, QStringLiteral("00009"));
            QCOMPARE(count(later, QStringLiteral("customer")), 1);
            QCOMPARE(count(opened, QStringLiteral("customer")), 0);
        }
    }

    void dataFolderTextIsTakenAsItIs_data()
    {
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<bool>("opens");
        QTest::newRow("with separator") << QByteArray("/") << QByteArray("/") << true;
        QTest::newRow("without separator") << QByteArray() << QByteArray() << false;
        // As echo and editors write the file: line breaks and blanks after the path are not part of it.
        QTest::newRow("with line break") << QByteArray("/\n") << QByteArray("/") << true;
        QTest::newRow("with CR LF and blanks") << QByteArray("/ \t\r\n\n") << QByteArray("/") << true;
        QTest::newRow("line break, no separator") << QByteArray("\n") << QByteArray() << false;
    }

    void dataFolderTextIsTakenAsItIs()
    {
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, kept);
        QFETCH(bool, opens);
        VT_TEST_DATABASE(db, Engine::SQLite);
        QTemporaryDir working;
        QString folder = db.folder();
        folder.chop(1);
        writeAppPath(working.path(), folder.toUtf8() + suffix);

        QCOMPARE(LoadConnectionSettings(working.path()), std::nullopt);
        QCOMPARE(connectionSettings().DataFolder, QString::fromUtf8(folder.toUtf8() + kept));
        QCOMPARE(connectionSettings().DatabaseFile,
                 connectionSettings().DataFolder + QStringLiteral("dat_rent.abs"));
        Connection connection;
        const DbError error = failureOf([&] { connection.database(); });
        if (opens) {
            QCOMPARE(error.engineText(), QStringLiteral("no failure"));
        } else {
            QCOMPARE(error.kind(), DbErrorKind::MissingDatabase);
            QVERIFY(error.engineText().contains(QStringLiteral("dat_rent.abs")));
            QVERIFY(!QFile::exists(connectionSettings().DatabaseFile)); // nothing created by mistake
        }
    }

    void missingAppPathFileIsReported()
    {
        QTemporaryDir working;
        const auto error = LoadConnectionSettings(working.path());
        QVERIFY(error);
        QVERIFY(error->contains(QStringLiteral("app_path.txt")));
        QCOMPARE(connectionSettings().DataFolder, QString());
        QCOMPARE(connectionSettings().MaxConnections, 5);
        QVERIFY(connectionSettings().MultiUser);
    }

    // The server ends a session under an idle window (a restart, an administrator): the next
    // command opens a new one unnoticed, reads and writes included, and nothing made on the old
    // session is used again. Inside a transaction the command fails as unreachable, the transaction
    // is given up, and the command after it works again.
    void lostSessionIsOpenedAfresh()
    {
        VT_TEST_DATABASE(db, Engine::PostgreSQL);
        Connection window;
        const auto backend = [&] {
            return Sql(window)
                .add(QStringLiteral("select pg_backend_pid() as pid"))
                .open()
                .number(0, QStringLiteral("pid"));
        };
        const auto endSession = [](double pid) {
            Connection administrator;
            Sql(administrator)
                .add(QStringLiteral("select pg_terminate_backend(:pid) as ended"))
                .bind(QStringLiteral("pid"), qlonglong(pid))
                .open();
            // The session goes a moment after the server says it will.
            QTRY_COMPARE(
                Sql(administrator)
                    .add(QStringLiteral("select count(*) as n from pg_stat_activity where pid = :pid"))
                    .bind(QStringLiteral("pid"), qlonglong(pid))
                    .open()
                    .number(0, QStringLiteral("n")),
                0.0);
            // Its last words reach the window a moment after it has gone.
            QTest::qWait(200);
        };
        const auto names = [&] {
            return Sql(window)
                .add(QStringLiteral("select cust_no from customer order by cust_no"))
                .open()
                .size();
        };
        Sql::insert(window, QStringLiteral("customer"),
                    {{QStringLiteral("cust_no"), QStringLiteral("00001")}});
        QCOMPARE(names(), 1);

        double before = backend();
        endSession(before);
        QCOMPARE(names(), 1);
        QVERIFY(backend() != before);

        before = backend();
        endSession(before);
        QCOMPARE(Sql(window)
                     .add(QStringLiteral("update customer set cust_tel = :t where cust_no = '00001'"))
                     .bind(QStringLiteral("t"), QStringLiteral("02-111"))
                     .exec(),
                 1);

        {
            Transaction transaction(window);
            endSession(backend());
            try {
                names();
                QFAIL("a read inside a lost transaction went through");
            } catch (const DbError& error) {
                QCOMPARE(error.engineText(), UnreachableError(window).engineText());
                QVERIFY2(error.engineText().contains(test::testServer()->host),
                         qPrintable(error.engineText()));
            }
        }
        QCOMPARE(names(), 1);
    }

    // While a database tool works no copy of the program comes (back) in; afterwards it does.
    void toolAtWorkKeepsConnectionsOut()
    {
        VT_TEST_DATABASE(db, Engine::PostgreSQL);
        Connection tool;
        Sql(tool)
            .add(QStringLiteral("select pg_advisory_lock(:key) as taken"))
            .bind(QStringLiteral("key"), kServerToolLockKey)
            .open();
        Connection window;
        try {
            window.database();
            QFAIL("a window came in while the tool worked");
        } catch (const DbError& error) {
            QCOMPARE(error.kind(), DbErrorKind::TableLocked);
            QCOMPARE(error.engineText(), maintenance_texts::kToolAtWork.arg(DatabaseWhere(window)));
        }
        Sql(tool)
            .add(QStringLiteral("select pg_advisory_unlock(:key) as released"))
            .bind(QStringLiteral("key"), kServerToolLockKey)
            .open();
        QVERIFY(window.database().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseAccess)
#include "tst_database_access.moc"
