#pragma once

#include "data/connection_settings.h"
#include "data/db_error.h"
#include "data/new_database.h"

#include <QTemporaryDir>
#include <QtTest>

namespace vt::test {

// Every database test runs once per engine: add this in the test's _data() function.
void addEngineColumn();
void addEngineRows();
void addEngineRow(const char* tag, Engine engine);

// The throw-away PostgreSQL server the test script started, if any.
std::optional<PostgresTarget> testServer();

// A fresh database in a temporary data folder, on either engine; removed again afterwards.
// It also becomes the process-wide data folder, so windows opened by the test use it.
class TestDatabase
{
public:
    explicit TestDatabase(Engine engine, NewDatabaseOptions options = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const ConnectionSettings& settings() const { return settings_; }
    QString folder() const { return settings_.DataFolder; }
    Engine engine() const { return engine_; }

private:
    Engine engine_;
    QTemporaryDir dir_;
    QString serverDatabase_;
    ConnectionSettings settings_;
    QString error_;
};

// An empty database on the test server, for a test that makes the tables itself; dropped again
// afterwards.
class EmptyServerDatabase
{
public:
    EmptyServerDatabase();
    ~EmptyServerDatabase();
    EmptyServerDatabase(const EmptyServerDatabase&) = delete;
    EmptyServerDatabase& operator=(const EmptyServerDatabase&) = delete;

    const PostgresTarget& target() const { return target_; }
    const QString& error() const { return error_; }
    // The number of tables the database has now.
    int tableCount() const;

private:
    PostgresTarget target_;
    QString error_;
};

} // namespace vt::test

Q_DECLARE_METATYPE(vt::Engine)

// Makes the fresh database for the row's engine, skipping PostgreSQL rows where no test server
// runs (failing instead when the test script asked for it).
#define VT_TEST_DATABASE(name, engine, ...)                                                                  \
    if ((engine) == vt::Engine::PostgreSQL && !vt::test::testServer()) {                                     \
        if (qEnvironmentVariableIsSet("VT_REQUIRE_POSTGRES"))                                                \
            QFAIL("no PostgreSQL test server (VT_TEST_PG_HOST) although VT_REQUIRE_POSTGRES is set");        \
        QSKIP("no PostgreSQL test server");                                                                  \
    }                                                                                                        \
    vt::test::TestDatabase name((engine)__VA_OPT__(, ) __VA_ARGS__);                                         \
    QVERIFY2(name.isReady(), qPrintable(name.error()))
