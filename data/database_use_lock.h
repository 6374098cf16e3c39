#pragma once

#include <QString>
#include <optional>

namespace vt {

// The small file beside the database that tells running copies of the program apart from a
// database nobody uses.
inline constexpr auto kUseLockFileName = "dat_rent.lock";

// Shared use of a data folder: every running copy of the program holds it for as long as it works
// on the folder, so that the database tools can see whether anyone else has the database open.
// SQLite's own file locks are only taken while a statement runs, so they cannot tell this.
class DatabaseUseLock
{
public:
    DatabaseUseLock() = default;
    ~DatabaseUseLock();
    DatabaseUseLock(const DatabaseUseLock&) = delete;
    DatabaseUseLock& operator=(const DatabaseUseLock&) = delete;

    // Holds the folder's shared lock and lets go of the one held before. On failure nothing is
    // held and the file error is returned.
    std::optional<QString> switchFolder(const QString& dataFolder);
    void release();

    bool isHeld() const { return !key_.isEmpty(); }

private:
    QString key_;
};

// Sole use of a data folder while a tool rewrites the database. This process's own shared lock
// does not count against it: it is raised to the exclusive lock and lowered again afterwards.
class ExclusiveDatabaseUse
{
public:
    // Throws DbError (table locked) when another copy of the program uses the folder.
    explicit ExclusiveDatabaseUse(const QString& dataFolder);
    ~ExclusiveDatabaseUse();
    ExclusiveDatabaseUse(const ExclusiveDatabaseUse&) = delete;
    ExclusiveDatabaseUse& operator=(const ExclusiveDatabaseUse&) = delete;

private:
    QString key_;
};

namespace database_lock_texts {
inline const QString kInUse =
    QStringLiteral("ขณะนี้มีโปรแกรมอื่นเปิดใช้ฐานข้อมูลนี้อยู่  กรุณาปิดโปรแกรมทุกเครื่องที่ใช้ฐานข้อมูลนี้ก่อน "
                   "แล้วลองใหม่อีกครั้ง");
} // namespace database_lock_texts

} // namespace vt
