#include "data/connection.h"
#include "data/sql.h"
#include "data/table_statements.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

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
        QTest::addColumn<bool>("opens");
        QTest::newRow("with separator") << QByteArray("/") << true;
        QTest::newRow("without separator") << QByteArray() << false;
        QTest::newRow("with line break") << QByteArray("/\n") << false;
    }

    void dataFolderTextIsTakenAsItIs()
    {
        QFETCH(QByteArray, suffix);
        QFETCH(bool, opens);
        VT_TEST_DATABASE(db, Engine::SQLite);
        QTemporaryDir working;
        QString folder = db.folder();
        folder.chop(1);
        writeAppPath(working.path(), folder.toUtf8() + suffix);

        QCOMPARE(LoadConnectionSettings(working.path()), std::nullopt);
        QCOMPARE(connectionSettings().DataFolder, QString::fromUtf8(folder.toUtf8() + suffix));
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
};

QTEST_GUILESS_MAIN(TestDatabaseAccess)
#include "tst_database_access.moc"
