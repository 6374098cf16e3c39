#pragma once

#include "widgets/child_window.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vt {

// The database tool: compacts and repairs the database file, and makes a checked backup copy.
// It can be used before anyone logs in; a backup asks for an administrator's login in the tool.
class TDataTools : public ChildWindow
{
    Q_OBJECT

public:
    explicit TDataTools(QWidget* parent = nullptr);

    void Compact();
    void Repair();
    void Backup();

    // How the folder for a backup copy is asked for; tests answer it themselves. An empty
    // answer means the user cancelled.
    using FolderChooser = std::function<QString(QWidget* parent)>;
    static void setFolderChooser(FolderChooser chooser);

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

    QPushButton* compact_ = nullptr;
    QPushButton* repair_ = nullptr;
    QPushButton* backup_ = nullptr;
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
inline const QString kBackedUp = QStringLiteral("สำรองข้อมูลเรียบร้อยแล้ว และตรวจสอบแฟ้มสำรองแล้วใช้งานได้\n%1");
inline const QString kServerBackup =
    QStringLiteral("ฐานข้อมูลนี้อยู่บนเครื่องแม่ข่าย PostgreSQL  การสำรองข้อมูลใช้เครื่องมือของเครื่องแม่ข่ายเอง "
                   "(pg_dump)  กรุณาให้ผู้ดูแลเครื่องแม่ข่ายสำรองข้อมูล");
inline const QString kAdministrator = QStringLiteral("ผู้ดูแลระบบ");
inline const QString kBackupNeedsAdministrator =
    QStringLiteral("การสำรองข้อมูลต้องใส่ชื่อผู้ใช้และรหัสผ่านของผู้ดูแลระบบ (ระดับ 1) ก่อน");
inline const QString kChooseFolder = QStringLiteral("เลือกโฟลเดอร์ที่จะเก็บข้อมูลสำรอง");
} // namespace data_tools_texts

} // namespace vt
