#pragma once

#include "data/connection_settings.h"

#include <QDateTime>
#include <QStringList>

namespace vt {

class Connection;

// What the engine's own check said before the repair and what it still says afterwards; both
// empty for a healthy database.
struct RepairReport
{
    QStringList found;
    QStringList remaining;
};

// The database tools. Both refuse, by throwing DbError, while another copy of the program has the
// database open, and report a missing database the way every window does.
RepairReport RepairDatabase(const ConnectionSettings& settings);
void CompactDatabase(const ConnectionSettings& settings);

// Writes a consistent copy of the embedded database, taken while others may keep working, into a
// new dated file in the folder, checks the copy and returns its path. Throws DbError; a copy that
// fails its check is removed.
QString BackupDatabase(const ConnectionSettings& settings, const QString& targetFolder, const QDateTime& now);

// The problems the embedded engine's integrity check lists; empty when it says "ok".
QStringList IntegrityProblems(Connection& connection);

// Sessions of other programs on the server database (this program's own windows not counted).
int OtherServerSessions(Connection& connection);

namespace maintenance_texts {
inline const QString kCopyDamaged = QStringLiteral("แฟ้มสำรอง %1 ตรวจสอบแล้วไม่สมบูรณ์ จึงลบทิ้ง:\n%2");
inline const QString kUsersOnServer =
    QStringLiteral("ขณะนี้มีผู้ใช้อื่นเปิดฐานข้อมูลนี้อยู่ %1 ราย  กรุณาปิดโปรแกรมทุกเครื่องที่ใช้ฐานข้อมูลนี้ก่อน "
                   "แล้วลองใหม่อีกครั้ง");
} // namespace maintenance_texts

} // namespace vt
