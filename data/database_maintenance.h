#pragma once

#include "data/connection_settings.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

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

// Sole use of a server database for a tool, on a connection of its own: holds the tools' advisory
// lock for as long as it lives. Both throw DbError (table locked).
class ServerToolUse
{
public:
    explicit ServerToolUse(const ConnectionSettings& settings);
    ~ServerToolUse();
    ServerToolUse(const ServerToolUse&) = delete;
    ServerToolUse& operator=(const ServerToolUse&) = delete;

    // Refuses while another session (another workstation) uses the database.
    void refuseWhenOthersConnected();

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// The problems the embedded engine's integrity check lists; empty when it says "ok".
QStringList IntegrityProblems(Connection& connection);

// The others on the server database, one name each, as the user knows them: the machine and the
// process of another copy of this program, the name or address of anything else. This process's
// own windows are not counted.
QStringList OtherServerSessions(Connection& connection);

// On a PostgreSQL server a database tool holds this advisory lock while it works, and every
// connection of the program looks for it when it opens: a copy whose windows lost their connection
// cannot come back in the middle of a repair.
inline constexpr qint64 kServerToolLockKey = 0x76616e7461; // "vanta"

namespace maintenance_texts {
inline const QString kToolAtWork =
    QStringLiteral("ขณะนี้กำลังซ่อมแซมหรือจัดระเบียบฐานข้อมูล %1 อยู่  รอสักครู่ แล้วดำเนินการใหม่อีกครั้ง");
inline const QString kUsersOnServer =
    QStringLiteral("ขณะนี้มีผู้ใช้อื่นเปิดฐานข้อมูลนี้อยู่ %1 ราย (%2)  กรุณาปิดโปรแกรมทุกเครื่องที่ใช้ฐานข้อมูลนี้ก่อน "
                   "แล้วลองใหม่อีกครั้ง");
// A copy of the program on machine %1, process %2.
inline const QString kWorkstation = QStringLiteral("เครื่อง %1 โปรแกรมหมายเลข %2");
inline const QString kUnnamedSession = QStringLiteral("ไม่ทราบชื่อ");
} // namespace maintenance_texts

} // namespace vt
