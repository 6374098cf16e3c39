#include "data/database_use_lock.h"

#include "data/db_error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vt {

namespace {

#ifdef Q_OS_WIN
using Handle = HANDLE;

bool lockFile(Handle handle, bool exclusive)
{
    OVERLAPPED whole = {};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(handle, flags, 0, 1, 0, &whole);
}

void unlockFile(Handle handle)
{
    OVERLAPPED whole = {};
    UnlockFileEx(handle, 0, 1, 0, &whole);
}

// Windows locks belong to the handle: the process's own shared lock has to make way first.
bool raiseToExclusive(Handle handle)
{
    unlockFile(handle);
    if (lockFile(handle, true))
        return true;
    lockFile(handle, false);
    return false;
}

void lowerToShared(Handle handle)
{
    unlockFile(handle);
    lockFile(handle, false);
}

std::optional<Handle> openLockFile(const QString& path, QString& error)
{
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = QStringLiteral("ไม่สามารถเปิดแฟ้ม %1 (รหัส %2)").arg(path).arg(GetLastError());
        return std::nullopt;
    }
    return handle;
}

void closeLockFile(Handle handle)
{
    unlockFile(handle);
    CloseHandle(handle);
}

bool isConflict()
{
    return GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
}
#else
using Handle = int;

bool setLock(Handle handle, short type)
{
    struct flock whole = {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return fcntl(handle, F_SETLK, &whole) == 0;
}

bool lockFile(Handle handle, bool exclusive)
{
    return setLock(handle, exclusive ? F_WRLCK : F_RDLCK);
}

// POSIX locks belong to the process, so a new lock type simply replaces our own shared one.
bool raiseToExclusive(Handle handle)
{
    return setLock(handle, F_WRLCK);
}

void lowerToShared(Handle handle)
{
    setLock(handle, F_RDLCK);
}

std::optional<Handle> openLockFile(const QString& path, QString& error)
{
    const QByteArray name = QFile::encodeName(path);
    int handle = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (handle < 0 && (errno == EACCES || errno == EROFS))
        handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC); // enough for the shared lock
    if (handle < 0) {
        error =
            QStringLiteral("ไม่สามารถเปิดแฟ้ม %1 : %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    return handle;
}

void closeLockFile(Handle handle)
{
    ::close(handle);
}

bool isConflict()
{
    return errno == EAGAIN || errno == EACCES;
}
#endif

// POSIX drops every lock a process has on a file as soon as any one descriptor of that file is
// closed, so the process keeps a single descriptor per lock file and counts who holds it.
struct LockFile
{
    Handle handle;
    int sharedHolders = 0;
    bool exclusive = false;
};

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, LockFile>& registry()
{
    static QHash<QString, LockFile> files;
    return files;
}

// The same file reached by different spellings of the folder must meet the same entry.
std::optional<QString> lockFileKey(const QString& dataFolder, QString& error)
{
    const QString folder = QDir(dataFolder).canonicalPath();
    if (dataFolder.isEmpty() || folder.isEmpty()) {
        error = QStringLiteral("ไม่พบโฟลเดอร์ข้อมูล '%1'").arg(dataFolder);
        return std::nullopt;
    }
    return folder + QLatin1Char('/') + QLatin1String(kUseLockFileName);
}

std::optional<QString> acquireShared(const QString& dataFolder, QString& error)
{
    const auto key = lockFileKey(dataFolder, error);
    if (!key)
        return std::nullopt;
    QMutexLocker locker(&registryMutex());
    auto found = registry().find(*key);
    if (found != registry().end()) {
        ++found->sharedHolders;
        return key;
    }
    const auto handle = openLockFile(*key, error);
    if (!handle)
        return std::nullopt;
    if (!lockFile(*handle, false)) {
        // Only a running repair or compaction holds the file exclusively.
        error = database_lock_texts::kInUse;
        closeLockFile(*handle);
        return std::nullopt;
    }
    registry().insert(*key, LockFile{*handle, 1, false});
    return key;
}

void releaseShared(const QString& key)
{
    QMutexLocker locker(&registryMutex());
    auto found = registry().find(key);
    if (found == registry().end())
        return;
    if (--found->sharedHolders > 0 || found->exclusive)
        return;
    closeLockFile(found->handle);
    registry().erase(found);
}

} // namespace

DatabaseUseLock::~DatabaseUseLock()
{
    release();
}

std::optional<QString> DatabaseUseLock::switchFolder(const QString& dataFolder)
{
    // The new lock is taken before the old one goes, so that switching to the same folder never
    // leaves it unlocked for a moment.
    QString error;
    const auto key = acquireShared(dataFolder, error);
    release();
    if (!key)
        return error;
    key_ = *key;
    return std::nullopt;
}

void DatabaseUseLock::release()
{
    if (key_.isEmpty())
        return;
    releaseShared(key_);
    key_.clear();
}

ExclusiveDatabaseUse::ExclusiveDatabaseUse(const QString& dataFolder)
{
    QString error;
    const auto key = lockFileKey(dataFolder, error);
    if (!key)
        throw DbError(DbErrorKind::MissingDatabase, error);
    QMutexLocker locker(&registryMutex());
    auto found = registry().find(*key);
    if (found != registry().end()) {
        if (found->exclusive || !raiseToExclusive(found->handle))
            throw DbError(DbErrorKind::TableLocked, database_lock_texts::kInUse);
        found->exclusive = true;
    } else {
        const auto handle = openLockFile(*key, error);
        if (!handle)
            throw DbError(DbErrorKind::Other, error);
        if (!lockFile(*handle, true)) {
            const bool conflict = isConflict();
            closeLockFile(*handle);
            throw DbError(conflict ? DbErrorKind::TableLocked : DbErrorKind::Other,
                          conflict ? database_lock_texts::kInUse
                                   : QStringLiteral("ไม่สามารถล็อกแฟ้ม %1").arg(*key));
        }
        registry().insert(*key, LockFile{*handle, 0, true});
    }
    key_ = *key;
}

ExclusiveDatabaseUse::~ExclusiveDatabaseUse()
{
    QMutexLocker locker(&registryMutex());
    auto found = registry().find(key_);
    if (found == registry().end())
        return;
    found->exclusive = false;
    if (found->sharedHolders > 0) {
        lowerToShared(found->handle);
        return;
    }
    closeLockFile(found->handle);
    registry().erase(found);
}

} // namespace vt
