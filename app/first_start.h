#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace vt {

namespace first_start_texts {
inline const QString kCaption = QStringLiteral("เริ่มใช้งาน Vanta Tiltra");
inline const QString kExplain = QStringLiteral("ยังไม่ได้กำหนดโฟลเดอร์ข้อมูลของเครื่องนี้\n"
                                               "เลือกโฟลเดอร์ที่มีฐานข้อมูลอยู่แล้ว หรือโฟลเดอร์ใหม่เพื่อสร้างฐานข้อมูลใหม่");
inline const QString kHasDatabase = QStringLiteral("โฟลเดอร์นี้มีฐานข้อมูลอยู่แล้ว จะใช้ฐานข้อมูลนี้");
inline const QString kWillCreate =
    QStringLiteral("จะสร้างฐานข้อมูลใหม่ในโฟลเดอร์นี้ เข้าระบบครั้งแรกด้วย Login Name: admin รหัสผ่าน 1234 "
                   "แล้วตั้งรหัสผ่านใหม่");
} // namespace first_start_texts

// Asked once, by a copy that finds no app_path.txt (an installed program's first start): where the
// data folder is, made with a new database when it holds none.
class TFirstStart : public QDialog
{
    Q_OBJECT
public:
    // appPathFolder is where the choice is kept.
    explicit TFirstStart(const QString& appPathFolder, QWidget* parent = nullptr);

    // The data folder chosen, once accepted.
    QString dataFolder() const;

private:
    void chooseFolder();
    void showWhatHappens();
    void start();

    QString appPathFolder_;
    QLineEdit* folder_ = nullptr;
    QLabel* outcome_ = nullptr;
};

} // namespace vt
