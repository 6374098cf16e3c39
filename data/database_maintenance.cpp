#include "data/database_maintenance.h"

#include "data/connection.h"
#include "data/database_failure.h"
#include "data/database_use_lock.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace vt {

namespace {

// The lock file sits beside the database file itself, wherever the tools found it.
QString folderOf(const ConnectionSettings& settings)
{
    return QFileInfo(settings.DatabaseFile).absolutePath();
}

// While it is held no copy of the program opens (or opens again) a connection to the database.
class ServerToolLock
{
public:
    explicit ServerToolLock(Connection& connection) : connection_(connection)
    {
        const Rows taken = Sql(connection_)
                               .add(QStringLiteral(" select pg_try_advisory_lock(:key) as taken "))
                               .bind(QStringLiteral("key"), kServerToolLockKey)
                               .open();
        if (!taken.value(0, QStringLiteral("taken")).toBool())
            throw DbError(DbErrorKind::TableLocked,
                          maintenance_texts::kToolAtWork.arg(DatabaseWhere(connection_)));
    }
    ~ServerToolLock()
    {
        try {
            Sql(connection_)
                .add(QStringLiteral(" select pg_advisory_unlock(:key) as released "))
                .bind(QStringLiteral("key"), kServerToolLockKey)
                .open();
        } catch (const DbError&) {
            // The server lets it go with the session anyway.
        }
    }
    ServerToolLock(const ServerToolLock&) = delete;
    ServerToolLock& operator=(const ServerToolLock&) = delete;

private:
    Connection& connection_;
};

void refuseWhenOthersConnected(Connection& connection)
{
    const QStringList others = OtherServerSessions(connection);
    if (!others.isEmpty())
        throw DbError(DbErrorKind::TableLocked,
                      maintenance_texts::kUsersOnServer.arg(QString::number(others.size()),
                                                            others.join(QStringLiteral(", "))));
}

// Table names come from our own schema, never from the user.
void runOnEveryTable(Connection& connection, const QString& statement)
{
    for (const TableDef& table : SchemaTables())
        Sql::run(connection, statement.arg(table.name));
}

} // namespace

struct ServerToolUse::Held
{
    explicit Held(const ConnectionSettings& settings) : connection(settings), lock(connection) {}
    Connection connection;
    ServerToolLock lock;
};

ServerToolUse::ServerToolUse(const ConnectionSettings& settings) : held_(std::make_unique<Held>(settings)) {}

ServerToolUse::~ServerToolUse() = default;

void ServerToolUse::refuseWhenOthersConnected()
{
    vt::refuseWhenOthersConnected(held_->connection);
}

QStringList IntegrityProblems(Connection& connection)
{
    const Rows rows = Sql(connection).add(QStringLiteral("PRAGMA integrity_check")).open();
    QStringList problems;
    for (const QSqlRecord& row : rows.records()) {
        const QString line = row.value(0).toString();
        if (line != QLatin1String("ok"))
            problems.append(line);
    }
    return problems;
}

QStringList OtherServerSessions(Connection& connection)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select coalesce(application_name, '') as name, "))
            .add(QStringLiteral(" coalesce(host(client_addr), '') as address from pg_stat_activity "))
            .add(QStringLiteral(" where datname = current_database() and pid <> pg_backend_pid() "))
            .add(QStringLiteral(" and coalesce(application_name, '') <> :own "))
            .add(QStringLiteral(" order by application_name, client_addr "))
            .bind(QStringLiteral("own"), ProcessApplicationName())
            .open();
    static const QRegularExpression ours(QStringLiteral("^vanta-tiltra:(\\d+)@(.+)$"));
    QStringList names;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString application = rows.text(row, QStringLiteral("name"));
        const QString address = rows.text(row, QStringLiteral("address"));
        QString name;
        if (const QRegularExpressionMatch copy = ours.match(application); copy.hasMatch())
            name = maintenance_texts::kWorkstation.arg(copy.captured(2), copy.captured(1));
        else if (!application.isEmpty())
            name = application;
        else
            name = address.isEmpty() ? maintenance_texts::kUnnamedSession : address;
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

RepairReport RepairDatabase(const ConnectionSettings& settings)
{
    Connection connection(settings);
    connection.database(); // a missing database is reported before anything else
    RepairReport report;
    if (connection.engine() == Engine::PostgreSQL) {
        const ServerToolLock working(connection);
        refuseWhenOthersConnected(connection);
        runOnEveryTable(connection, QStringLiteral("REINDEX TABLE %1"));
        return report;
    }
    ExclusiveDatabaseUse use(folderOf(settings));
    report.found = IntegrityProblems(connection);
    // Damaged indexes are what a power failure usually leaves; they are rebuilt from the tables.
    Sql::run(connection, QStringLiteral("REINDEX"));
    if (!report.found.isEmpty())
        report.remaining = IntegrityProblems(connection);
    return report;
}

void CompactDatabase(const ConnectionSettings& settings)
{
    Connection connection(settings);
    connection.database();
    if (connection.engine() == Engine::PostgreSQL) {
        const ServerToolLock working(connection);
        refuseWhenOthersConnected(connection);
        // FULL gives the unused space back to the file system, which is what compacting is for.
        runOnEveryTable(connection, QStringLiteral("VACUUM (FULL, ANALYZE) %1"));
        return;
    }
    ExclusiveDatabaseUse use(folderOf(settings));
    Sql::run(connection, QStringLiteral("VACUUM"));
}

} // namespace vt
