#include "data/sqlite_journal.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/sqlite_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <sqlite3.h>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <sys/vfs.h>
#endif

namespace vt {

namespace {

// statfs types of file systems whose files other machines may reach at the same time. FUSE is
// among them: sshfs, rclone and the like are FUSE, and a local one cannot be told from them.
constexpr qint64 kNetworkFileSystemTypes[] = {
    0x6969,     // NFS
    0x517B,     // SMB (smbfs)
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x65735546, // FUSE
    0x01021997, // 9P
    0x564C,     // NCP
    0x73757245, // Coda
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x00C36400, // Ceph
    0x0BD00BD0, // Lustre
    0x01161970, // GFS2
    0x7461636F, // OCFS2
};

std::optional<qint64> statfsType(const QString& path)
{
#if defined(Q_OS_WIN)
    // A UNC path or a mapped network drive.
    const QString root = QDir::toNativeSeparators(QFileInfo(path).absolutePath()).left(3);
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")) ||
        GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())) == DRIVE_REMOTE)
        return 0xFF534D42;
    return 0;
#else
    struct statfs info
    {
    };
    // The file may not exist yet; its folder then tells.
    const QFileInfo file(path);
    const QString existing = file.exists() ? file.absoluteFilePath() : file.absolutePath();
    if (statfs(QFile::encodeName(existing).constData(), &info) != 0)
        return std::nullopt;
    return static_cast<qint64>(static_cast<std::uint32_t>(info.f_type));
#endif
}

std::atomic<FileSystemTypeLookup> typeLookup{nullptr};

QString singleValue(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DbError::fromSql(Engine::SQLite, query.lastError());
    return query.next() ? query.value(0).toString().toLower() : QString();
}

// A waiting connection tries again every millisecond, so the lock goes to whoever asks first after
// it is let go rather than to whoever has waited least (SQLite's own wait sleeps up to 100 ms).
int waitBriefly(void* timeoutMs, int attempt)
{
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point waitingSince;
    if (attempt == 0)
        waitingSince = Clock::now();
    const auto limit = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeoutMs));
    if (Clock::now() - waitingSince >= limit)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

} // namespace

void SetFileSystemTypeLookup(FileSystemTypeLookup lookup)
{
    typeLookup = lookup;
}

bool OnNetworkFileSystem(const QString& path)
{
    const FileSystemTypeLookup lookup = typeLookup.load();
    const std::optional<qint64> type = lookup ? lookup(path) : statfsType(path);
    if (!type)
        return true;
    for (const qint64 network : kNetworkFileSystemTypes)
        if (*type == network)
            return true;
    return false;
}

namespace {

QString networkUseMarker(const QString& databaseFile)
{
    return QFileInfo(databaseFile).dir().filePath(QLatin1String(kNetworkUseMarkerFileName));
}

} // namespace

SqliteJournal JournalFor(const QString& databaseFile)
{
    return OnNetworkFileSystem(databaseFile) || QFileInfo::exists(networkUseMarker(databaseFile))
               ? SqliteJournal::Rollback
               : SqliteJournal::WriteAheadLog;
}

void SetUpSqliteConnection(QSqlDatabase& db, const QString& databaseFile, int timeoutMs)
{
    if (sqlite3* handle = SharedSqliteHandle(db))
        sqlite3_busy_handler(handle, waitBriefly, reinterpret_cast<void*>(std::intptr_t(timeoutMs)));

    const bool overNetwork = OnNetworkFileSystem(databaseFile);
    if (!overNetwork && !QFileInfo::exists(networkUseMarker(databaseFile))) {
        // Another copy in the middle of a write keeps the journal as it is until a later opening.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        return;
    }
    if (overNetwork) {
        // The copy on the machine holding the folder keeps the rollback journal from its next start.
        QFile marker(networkUseMarker(databaseFile));
        if (!marker.exists() && marker.open(QIODevice::WriteOnly))
            marker.close();
    }
    // Leaving write-ahead mode needs every other copy to have let go of the file.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (overNetwork && singleValue(db, QStringLiteral("PRAGMA journal_mode")) == QLatin1String("wal"))
        throw DbError(DbErrorKind::TableLocked, journal_texts::kHeldInWriteAheadLog.arg(databaseFile));
}

QString JournalModeText(const ConnectionSettings& settings)
{
    if (Connection(settings).engine() != Engine::SQLite)
        return QString();
    return JournalFor(settings.DatabaseFile) == SqliteJournal::WriteAheadLog ? journal_texts::kWriteAheadLog
                                                                             : journal_texts::kRollback;
}

} // namespace vt
