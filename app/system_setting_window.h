#pragma once

#include "data/company_settings.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"
#include "widgets/tax_identity_fields.h"

#include <QHash>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vt {

// The system settings window: the only editor of the three settings rows.
class TSystemSetting : public ChildWindow
{
    Q_OBJECT

public:
    explicit TSystemSetting(QWidget* parent = nullptr);

    void Edit();
    void Refresh();
    void Cancel();
    void Save();

    EditMode mode() const { return toolbar_->mode(); }

protected:
    void firstActivation() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // Loads the logo and the settings; stops at a missing logo and is tried again at the next
    // activation.
    void load();
    void readTables();
    void showTexts();
    void setOptionGroups();
    void setEditMode(bool editing);
    // A refusal shown to the user, or empty when the window's values, put into `edited`, can be
    // written.
    QString checkInput(CompanySettings& edited) const;

    QHash<QString, QLineEdit*> fields_;
    QHash<QString, QButtonGroup*> groups_;
    TaxBranchField* branch_ = nullptr;
    // The PromptPay ID bills are paid to, kept beside the settings rows.
    QLineEdit* promptPay_ = nullptr;
    QString promptPayId_;
    QLabel* logo_ = nullptr;
    RecordToolbar* toolbar_ = nullptr;

    CompanySettings settings_;
    QString ofNo_;
    bool loaded_ = false;
    bool activationTried_ = false;
    bool placed_ = false;
};

namespace system_setting_texts {
inline const QString kCaption = QStringLiteral(" ข้อมูลระบบ");
inline const QString kCannotSave = QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ");
inline const QString kRestart = QStringLiteral("ต้องปิดโปรแกรมนี้ก่อน แล้วเปิดโปรแกรมขึ้นมาใหม่...");
inline const QString kPrefixHint = QStringLiteral("ตัวเลข หรือ ตัวหนังสือจำนวน 4 หลัก");
inline const QString kPrefixTooShort =
    QStringLiteral("คำนำหน้าเลขที่ใบสำคัญ \"%1\" ต้องมีครบ 4 หลัก (ตัวเลข หรือ ตัวหนังสือ)\n"
                   "เลขที่ใบสำคัญทุกใบใช้ 4 หลักแรกเป็นคำนำหน้า  ยังไม่ได้บันทึกข้อมูล");
inline const QString kMarginNotNumber =
    QStringLiteral("ระยะ%1 \"%2\" ไม่ใช่ตัวเลข  กรุณาป้อนเป็นมิลลิเมตร เช่น 2.5  ยังไม่ได้บันทึกข้อมูล");
inline const QString kLogoMissing = QStringLiteral("ไม่พบแฟ้ม %1");
} // namespace system_setting_texts

} // namespace vt
