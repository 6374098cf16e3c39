#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace vt {

// The automatic backups' part of the system settings: where they go and how many are kept, saved
// on its own into the data folder's backup.ini, with a note when the folder shares the data
// folder's disk or PostgreSQL's pg_dump is missing.
class BackupSettingsBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit BackupSettingsBox(QWidget* parent = nullptr);

    // Reads the data folder's settings again.
    void load();
    void save();

private:
    void showNote();

    QLineEdit* folder_ = nullptr;
    QSpinBox* daily_ = nullptr;
    QSpinBox* weekly_ = nullptr;
    QSpinBox* monthly_ = nullptr;
    QLabel* note_ = nullptr;
};

namespace backup_settings_texts {
inline const QString kTitle =
    QStringLiteral("  สำรองข้อมูลอัตโนมัติ (เมื่อเปิดโปรแกรมครั้งแรกของวัน และเมื่อปิดโปรแกรม)  ");
inline const QString kSaved = QStringLiteral("บันทึกการตั้งค่าสำรองข้อมูลอัตโนมัติแล้ว");
} // namespace backup_settings_texts

} // namespace vt
