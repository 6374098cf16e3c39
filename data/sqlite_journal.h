#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QSqlDatabase;

namespace vt {

struct ConnectionSettings;

// A file beside the database saying a copy of the program has used it over the network; from then on
// every copy, the one on the machine holding the folder included, keeps the rollback journal.
inline constexpr auto kNetworkUseMarkerFileName = "dat_rent.shared";

// The statfs type of the file system holding a path, or nothing when it cannot be told.
using FileSystemTypeLookup = std::optional<qint64> (*)(const QString& path);

// Replaces the file system lookup (tests stand in for a network share); nullptr restores statfs.
void SetFileSystemTypeLookup(FileSystemTypeLookup lookup);

// True where other machines may reach the file too, or where the type cannot be told: a write-ahead
// log keeps its index in shared memory, which does not work across machines.
bool OnNetworkFileSystem(const QString& path);

enum class SqliteJournal
{
    WriteAheadLog, // readers never wait for a writer
    Rollback       // safe on a shared network folder
};

// The journal the database file should use: write-ahead on a local disk nobody reaches over the network.
SqliteJournal JournalFor(const QString& databaseFile);

// Puts the open SQLite connection in the journal JournalFor chooses and replaces the driver's growing
// back-off while a lock is held elsewhere with short fixed sleeps, up to timeoutMs. Throws DbError when
// a copy over the network finds the database in write-ahead mode held by a copy on its host.
void SetUpSqliteConnection(QSqlDatabase& db, const QString& databaseFile, int timeoutMs);

// The journal this copy of the program uses for the database, as the database tool shows it; empty
// on PostgreSQL. Opens nothing.
QString JournalModeText(const ConnectionSettings& settings);

namespace journal_texts {
inline const QString kWriteAheadLog = QStringLiteral("โหมดบันทึก SQLite : WAL (ดิสก์ในเครื่อง)");
inline const QString kRollback =
    QStringLiteral("โหมดบันทึก SQLite : rollback journal (โฟลเดอร์ใช้ร่วมกันผ่านเครือข่าย)");
inline const QString kHeldInWriteAheadLog =
    QStringLiteral("ฐานข้อมูล %1 ถูกเปิดแบบ WAL อยู่ที่เครื่องที่เก็บแฟ้ม ซึ่งใช้ผ่านเครือข่ายไม่ได้ "
                   "กรุณาปิดโปรแกรมที่เครื่องนั้นแล้วเปิดใหม่ จากนั้นลองอีกครั้ง");
} // namespace journal_texts

} // namespace vt
