#pragma once

#include "data/company_settings.h"
#include "widgets/child_window.h"

#include <QHash>
#include <QList>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vt {

class LogoChooser;
class TaxBranchField;

// The set-up guide of a new lot: the company's particulars, its tax, logo, document prefixes,
// PromptPay ID and first users, one page at a time. Each page is saved on its own or skipped; the
// fields, their checks and the logo chooser are the settings window's own.
class TSetupGuide : public ChildWindow
{
    Q_OBJECT

public:
    explicit TSetupGuide(QWidget* parent = nullptr);

    int pageCount() const { return int(pages_.size()); }
    int currentPage() const;
    QString pageTitle(int page) const { return pages_.at(page).title; }
    void showPage(int page);

    // Saves what this page shows and goes on; the last page closes the guide.
    void saveAndNext();
    void skip();
    void back();

protected:
    void firstActivation() override;

private:
    struct Page
    {
        QString title;
        QWidget* widget = nullptr;
        // Puts what was typed into `edited`; returns the refusal, or empty.
        std::function<QString(CompanySettings& edited)> read;
        // Whatever the page writes besides the settings rows, inside the same transaction.
        std::function<void()> writeMore;
        bool writesSettings = true;
    };

    void addPage(const QString& title, const QString& explanation, QWidget* body,
                 std::function<QString(CompanySettings& edited)> read, std::function<void()> writeMore = {},
                 bool writesSettings = true);
    QWidget* fieldsPage(const QStringList& fieldNames, const QStringList& optionNames);
    void buildPages();
    void showSettings();
    void leavePage(int next);
    QString readFields(const QStringList& fieldNames, CompanySettings& edited) const;
    void readOptions(const QStringList& optionNames, CompanySettings& edited) const;

    QList<Page> pages_;
    QStackedWidget* stack_;
    QLabel* step_;
    QPushButton* back_;
    QPushButton* skip_;
    QPushButton* saveNext_;
    QPushButton* close_;
    QHash<QString, QLineEdit*> fields_;
    QHash<QString, QButtonGroup*> groups_;
    TaxBranchField* branch_ = nullptr;
    LogoChooser* logo_ = nullptr;
    QLineEdit* promptPay_ = nullptr;
    // The manager's and the clerk's name, login name, password and repeat.
    QList<QList<QLineEdit*>> users_;
    CompanySettings settings_;
};

namespace setup_guide_texts {
inline const QString kCaption = QStringLiteral("ตั้งค่าเริ่มต้น");
inline const QString kStep = QStringLiteral("ขั้นที่ %1 จาก %2 : %3");
inline const QString kNameRequired = QStringLiteral("กรุณาใส่ชื่อสถานประกอบการ หรือกด \"ข้าม\"");
inline const QString kUserIncomplete = QStringLiteral("กรุณาใส่ชื่อ และ ชื่อเข้าระบบ ของ%1 ให้ครบ หรือเว้นว่างทั้งหมด");
inline const QString kUserTaken = QStringLiteral("ชื่อเข้าระบบ %1 มีผู้ใช้แล้ว กรุณาใช้ชื่ออื่น  ยังไม่ได้บันทึก");
inline const QString kChangedMeanwhile =
    QStringLiteral("ข้อมูลถูกแก้ไขโดยผู้ใช้คนอื่น ... ยังไม่ได้บันทึก  กด \"บันทึก\" อีกครั้งเพื่อใช้ข้อมูลที่พิมพ์ไว้แทน");
inline const QString kCannotSave = QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ");
} // namespace setup_guide_texts

} // namespace vt
