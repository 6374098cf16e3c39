#include "support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vt::test {

void addEngineColumn()
{
    QTest::addColumn<Engine>("engine");
}

void addEngineRow(const char* tag, Engine engine)
{
    QTest::newRow(tag) << engine;
}

void addEngineRows()
{
    addEngineColumn();
    addEngineRow("sqlite", Engine::SQLite);
    addEngineRow("postgresql", Engine::PostgreSQL);
}

std::optional<PostgresTarget> testServer()
{
    if (!qEnvironmentVariableIsSet("VT_TEST_PG_HOST"))
        return std::nullopt;
    PostgresTarget target;
    target.host = qEnvironmentVariable("VT_TEST_PG_HOST");
    target.port = qEnvironmentVariableIntValue("VT_TEST_PG_PORT");
    target.user = qEnvironmentVariable("VT_TEST_PG_USER", QStringLiteral("postgres"));
    target.database = QStringLiteral("postgres");
    return target;
}

namespace {

// Runs one administrative statement on a database of the test server, its maintenance database
// unless named; `result` gets the first column of the first row.
QString runOnServer(const QString& statement, const QString& database = QString(), QVariant* result = nullptr)
{
    auto server = testServer();
    if (!database.isEmpty())
        server->database = database;
    const QString name = QStringLiteral("vt-test-admin");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server->host);
        db.setPort(server->port);
        db.setUserName(server->user);
        db.setDatabaseName(server->database);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                error = query.lastError().text();
            else if (result && query.next())
                *result = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString newServerDatabaseName()
{
    static QAtomicInt counter;
    return QStringLiteral("vt_test_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TestDatabase::TestDatabase(Engine engine, NewDatabaseOptions options) : engine_(engine)
{
    if (engine == Engine::PostgreSQL) {
        serverDatabase_ = newServerDatabaseName();
        error_ = runOnServer(
            QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(serverDatabase_));
        if (!error_.isEmpty())
            return;
        PostgresTarget target = *testServer();
        target.database = serverDatabase_;
        options.postgres = target;
    }
    const QString folder = dir_.path() + QStringLiteral("/data/");
    if (const auto error = CreateNewDatabase(folder, options)) {
        error_ = *error;
        return;
    }
    settings_ = ConnectionSettings::forDataFolder(NormalisedDataFolder(folder));
    settings_.LockTimeoutMs = 1000;
    connectionSettings() = settings_;
}

TestDatabase::~TestDatabase()
{
    connectionSettings() = ConnectionSettings::forDataFolder(QString());
    if (!serverDatabase_.isEmpty())
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(serverDatabase_));
}

EmptyServerDatabase::EmptyServerDatabase()
{
    if (!testServer()) {
        error_ = QStringLiteral("no PostgreSQL test server");
        return;
    }
    target_ = *testServer();
    target_.database = newServerDatabaseName();
    error_ = runOnServer(
        QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(target_.database));
}

EmptyServerDatabase::~EmptyServerDatabase()
{
    if (testServer())
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(target_.database));
}

int EmptyServerDatabase::tableCount() const
{
    QVariant count;
    runOnServer(
        QStringLiteral("select count(*) from information_schema.tables where table_schema = 'public'"),
        target_.database, &count);
    return count.toInt();
}

} // namespace vt::test
