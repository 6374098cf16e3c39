#include "data/connection.h"

#include "data/database_failure.h"
#include "data/database_maintenance.h"
#include "data/postgres_reader.h"
#include "data/schema.h"
#include "data/sqlite_journal.h"
#include "data/sqlite_reader.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSysInfo>

namespace vt {

namespace {

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("vt-connection-%1").arg(counter.fetchAndAddRelaxed(1));
}

void runSetup(QSqlDatabase& db, Engine engine, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DbError::fromSql(engine, query.lastError());
}

// The databases already given the program's tables in this process: each is checked at its first
// opening, and again after a failed attempt.
struct UpToDate
{
    QMutex mutex;
    QSet<QString> databases;
};

UpToDate& upToDate()
{
    static UpToDate instance;
    return instance;
}

void addMissingTablesOnce(Connection& connection, const QString& database)
{
    UpToDate& known = upToDate();
    {
        const QMutexLocker lock(&known.mutex);
        if (known.databases.contains(database))
            return;
    }
    bool ours = false;
    try {
        ours = AddMissingTables(connection);
    } catch (const DbError&) {
        connection.close();
        throw;
    }
    // An empty database is looked at again once it has been made.
    if (!ours)
        return;
    const QMutexLocker lock(&known.mutex);
    known.databases.insert(database);
}

// Kept on the driver, which lives as long as the connection's name: the session the driver holds
// was opened by us and not let go since, and whether one was ever opened under these settings.
const char* const kSessionOpen = "vtSessionOpen";
const char* const kOpenedBefore = "vtOpenedBefore";

bool driverFlag(const QSqlDatabase& db, const char* flag)
{
    return db.isValid() && db.driver() && db.driver()->property(flag).toBool();
}

void setDriverFlag(const QSqlDatabase& db, const char* flag, bool on)
{
    if (db.isValid() && db.driver())
        db.driver()->setProperty(flag, on);
}

// Whether the session the driver holds has ended under us. Between transactions the server's
// goodbye is read first, so that a restarted server costs the user nothing.
bool sessionEnded(const QSqlDatabase& db, Engine engine, bool probe)
{
    if (!driverFlag(db, kSessionOpen))
        return false;
    if (engine == Engine::PostgreSQL)
        return PostgresSessionLost(db, probe);
    return !db.isOpen() || SqliteFileLost(db);
}

} // namespace

DbError UnreachableError(const Connection& connection)
{
    return {DbErrorKind::MissingDatabase,
            (connection.engine() == Engine::PostgreSQL ? db_texts::kServerUnreachable
                                                       : db_texts::kFileUnreachable)
                .arg(DatabaseWhere(connection))};
}

QString DatabaseWhere(const Connection& connection)
{
    const ConnectionSettings& settings = connection.settings();
    if (connection.engine() == Engine::SQLite)
        return settings.DatabaseFile;
    const auto target = PostgresTargetFor(settings.DataFolder);
    return target ? QStringLiteral("%1:%2/%3").arg(target->host).arg(target->port).arg(target->database)
                  : settings.DataFolder;
}

DbError ClassifiedFailure(Connection& connection, const DbError& error)
{
    // The driver tells a session the server ended by closing it; a failure to open says what it is
    // itself. An open file that can no longer be read went away, as a shared folder off the network.
    const bool ended = connection.engine() == Engine::PostgreSQL
                           ? error.kind() != DbErrorKind::MissingDatabase && !connection.isOpen()
                           : error.kind() == DbErrorKind::MissingDatabase && connection.isOpen();
    return ended ? UnreachableError(connection) : error;
}

QString FailureText(const DbError& error, const QString& windowMessage)
{
    return error.kind() == DbErrorKind::MissingDatabase || error.kind() == DbErrorKind::DeletedByOtherUser
               ? error.engineText()
               : windowMessage;
}

QString ProcessApplicationName()
{
    static const QString name = [] {
        QString host = QSysInfo::machineHostName();
        host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("-"));
        // The server keeps at most 63 characters of it.
        return QStringLiteral("vanta-tiltra:%1@%2")
            .arg(QCoreApplication::applicationPid())
            .arg(host)
            .left(63);
    }();
    return name;
}

Connection::Connection() : Connection(connectionSettings()) {}

Connection::Connection(const ConnectionSettings& settings) : name_(newConnectionName())
{
    configure(settings);
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(name_);
}

void Connection::configure(const ConnectionSettings& settings)
{
    close();
    if (QSqlDatabase::contains(name_))
        setDriverFlag(QSqlDatabase::database(name_, false), kOpenedBefore, false);
    settings_ = settings;
    engine_ = PostgresTargetFor(settings.DataFolder) ? Engine::PostgreSQL : Engine::SQLite;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlQuery& Connection::preparedStatement(const QString& text)
{
    database(); // a session that ended takes its statements with it
    auto found = statements_.find(text);
    if (found != statements_.end())
        return *found;
    // A window runs a bounded set of statements; this only guards against an unbounded one.
    if (statements_.size() >= 256)
        statements_.clear();
    QSqlQuery query(database());
    // Rows are read once, front to back. The PostgreSQL driver would then fetch them one result
    // at a time; the whole result in one piece is several times quicker.
    query.setForwardOnly(engine_ == Engine::SQLite);
    if (!query.prepare(text))
        throw ClassifiedFailure(*this, DbError::fromSql(engine_, query.lastError()));
    return *statements_.insert(text, std::move(query));
}

RowReader* Connection::rowReader()
{
    database(); // a session that ended takes its reader with it
    if (!rowReaderTried_) {
        const QSqlDatabase db = database();
        if (engine_ == Engine::SQLite)
            rowReader_ = SqliteReader::attach(db);
        else
            rowReader_ = PostgresReader::attach(db);
        rowReaderTried_ = true;
    }
    return rowReader_.get();
}

void Connection::close()
{
    statements_.clear();
    // Its statements go before the connection they were prepared on.
    rowReader_.reset();
    rowReaderTried_ = false;
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        setDriverFlag(db, kSessionOpen, false);
        db.close();
    }
}

QSqlDatabase Connection::database()
{
    const QSqlDatabase current =
        QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false) : QSqlDatabase();
    if (sessionEnded(current, engine_, transactionDepth_ == 0)) {
        // The driver frees its handle when the database closes and makes another when it opens:
        // everything made on the old one goes first.
        close();
        if (transactionDepth_ > 0)
            throw UnreachableError(*this);
    }
    if (!isOpen()) {
        // The transaction went with the session; the rollback that ends it needs no new one.
        if (transactionDepth_ > 0)
            throw UnreachableError(*this);
        close();
        open();
    }
    return QSqlDatabase::database(name_, false);
}

void Connection::open()
{
    if (engine_ == Engine::SQLite) {
        // SQLite would quietly create a missing file; a wrong folder must be reported instead.
        const bool openedBefore =
            QSqlDatabase::contains(name_) && driverFlag(QSqlDatabase::database(name_, false), kOpenedBefore);
        if (!QFileInfo(settings_.DatabaseFile).isFile() && openedBefore)
            throw UnreachableError(*this);
        if (!QFileInfo(settings_.DatabaseFile).isFile())
            throw DbError(DbErrorKind::MissingDatabase,
                          QStringLiteral("ไม่พบแฟ้มฐานข้อมูล '%1'").arg(settings_.DatabaseFile));
        QSqlDatabase db = QSqlDatabase::contains(name_)
                              ? QSqlDatabase::database(name_, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(settings_.DatabaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings_.LockTimeoutMs));
        if (!db.open())
            throw DbError::fromSql(engine_, db.lastError());
        try {
            // LIKE compares letter case as PostgreSQL does.
            runSetup(db, engine_, QStringLiteral("PRAGMA case_sensitive_like = ON"));
            SetUpSqliteConnection(db, settings_.DatabaseFile, settings_.LockTimeoutMs);
            runSetup(db, engine_, QStringLiteral("select count(*) from sqlite_master"));
        } catch (const DbError&) {
            db.close();
            throw;
        }
        setDriverFlag(db, kSessionOpen, true);
        setDriverFlag(db, kOpenedBefore, true);
        addMissingTablesOnce(*this, settings_.DatabaseFile);
        return;
    }

    const auto target = PostgresTargetFor(settings_.DataFolder);
    if (!target)
        throw DbError(
            DbErrorKind::MissingDatabase,
            QStringLiteral("ไม่พบแฟ้ม %1").arg(settings_.DataFolder + QLatin1String(kPostgresFileName)));
    QSqlDatabase db = QSqlDatabase::contains(name_)
                          ? QSqlDatabase::database(name_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(target->host);
    db.setPort(target->port);
    db.setDatabaseName(target->database);
    db.setUserName(target->user);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=") + ProcessApplicationName());
    if (!db.open()) {
        if (driverFlag(db, kOpenedBefore))
            throw UnreachableError(*this);
        const QSqlError error = db.lastError();
        const QString detail =
            (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
        throw DbError(DbErrorKind::MissingDatabase,
                      db_texts::kServerNotOpened.arg(DatabaseWhere(*this), detail));
    }
    try {
        runSetup(db, engine_, QStringLiteral("SET client_encoding = 'UTF8'"));
        runSetup(db, engine_, QStringLiteral("SET lock_timeout = %1").arg(settings_.LockTimeoutMs));
        // While a database tool rewrites the tables no copy comes (back) in.
        QSqlQuery gate(db);
        if (!gate.exec(
                QStringLiteral("select pg_try_advisory_xact_lock_shared(%1)").arg(kServerToolLockKey)) ||
            !gate.next())
            throw DbError::fromSql(engine_, gate.lastError());
        if (!gate.value(0).toBool())
            throw DbError(DbErrorKind::TableLocked, maintenance_texts::kToolAtWork.arg(DatabaseWhere(*this)));
    } catch (const DbError&) {
        db.close();
        throw;
    }
    setDriverFlag(db, kSessionOpen, true);
    setDriverFlag(db, kOpenedBefore, true);
    addMissingTablesOnce(
        *this, QStringLiteral("%1:%2/%3").arg(target->host).arg(target->port).arg(target->database));
}

} // namespace vt
