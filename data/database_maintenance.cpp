#include "data/database_maintenance.h"

#include "data/connection.h"
#include "data/database_use_lock.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vt {

namespace {

// The lock file sits beside the database file itself, wherever the tools found it.
QString folderOf(const ConnectionSettings& settings)
{
    return QFileInfo(settings.DatabaseFile).absolutePath();
}

void refuseWhenOthersConnected(Connection& connection)
{
    const int others = OtherServerSessions(connection);
    if (others > 0)
        throw DbError(DbErrorKind::TableLocked, maintenance_texts::kUsersOnServer.arg(others));
}

// Table names come from our own schema, never from the user.
void runOnEveryTable(Connection& connection, const QString& statement)
{
    for (const TableDef& table : SchemaTables())
        Sql::run(connection, statement.arg(table.name));
}

} // namespace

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

int OtherServerSessions(Connection& connection)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select count(*) as n from pg_stat_activity "))
            .add(QStringLiteral(" where datname = current_database() and pid <> pg_backend_pid() "))
            .add(QStringLiteral(" and coalesce(application_name, '') <> :own "))
            .bind(QStringLiteral("own"), ProcessApplicationName())
            .open();
    return rows.value(0, QStringLiteral("n")).toInt();
}

RepairReport RepairDatabase(const ConnectionSettings& settings)
{
    Connection connection(settings);
    connection.database(); // a missing database is reported before anything else
    RepairReport report;
    if (connection.engine() == Engine::PostgreSQL) {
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
        refuseWhenOthersConnected(connection);
        // FULL gives the unused space back to the file system, which is what compacting is for.
        runOnEveryTable(connection, QStringLiteral("VACUUM (FULL, ANALYZE) %1"));
        return;
    }
    ExclusiveDatabaseUse use(folderOf(settings));
    Sql::run(connection, QStringLiteral("VACUUM"));
}

QString BackupDatabase(const ConnectionSettings& settings, const QString& targetFolder, const QDateTime& now)
{
    // Others keep working meanwhile; the copy may wait a little longer than a save for a moment
    // between their writes.
    ConnectionSettings patient = settings;
    patient.LockTimeoutMs = std::max(settings.LockTimeoutMs, 15000);
    Connection connection(patient);
    connection.database();
    // Buddhist-era date, as on every document; the name sorts by date.
    const QString stamp =
        QStringLiteral("%1%2_%3")
            .arg(now.date().year() + 543)
            .arg(now.toString(QStringLiteral("MMdd")), now.toString(QStringLiteral("HHmmss")));
    const QString path = QDir::toNativeSeparators(
        QDir(targetFolder).absoluteFilePath(QStringLiteral("dat_rent_%1.abs").arg(stamp)));
    // One read transaction: the copy is the database as it was at one moment, however busy.
    Sql(connection).add(QStringLiteral("VACUUM INTO :path")).bind(QStringLiteral("path"), path).exec();
    connection.close();

    ConnectionSettings copySettings;
    copySettings.DatabaseFile = path;
    QStringList problems;
    try {
        Connection copy(copySettings);
        problems = IntegrityProblems(copy);
    } catch (const DbError& error) {
        problems = QStringList{error.engineText()};
    }
    if (!problems.isEmpty()) {
        QFile::remove(path);
        throw DbError(DbErrorKind::Other,
                      maintenance_texts::kCopyDamaged.arg(path, problems.join(QLatin1Char('\n'))));
    }
    return path;
}

} // namespace vt
