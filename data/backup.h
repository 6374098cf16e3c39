#pragma once

#include "data/connection_settings.h"
#include "data/db_error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace vt {

// A backup is a folder holding a consistent copy of the database (a SQLite file, or a PostgreSQL
// custom-format dump), the logo, the photographs and a small description. It is built in a hidden
// folder beside its final place and renamed into place only after its copy passed the check, so a
// failure (a full disk, a pulled USB stick) leaves no half backup and the older ones as they were.

// Why a backup or a restore did not happen: refused (it cannot do what was asked; nothing was
// touched) or failed on the way (nothing was left behind, the data as it was).
class BackupError
{
public:
    enum class Kind
    {
        Refused,
        Failed
    };
    BackupError(Kind kind, QString text) : kind_(kind), text_(std::move(text)) {}
    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    Kind kind_;
    QString text_;
};

enum class BackupKind
{
    Hand,      // made by someone; never removed by the program
    Automatic, // made on the schedule; rotated
};

// What a backup holds, read from the backup itself.
struct BackupSummary
{
    QString path;
    QDateTime madeAt;
    Engine engine = Engine::SQLite;
    qint64 documents = 0; // sales and purchases, parts purchases, repair jobs, rentals
};

// Makes a backup of the data folder's database, logo and photographs as a new dated folder inside
// `targetFolder` (made when missing), checks its copy and returns where it went. Throws BackupError.
BackupSummary MakeBackup(const ConnectionSettings& settings, const QString& targetFolder,
                         const QDateTime& now, BackupKind kind = BackupKind::Hand);

// Reads and checks a backup folder (or the database file in it) without changing it. Throws
// BackupError (refused) when it is no backup, or its copy is damaged.
BackupSummary ReadBackup(const QString& backupPath);

// Puts a backup back in place of the data folder's database, logo and photographs. Refused while
// another copy of the program uses the database; the current data is first kept aside as a backup
// in the automatic backup folder. Returns that kept-aside backup. Throws BackupError.
BackupSummary RestoreBackup(const ConnectionSettings& settings, const QString& backupPath,
                            const QDateTime& now);

// Whether two paths (existing or not) live on the same disk: a dead disk would take both.
bool OnSameDisk(const QString& a, const QString& b);

// The PostgreSQL programs that make and read dumps; empty when they are not installed.
QString PostgresToolPath(const QString& program);

// The automatic backups' settings, kept in the data folder's backup.ini.
struct BackupPolicy
{
    QString folder; // empty: backup/ beside the database
    int daily = 7;
    int weekly = 4;
    int monthly = 12;
};
inline constexpr auto kBackupSettingsFileName = "backup.ini";

BackupPolicy ReadBackupPolicy(const QString& dataFolder);
// Throws BackupError (failed) when the file cannot be written.
void WriteBackupPolicy(const QString& dataFolder, const BackupPolicy& policy);
// Where the automatic backups go.
QString AutomaticBackupFolder(const QString& dataFolder, const BackupPolicy& policy);
// Why backups may not go into the folder (a file, or among the data folder's own files such as the
// photographs); nullopt when they may.
std::optional<QString> BackupFolderRefusal(const QString& dataFolder, const QString& folder);
// What the settings say under the automatic backups: that PostgreSQL's pg_dump is missing, or that
// the folder shares the data folder's disk; empty when neither.
QString BackupPolicyNote(const QString& dataFolder, const BackupPolicy& policy);

// The last backup that passed its check, hand or automatic, as this data folder recorded it.
struct GoodBackup
{
    QDateTime madeAt;
    QString path;
};
std::optional<GoodBackup> LastGoodBackup(const QString& dataFolder);
// When and where the last good backup went, as the exit reminder says it.
QString LastBackupText(const QString& dataFolder);

// Of the automatic backups made at these moments, those the policy keeps: the newest of each of the
// last `daily` days, `weekly` weeks and `monthly` months that have one.
QList<QDateTime> BackupsToKeep(const QList<QDateTime>& made, const BackupPolicy& policy);

// The schedule. At the first start of a day: a backup unless the automatic folder has one from
// today. When the program closes: a backup when no other copy uses the data folder. Both rotate
// the automatic folder afterwards. They return the backup made, nullopt when none was due (or a
// server database has no pg_dump here: the settings say so); throw BackupError.
std::optional<BackupSummary> BackupAtStartOfDay(const ConnectionSettings& settings, const QDateTime& now);
std::optional<BackupSummary> BackupAtClose(const ConnectionSettings& settings, const QDateTime& now);

namespace backup_texts {
inline const QString kNoDatabase = QStringLiteral("ไม่พบฐานข้อมูล %1");
inline const QString kTargetIsFile = QStringLiteral("%1 เป็นแฟ้ม ไม่ใช่โฟลเดอร์ จึงไม่สำรองข้อมูลลงไป");
inline const QString kTargetInsideData =
    QStringLiteral("จะไม่เก็บข้อมูลสำรองไว้ใน %1 : เป็นแฟ้มของโฟลเดอร์ข้อมูล %2  กรุณาเลือกโฟลเดอร์อื่น");
inline const QString kAlreadyThere = QStringLiteral("มีข้อมูลสำรอง %1 อยู่แล้ว");
inline const QString kCannotMakeFolder = QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ %1");
inline const QString kCopyFailed =
    QStringLiteral("สำรองข้อมูลไม่สำเร็จ (%1)  ไม่ได้เก็บแฟ้มสำรองที่ไม่ครบไว้ ข้อมูลสำรองเดิมยังอยู่ครบ");
inline const QString kCopyDamaged = QStringLiteral("แฟ้มสำรองตรวจสอบแล้วไม่สมบูรณ์ จึงไม่เก็บไว้:\n%1");
inline const QString kNoPgDump =
    QStringLiteral("ไม่พบโปรแกรม pg_dump ในเครื่องนี้ จึงสำรองฐานข้อมูลบนเครื่องแม่ข่าย PostgreSQL ไม่ได้  "
                   "กรุณาติดตั้ง PostgreSQL client (เช่น แพ็กเกจ postgresql-client) แล้วลองใหม่");
inline const QString kNoPgRestore =
    QStringLiteral("ไม่พบโปรแกรม pg_restore ในเครื่องนี้ จึงกู้คืนฐานข้อมูลบนเครื่องแม่ข่าย PostgreSQL ไม่ได้  "
                   "กรุณาติดตั้ง PostgreSQL client (เช่น แพ็กเกจ postgresql-client) แล้วลองใหม่");
inline const QString kNotABackup = QStringLiteral("%1 ไม่ใช่ข้อมูลสำรองของโปรแกรมนี้");
inline const QString kBackupDamaged =
    QStringLiteral("ข้อมูลสำรอง %1 ตรวจสอบแล้วไม่สมบูรณ์ จึงไม่นำมาใช้  ข้อมูลปัจจุบันไม่ได้เปลี่ยนแปลง:\n%2");
inline const QString kOtherEngine =
    QStringLiteral("ข้อมูลสำรอง %1 เป็นของฐานข้อมูล%2 แต่โฟลเดอร์ข้อมูลนี้ใช้ฐานข้อมูล%3  จึงไม่กู้คืน");
inline const QString kRestoreFailed =
    QStringLiteral("กู้คืนข้อมูลไม่สำเร็จ (%1)  ข้อมูลปัจจุบันไม่ได้เปลี่ยนแปลง  สำเนาข้อมูลก่อนกู้คืนอยู่ที่ %2");
inline const QString kSameDisk =
    QStringLiteral("ข้อมูลสำรองอยู่บนดิสก์เดียวกับโฟลเดอร์ข้อมูล  ถ้าดิสก์นี้เสีย ข้อมูลสำรองจะหายไปพร้อมกัน  "
                   "ควรเก็บสำเนาไว้ในดิสก์อื่น เช่น USB หรือเครื่องอื่นด้วย");
inline const QString kLastGood = QStringLiteral("สำรองข้อมูลที่ตรวจสอบแล้วครั้งล่าสุดเมื่อ %1\nเก็บไว้ที่ %2");
inline const QString kNoGoodBackup = QStringLiteral("ยังไม่เคยสำรองข้อมูลสำเร็จ");
inline const QString kEmbedded = QStringLiteral(" SQLite");
inline const QString kServer = QStringLiteral(" PostgreSQL");
} // namespace backup_texts

} // namespace vt
