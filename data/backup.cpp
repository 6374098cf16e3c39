#include "data/backup.h"

#include "data/clock.h"
#include "data/connection.h"
#include "data/database_failure.h"
#include "data/database_maintenance.h"
#include "data/database_use_lock.h"
#include "data/output_file.h"
#include "data/tovifunc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <sqlite3.h>
#include <unistd.h>

namespace vt {

namespace {

using Kind = BackupError::Kind;
namespace texts = backup_texts;

const QString kEmbeddedCopy = QStringLiteral("dat_rent.abs");
const QString kServerDump = QStringLiteral("dat_rent.dump");
const QString kDescription = QStringLiteral("backup-info.ini");
const QString kLogo = QStringLiteral("logo.bmp");
const QString kPictures = QStringLiteral("picture");
const QString kHandPrefix = QStringLiteral("backup-");
const QString kAutomaticPrefix = QStringLiteral("auto-");
const QString kPartialPrefix = QStringLiteral(".vt-partial-");
// The header tables of every kind of document.
const QStringList kDocumentTables = {QStringLiteral("invoice"), QStringLiteral("order0"),
                                     QStringLiteral("ordersv"), QStringLiteral("service"),
                                     QStringLiteral("v_rent")};

[[noreturn]] void fail(const QString& reason)
{
    throw BackupError(Kind::Failed, texts::kCopyFailed.arg(reason));
}

// An SQLite handle of our own, past the Qt driver: the online backup API works on two of them.
class SqliteFile
{
public:
    SqliteFile(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle_, flags, nullptr);
        if (rc != SQLITE_OK)
            error_ =
                handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : QString::fromUtf8(sqlite3_errstr(rc));
        else
            sqlite3_busy_timeout(handle_, 15000);
    }
    ~SqliteFile() { sqlite3_close_v2(handle_); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool isOpen() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    sqlite3* handle() const { return handle_; }
    QString lastError() const { return QString::fromUtf8(sqlite3_errmsg(handle_)); }

    // The first column of every row; nullopt with lastError() when the statement fails.
    std::optional<QStringList> column(const char* statement) const
    {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(handle_, statement, -1, &prepared, nullptr) != SQLITE_OK)
            return std::nullopt;
        QStringList values;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(prepared)) == SQLITE_ROW)
            values.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0))));
        sqlite3_finalize(prepared);
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return values;
    }

private:
    sqlite3* handle_ = nullptr;
    QString error_;
};

// Copies one database into another with SQLite's online backup API, in one step: the copy is the
// source as it was at one moment, whatever other workstations write meanwhile, and a destination
// that is a live database is replaced in one transaction. Returns the engine's error text, or empty.
QString onlineCopy(const SqliteFile& from, const SqliteFile& to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        return to.lastError();
    int rc = SQLITE_OK;
    const QDateTime giveUp = QDateTime::currentDateTimeUtc().addSecs(60);
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && QDateTime::currentDateTimeUtc() < giveUp);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    return {};
}

QStringList integrityProblems(const SqliteFile& file)
{
    const auto lines = file.column("PRAGMA integrity_check");
    if (!lines)
        return {file.lastError()};
    QStringList problems;
    for (const QString& line : *lines)
        if (line != QLatin1String("ok"))
            problems.append(line);
    return problems;
}

qint64 documentCount(const SqliteFile& file)
{
    const auto tables = file.column("select name from sqlite_master where type = 'table'");
    qint64 count = 0;
    for (const QString& table : kDocumentTables)
        if (tables && tables->contains(table))
            // Names from our own list, never from the user.
            if (const auto n =
                    file.column(QStringLiteral("select count(*) from %1").arg(table).toUtf8().constData()))
                count += n->value(0).toLongLong();
    return count;
}

bool removeTree(const QString& path)
{
    return QDir(path).removeRecursively();
}

// Copies a folder's files (and folders) into a new folder; false on the first failure.
bool copyTree(const QString& from, const QString& to, QString& error)
{
    if (!QDir().mkpath(to)) {
        error = texts::kCannotMakeFolder.arg(to);
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = QDir(to).filePath(source.relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) {
                error = texts::kCannotMakeFolder.arg(target);
                return false;
            }
        } else if (QFile file(entry.filePath()); !file.copy(target)) {
            error = QStringLiteral("%1: %2").arg(entry.filePath(), file.errorString());
            return false;
        }
    }
    return true;
}

QString engineName(Engine engine)
{
    return engine == Engine::SQLite ? texts::kEmbedded : texts::kServer;
}

// The moment and kind a backup's folder name says; nullopt for anything else. The year is Buddhist
// era, as on every document, and written out by hand: moving a 29 February by 543 years would not
// come back to it.
std::optional<std::pair<QDateTime, BackupKind>> nameMoment(const QString& name)
{
    for (const auto& [prefix, kind] :
         {std::pair{kHandPrefix, BackupKind::Hand}, std::pair{kAutomaticPrefix, BackupKind::Automatic}}) {
        if (!name.startsWith(prefix))
            continue;
        const QString stamp = name.mid(prefix.size());
        bool isYear = false;
        const int year = stamp.left(4).toInt(&isYear) - 543;
        const QDate date(year, stamp.mid(5, 2).toInt(), stamp.mid(8, 2).toInt());
        const QTime time = QTime::fromString(stamp.mid(11), QStringLiteral("HHmmss"));
        if (!isYear || stamp.size() != 17 || !date.isValid() || !time.isValid())
            return std::nullopt;
        return std::pair{QDateTime(date, time), kind};
    }
    return std::nullopt;
}

QString backupName(const QDateTime& now, BackupKind kind)
{
    return (kind == BackupKind::Automatic ? kAutomaticPrefix : kHandPrefix) +
           QStringLiteral("%1-%2")
               .arg(now.date().year() + 543)
               .arg(now.toString(QStringLiteral("MM-dd_HHmmss")));
}

QString settingsPath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QLatin1String(kBackupSettingsFileName));
}

void recordGoodBackup(const QString& dataFolder, const BackupSummary& made)
{
    QSettings file(settingsPath(dataFolder), QSettings::IniFormat);
    file.setValue(QStringLiteral("last/made_at"), made.madeAt.toString(Qt::ISODate));
    file.setValue(QStringLiteral("last/path"), made.path);
    file.sync();
}

struct ServerDump
{
    qint64 documents = 0;
};

// pg_dump in custom format inside one repeatable-read snapshot, which also counts the documents, so
// the count describes exactly what the dump holds.
ServerDump dumpServer(const ConnectionSettings& settings, const PostgresTarget& target, const QString& file)
{
    const QString pgDump = PostgresToolPath(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        throw BackupError(Kind::Refused, texts::kNoPgDump);
    ServerDump dump;
    Connection connection(settings);
    try {
        QSqlDatabase database = connection.database();
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("begin isolation level repeatable read")) ||
            !query.exec(QStringLiteral("select pg_export_snapshot()")) || !query.next())
            fail(query.lastError().text());
        const QString snapshot = query.value(0).toString();
        for (const QString& table : kDocumentTables) {
            QSqlQuery count(database);
            if (count.exec(QStringLiteral("select count(*) from %1").arg(table)) && count.next())
                dump.documents += count.value(0).toLongLong();
            else
                fail(count.lastError().text());
        }
        QProcess process;
        QStringList arguments{QStringLiteral("--format=custom"),
                              QStringLiteral("--no-password"),
                              QStringLiteral("--snapshot=") + snapshot,
                              QStringLiteral("--host=") + target.host,
                              QStringLiteral("--port=") + QString::number(target.port),
                              QStringLiteral("--file=") + file};
        if (!target.user.isEmpty())
            arguments.append(QStringLiteral("--username=") + target.user);
        arguments.append(QStringLiteral("--dbname=") + target.database);
        process.start(pgDump, arguments);
        if (!process.waitForFinished(30 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            fail(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        query.exec(QStringLiteral("commit"));
    } catch (const DbError& error) {
        fail(error.engineText());
    }
    return dump;
}

// A dump pg_restore can read through to its end.
QStringList dumpProblems(const QString& file)
{
    const QString pgRestore = PostgresToolPath(QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty())
        return {texts::kNoPgRestore};
    // Read through to the end, every table's data too, into nothing.
    QProcess process;
    process.start(pgRestore, {QStringLiteral("--file=") + QProcess::nullDevice(), file});
    if (!process.waitForFinished(10 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
    return {};
}

void writeDescription(const QString& folder, const BackupSummary& summary, BackupKind kind)
{
    // Inside the folder being built, which is put in place whole: a plain write will do.
    QFile file(QDir(folder).filePath(kDescription));
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    const QString text =
        QStringLiteral("[backup]\nmade_at=%1\nengine=%2\ndocuments=%3\nkind=%4\n")
            .arg(summary.madeAt.toString(Qt::ISODate),
                 summary.engine == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"))
            .arg(summary.documents)
            .arg(kind == BackupKind::Automatic ? QStringLiteral("automatic") : QStringLiteral("hand"));
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(file.errorString());
}

// Copies the logo and the photographs into the folder being built.
void copyDataFiles(const QString& dataFolder, const QString& into)
{
    const QDir data(dataFolder);
    if (QFileInfo::exists(data.filePath(kLogo)))
        if (QFile logo(data.filePath(kLogo)); !logo.copy(QDir(into).filePath(kLogo)))
            fail(QStringLiteral("%1: %2").arg(logo.fileName(), logo.errorString()));
    if (QFileInfo(data.filePath(kPictures)).isDir())
        if (QString error; !copyTree(data.filePath(kPictures), QDir(into).filePath(kPictures), error))
            fail(error);
}

// The database's folder for the lock, as the database tools find it.
QString lockFolderOf(const ConnectionSettings& settings)
{
    return QFileInfo(settings.DatabaseFile).absolutePath();
}

QStringList automaticBackups(const QString& folder)
{
    QStringList names;
    for (const QString& name :
         QDir(folder).entryList({kAutomaticPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (nameMoment(name))
            names.append(name);
    return names;
}

void rotate(const QString& folder, const BackupPolicy& policy)
{
    QList<QDateTime> made;
    const QStringList names = automaticBackups(folder);
    for (const QString& name : names)
        made.append(nameMoment(name)->first);
    const QList<QDateTime> keep = BackupsToKeep(made, policy);
    for (const QString& name : names)
        if (!keep.contains(nameMoment(name)->first))
            removeTree(QDir(folder).filePath(name));
}

} // namespace

QString PostgresToolPath(const QString& program)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty())
        return found;
    // Debian keeps each server version's programs in its own folder, the newest last.
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto version = versions.crbegin(); version != versions.crend(); ++version)
        if (const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*version, program);
            QFileInfo(path).isExecutable())
            return path;
    return {};
}

bool OnSameDisk(const QString& a, const QString& b)
{
    // A folder not made yet lands on the disk of its nearest existing parent.
    const auto existing = [](QString path) {
        QFileInfo info(path);
        while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
            info = QFileInfo(info.absolutePath());
        return info.absoluteFilePath();
    };
    const QStorageInfo first(existing(a)), second(existing(b));
    return first.isValid() && second.isValid() && first.device() == second.device();
}

BackupSummary MakeBackup(const ConnectionSettings& settings, const QString& targetFolder,
                         const QDateTime& now, BackupKind kind)
{
    const QString name = backupName(now, kind);
    const QString finalPath = QDir(QDir(targetFolder).absolutePath()).filePath(name);
    if (const auto refusal = BackupFolderRefusal(settings.DataFolder, targetFolder))
        throw BackupError(Kind::Refused, *refusal);
    // Nor beside a database kept in a folder of its own.
    if (RefuseDataFolderFile(QDir(finalPath).filePath(kEmbeddedCopy), lockFolderOf(settings) + u'/'))
        throw BackupError(Kind::Refused, texts::kTargetInsideData.arg(targetFolder, settings.DataFolder));
    const std::optional<PostgresTarget> server = PostgresTargetFor(settings.DataFolder);
    if (server && PostgresToolPath(QStringLiteral("pg_dump")).isEmpty())
        throw BackupError(Kind::Refused, texts::kNoPgDump);
    if (!server && !QFileInfo::exists(settings.DatabaseFile))
        throw BackupError(Kind::Refused, texts::kNoDatabase.arg(settings.DatabaseFile));
    if (QFileInfo::exists(finalPath))
        throw BackupError(Kind::Refused, texts::kAlreadyThere.arg(finalPath));
    if (!QDir().mkpath(targetFolder))
        throw BackupError(Kind::Failed, texts::kCannotMakeFolder.arg(targetFolder));

    const QString partial = QDir(targetFolder).filePath(kPartialPrefix + name);
    removeTree(partial);
    if (!QDir().mkpath(partial))
        throw BackupError(Kind::Failed, texts::kCannotMakeFolder.arg(partial));
    BackupSummary summary;
    summary.madeAt = now;
    summary.path = QDir::toNativeSeparators(finalPath);
    try {
        if (server) {
            summary.engine = Engine::PostgreSQL;
            const QString dump = QDir(partial).filePath(kServerDump);
            summary.documents = dumpServer(settings, *server, dump).documents;
            if (const QStringList problems = dumpProblems(dump); !problems.isEmpty())
                throw BackupError(Kind::Failed, texts::kCopyDamaged.arg(problems.join(u'\n')));
        } else {
            const QString copyPath = QDir(partial).filePath(kEmbeddedCopy);
            {
                const SqliteFile source(settings.DatabaseFile, SQLITE_OPEN_READWRITE);
                if (!source.isOpen())
                    fail(source.error());
                const SqliteFile copy(copyPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                // A new file that is thrown away on any failure needs no journal, nor a flush at
                // every step: it is flushed once, whole, before it is put in place.
                if (!copy.isOpen() || !copy.column("PRAGMA synchronous = OFF") ||
                    !copy.column("PRAGMA journal_mode = OFF"))
                    fail(copy.isOpen() ? copy.lastError() : copy.error());
                if (const QString error = onlineCopy(source, copy); !error.isEmpty())
                    fail(error);
                // One plain file, whatever journal the live database keeps.
                if (!copy.column("PRAGMA journal_mode = DELETE"))
                    fail(copy.lastError());
            }
            if (QFile written(copyPath);
                !written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
                fail(written.errorString());
            const SqliteFile check(copyPath, SQLITE_OPEN_READONLY);
            const QStringList problems =
                check.isOpen() ? integrityProblems(check) : QStringList{check.error()};
            if (!problems.isEmpty())
                throw BackupError(Kind::Failed, texts::kCopyDamaged.arg(problems.mid(0, 10).join(u'\n')));
            summary.documents = documentCount(check);
        }
        copyDataFiles(settings.DataFolder, partial);
        writeDescription(partial, summary, kind);
        if (!QDir().rename(partial, finalPath))
            fail(texts::kCannotMakeFolder.arg(finalPath));
    } catch (...) {
        removeTree(partial);
        throw;
    }
    recordGoodBackup(settings.DataFolder, summary);
    return summary;
}

BackupSummary ReadBackup(const QString& backupPath)
{
    QFileInfo given(backupPath);
    const QString folder = given.isDir() ? given.absoluteFilePath() : given.absolutePath();
    const QSettings description(QDir(folder).filePath(kDescription), QSettings::IniFormat);
    const QString engine = description.value(QStringLiteral("backup/engine")).toString();
    const QDateTime madeAt =
        QDateTime::fromString(description.value(QStringLiteral("backup/made_at")).toString(), Qt::ISODate);
    if (!given.exists() || !madeAt.isValid() ||
        (engine != QLatin1String("sqlite") && engine != QLatin1String("postgresql")))
        throw BackupError(Kind::Refused, texts::kNotABackup.arg(backupPath));
    BackupSummary summary;
    summary.path = QDir::toNativeSeparators(folder);
    summary.madeAt = madeAt;
    if (engine == QLatin1String("postgresql")) {
        summary.engine = Engine::PostgreSQL;
        const QString dump = QDir(folder).filePath(kServerDump);
        if (!QFileInfo::exists(dump))
            throw BackupError(Kind::Refused, texts::kNotABackup.arg(backupPath));
        if (const QStringList problems = dumpProblems(dump); !problems.isEmpty())
            throw BackupError(Kind::Refused, texts::kBackupDamaged.arg(backupPath, problems.join(u'\n')));
        summary.documents = description.value(QStringLiteral("backup/documents")).toLongLong();
        return summary;
    }
    const QString copyPath = QDir(folder).filePath(kEmbeddedCopy);
    if (!QFileInfo::exists(copyPath))
        throw BackupError(Kind::Refused, texts::kNotABackup.arg(backupPath));
    const SqliteFile copy(copyPath, SQLITE_OPEN_READONLY);
    QStringList problems = copy.isOpen() ? integrityProblems(copy) : QStringList{copy.error()};
    if (problems.isEmpty()) {
        const auto tables = copy.column("select name from sqlite_master where type = 'table'");
        if (!tables || !tables->contains(QStringLiteral("velmosys")))
            problems.append(texts::kNotABackup.arg(backupPath));
    }
    if (!problems.isEmpty())
        throw BackupError(Kind::Refused,
                          texts::kBackupDamaged.arg(backupPath, problems.mid(0, 10).join(u'\n')));
    summary.documents = documentCount(copy);
    return summary;
}

namespace {

// The logo and photographs of a backup, copied beside the data folder's own under hidden names
// first, so that putting them in place is only renames.
class StagedDataFiles
{
public:
    StagedDataFiles(const QString& backupFolder, const QString& dataFolder, const QDateTime& now)
        : data_(dataFolder), stamp_(now.toString(QStringLiteral("yyyyMMddHHmmss")))
    {
        const QDir backup(backupFolder);
        hasLogo_ = QFileInfo::exists(backup.filePath(kLogo));
        if (hasLogo_)
            if (QFile logo(backup.filePath(kLogo)); !logo.copy(staged(kLogo)))
                failRestore(logo.errorString());
        hasPictures_ = QFileInfo(backup.filePath(kPictures)).isDir();
        if (QString error; hasPictures_ && !copyTree(backup.filePath(kPictures), staged(kPictures), error))
            failRestore(error);
    }
    ~StagedDataFiles()
    {
        QFile::remove(staged(kLogo));
        removeTree(staged(kPictures));
        removeTree(old(kPictures));
    }
    StagedDataFiles(const StagedDataFiles&) = delete;
    StagedDataFiles& operator=(const StagedDataFiles&) = delete;

    void putInPlace()
    {
        if (hasLogo_) {
            QFile::remove(data_.filePath(kLogo));
            QFile::rename(staged(kLogo), data_.filePath(kLogo));
        }
        if (QFileInfo(data_.filePath(kPictures)).isDir())
            QDir().rename(data_.filePath(kPictures), old(kPictures));
        if (hasPictures_)
            QDir().rename(staged(kPictures), data_.filePath(kPictures));
    }

private:
    [[noreturn]] void failRestore(const QString& reason)
    {
        QFile::remove(staged(kLogo));
        removeTree(staged(kPictures));
        throw BackupError(Kind::Failed, reason);
    }
    QString staged(const QString& name) const
    {
        return data_.filePath(QStringLiteral(".vt-restore-%1-%2").arg(stamp_, name));
    }
    QString old(const QString& name) const
    {
        return data_.filePath(QStringLiteral(".vt-old-%1-%2").arg(stamp_, name));
    }

    QDir data_;
    QString stamp_;
    bool hasLogo_ = false;
    bool hasPictures_ = false;
};

void restoreServer(const PostgresTarget& target, const QString& dump)
{
    const QString pgRestore = PostgresToolPath(QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty())
        throw BackupError(Kind::Refused, texts::kNoPgRestore);
    QProcess process;
    QStringList arguments{QStringLiteral("--clean"),
                          QStringLiteral("--if-exists"),
                          QStringLiteral("--single-transaction"),
                          QStringLiteral("--exit-on-error"),
                          QStringLiteral("--no-owner"),
                          QStringLiteral("--no-password"),
                          QStringLiteral("--host=") + target.host,
                          QStringLiteral("--port=") + QString::number(target.port)};
    if (!target.user.isEmpty())
        arguments.append(QStringLiteral("--username=") + target.user);
    arguments << QStringLiteral("--dbname=") + target.database << dump;
    process.start(pgRestore, arguments);
    if (!process.waitForFinished(30 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw BackupError(Kind::Failed, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
}

} // namespace

BackupSummary RestoreBackup(const ConnectionSettings& settings, const QString& backupPath,
                            const QDateTime& now)
{
    const BackupSummary backup = ReadBackup(backupPath);
    const std::optional<PostgresTarget> server = PostgresTargetFor(settings.DataFolder);
    const Engine engine = server ? Engine::PostgreSQL : Engine::SQLite;
    if (backup.engine != engine)
        throw BackupError(Kind::Refused,
                          texts::kOtherEngine.arg(backupPath, engineName(backup.engine), engineName(engine)));
    if (server && PostgresToolPath(QStringLiteral("pg_restore")).isEmpty())
        throw BackupError(Kind::Refused, texts::kNoPgRestore);
    if (!server && !QFileInfo::exists(settings.DatabaseFile))
        throw BackupError(Kind::Refused, texts::kNoDatabase.arg(settings.DatabaseFile));

    try {
        // Nobody else may have the database open: their windows would go on from data that is gone.
        ExclusiveDatabaseUse alone(lockFolderOf(settings));
        const auto serverAlone = [&settings] {
            auto use = std::make_unique<ServerToolUse>(settings);
            use->refuseWhenOthersConnected();
            return use;
        };
        // Asked before anything is written; the dump keeping the current data aside needs the
        // tools' lock free, so it is taken again for the restore itself.
        if (server)
            serverAlone();
        const BackupPolicy policy = ReadBackupPolicy(settings.DataFolder);
        const BackupSummary keptAside =
            MakeBackup(settings, AutomaticBackupFolder(settings.DataFolder, policy), now, BackupKind::Hand);
        try {
            StagedDataFiles files(backup.path, settings.DataFolder, now);
            if (server) {
                const auto use = serverAlone();
                restoreServer(*server, QDir(backup.path).filePath(kServerDump));
            } else {
                const SqliteFile from(QDir(backup.path).filePath(kEmbeddedCopy), SQLITE_OPEN_READONLY);
                const SqliteFile live(settings.DatabaseFile, SQLITE_OPEN_READWRITE);
                if (!from.isOpen() || !live.isOpen())
                    throw BackupError(Kind::Failed, from.isOpen() ? live.error() : from.error());
                // One write transaction on the live file: it holds the backup or stays as it was.
                if (const QString error = onlineCopy(from, live); !error.isEmpty())
                    throw BackupError(Kind::Failed, error);
            }
            files.putInPlace();
        } catch (const BackupError& error) {
            throw BackupError(Kind::Failed, texts::kRestoreFailed.arg(error.text(), keptAside.path));
        }
        return keptAside;
    } catch (const DbError& error) {
        throw BackupError(error.isLock() ? Kind::Refused : Kind::Failed, error.engineText());
    }
}

BackupPolicy ReadBackupPolicy(const QString& dataFolder)
{
    const QSettings file(settingsPath(dataFolder), QSettings::IniFormat);
    BackupPolicy policy;
    const auto count = [&file](const char* key, int fallback) {
        bool ok = false;
        const int value = file.value(QString::fromLatin1(key)).toInt(&ok);
        return ok && value >= 0 ? value : fallback;
    };
    policy.folder = file.value(QStringLiteral("automatic/folder")).toString();
    policy.daily = count("automatic/daily", policy.daily);
    policy.weekly = count("automatic/weekly", policy.weekly);
    policy.monthly = count("automatic/monthly", policy.monthly);
    return policy;
}

void WriteBackupPolicy(const QString& dataFolder, const BackupPolicy& policy)
{
    QSettings file(settingsPath(dataFolder), QSettings::IniFormat);
    file.setValue(QStringLiteral("automatic/folder"), policy.folder);
    file.setValue(QStringLiteral("automatic/daily"), policy.daily);
    file.setValue(QStringLiteral("automatic/weekly"), policy.weekly);
    file.setValue(QStringLiteral("automatic/monthly"), policy.monthly);
    file.sync();
    if (file.status() != QSettings::NoError)
        throw BackupError(Kind::Failed, texts::kCopyFailed.arg(settingsPath(dataFolder)));
}

QString AutomaticBackupFolder(const QString& dataFolder, const BackupPolicy& policy)
{
    if (!policy.folder.trimmed().isEmpty())
        return policy.folder;
    return QDir(dataFolder).filePath(QStringLiteral("backup"));
}

std::optional<QString> BackupFolderRefusal(const QString& dataFolder, const QString& folder)
{
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        return texts::kTargetIsFile.arg(folder);
    // Never among the data folder's own files (the photographs, the database's names), which a
    // backup copies or which the program rewrites.
    if (RefuseDataFolderFile(QDir(QDir(folder).absolutePath()).filePath(kHandPrefix), dataFolder))
        return texts::kTargetInsideData.arg(folder, dataFolder);
    return std::nullopt;
}

QString BackupPolicyNote(const QString& dataFolder, const BackupPolicy& policy)
{
    if (PostgresTargetFor(dataFolder) && PostgresToolPath(QStringLiteral("pg_dump")).isEmpty())
        return texts::kNoPgDump;
    if (OnSameDisk(AutomaticBackupFolder(dataFolder, policy), dataFolder))
        return texts::kSameDisk;
    return {};
}

std::optional<GoodBackup> LastGoodBackup(const QString& dataFolder)
{
    const QSettings file(settingsPath(dataFolder), QSettings::IniFormat);
    GoodBackup last{QDateTime::fromString(file.value(QStringLiteral("last/made_at")).toString(), Qt::ISODate),
                    file.value(QStringLiteral("last/path")).toString()};
    if (!last.madeAt.isValid() || last.path.isEmpty())
        return std::nullopt;
    return last;
}

QString LastBackupText(const QString& dataFolder)
{
    const std::optional<GoodBackup> last = LastGoodBackup(dataFolder);
    return last ? texts::kLastGood.arg(ThaiMomentText(last->madeAt), last->path) : texts::kNoGoodBackup;
}

QList<QDateTime> BackupsToKeep(const QList<QDateTime>& made, const BackupPolicy& policy)
{
    QList<QDateTime> newestFirst = made;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    QList<QDateTime> keep;
    const auto keepNewestOf = [&](int periods, auto periodOf) {
        QSet<qint64> seen;
        for (const QDateTime& moment : newestFirst) {
            const qint64 period = periodOf(moment.date());
            if (seen.contains(period))
                continue;
            if (seen.size() == periods)
                break;
            seen.insert(period);
            if (!keep.contains(moment))
                keep.append(moment);
        }
    };
    keepNewestOf(policy.daily, [](const QDate& d) { return d.toJulianDay(); });
    keepNewestOf(policy.weekly, [](const QDate& d) {
        int year = 0;
        const int week = d.weekNumber(&year);
        return qint64(year) * 100 + week;
    });
    keepNewestOf(policy.monthly, [](const QDate& d) { return qint64(d.year()) * 100 + d.month(); });
    std::sort(keep.begin(), keep.end());
    return keep;
}

namespace {

// A server database without pg_dump on this machine: the settings' note says so, the schedule
// makes nothing rather than warn at every start.
bool cannotDump(const ConnectionSettings& settings)
{
    return PostgresTargetFor(settings.DataFolder) && PostgresToolPath(QStringLiteral("pg_dump")).isEmpty();
}

} // namespace

std::optional<BackupSummary> BackupAtStartOfDay(const ConnectionSettings& settings, const QDateTime& now)
{
    if (cannotDump(settings))
        return std::nullopt;
    const BackupPolicy policy = ReadBackupPolicy(settings.DataFolder);
    const QString folder = AutomaticBackupFolder(settings.DataFolder, policy);
    for (const QString& name : automaticBackups(folder))
        if (nameMoment(name)->first.date() == now.date())
            return std::nullopt;
    BackupSummary made = MakeBackup(settings, folder, now, BackupKind::Automatic);
    rotate(folder, policy);
    return made;
}

std::optional<BackupSummary> BackupAtClose(const ConnectionSettings& settings, const QDateTime& now)
{
    if (cannotDump(settings))
        return std::nullopt;
    try {
        // Only the last copy using the data folder makes it; others still write.
        ExclusiveDatabaseUse alone(lockFolderOf(settings));
        const BackupPolicy policy = ReadBackupPolicy(settings.DataFolder);
        const QString folder = AutomaticBackupFolder(settings.DataFolder, policy);
        BackupSummary made = MakeBackup(settings, folder, now, BackupKind::Automatic);
        rotate(folder, policy);
        return made;
    } catch (const DbError& error) {
        if (error.isLock())
            return std::nullopt;
        throw BackupError(Kind::Failed, error.engineText());
    }
}

} // namespace vt
