#pragma once

#include "widgets/child_window.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vt {

// The database tool, opened before anyone logs in: either compacts and repairs the database, or
// makes a checked backup and restores one. Backup and restore copy every record, so they ask for an
// administrator's login in the tool, each time.
class TDataTools : public ChildWindow
{
    Q_OBJECT

public:
    enum class Operations
    {
        Repair, // compact and repair
        Backup, // backup and restore
    };
    explicit TDataTools(Operations operations = Operations::Repair, QWidget* parent = nullptr);
    explicit TDataTools(QWidget* parent) : TDataTools(Operations::Repair, parent) {}

    void Compact();
    void Repair();
    void Backup();
    void Restore();

    // How the folder for a backup, and the backup to restore, are asked for; tests answer them
    // themselves. An empty answer means the user cancelled.
    using FolderChooser = std::function<QString(QWidget* parent)>;
    static void setFolderChooser(FolderChooser chooser);
    using BackupChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;
    static void setBackupChooser(BackupChooser chooser);

protected:
    void firstActivation() override;
    void showEvent(QShowEvent* event) override;

private:
    // Points the tool at the database named by the data folder's own app_path.txt, as the
    // operations always do; nullopt after the file error has been shown. Throws DbError when the
    // database cannot be opened (when asked to open it).
    std::optional<ConnectionSettings> pointAtDataFolder(bool open = true);
    void setOperationsEnabled(bool enabled);
    void showCompanyName();
    // The data folder's settings once an administrator's login was given; nullopt after the
    // refusal has been shown.
    std::optional<ConnectionSettings> administratorSignedIn();

    QPushButton* compact_ = nullptr;
    QPushButton* repair_ = nullptr;
    QPushButton* backup_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLineEdit* adminName_ = nullptr;
    QLineEdit* adminPassword_ = nullptr;
    QLineEdit* company_ = nullptr;
    bool placed_ = false;
};

namespace data_tools_texts {
inline const QString kCaption = QStringLiteral(" Vanta Data Tools");
inline const QString kDone = QStringLiteral("เสร็จแล้ว ...");
inline const QString kFoundAndRepaired = QStringLiteral("ตรวจพบปัญหาในฐานข้อมูล และซ่อมแล้ว :\n%1");
inline const QString kStillDamaged =
    QStringLiteral("ซ่อมฐานข้อมูลไม่สำเร็จ ยังพบปัญหา :\n%1\n\nกรุณานำข้อมูลที่สำรองไว้ล่าสุดมาใช้แทน");
inline const QString kBackedUp =
    QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว และตรวจสอบแฟ้มสำรองแล้วใช้งานได้\nเก็บไว้ที่ %1\n(เอกสาร %2 รายการ)");
inline const QString kBackupCaption = QStringLiteral(" สำรองข้อมูล / กู้คืนข้อมูล");
inline const QString kRestoreQuestion =
    QStringLiteral("ข้อมูลสำรองเมื่อ %1\nมีเอกสาร %2 รายการ\n%3\n\nต้องการกู้คืนข้อมูลนี้แทนข้อมูลปัจจุบันหรือไม่ ?\n"
                   "(ข้อมูลปัจจุบันจะถูกเก็บสำรองไว้ก่อน)");
inline const QString kRestored = QStringLiteral("กู้คืนข้อมูลเรียบร้อยแล้ว\nข้อมูลก่อนกู้คืนเก็บสำรองไว้ที่ %1");
inline const QString kChooseBackup = QStringLiteral("เลือกโฟลเดอร์ข้อมูลสำรองที่จะกู้คืน");
inline const QString kAdministrator = QStringLiteral("ผู้ดูแลระบบ");
inline const QString kBackupNeedsAdministrator =
    QStringLiteral("การสำรองข้อมูลและการกู้คืนข้อมูลต้องใส่ชื่อผู้ใช้และรหัสผ่านของผู้ดูแลระบบ (ระดับ 1) ก่อน");
inline const QString kChooseFolder = QStringLiteral("เลือกโฟลเดอร์ที่จะเก็บข้อมูลสำรอง");
} // namespace data_tools_texts

} // namespace vt
