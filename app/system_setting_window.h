#pragma once

#include "app/settings_fields.h"
#include "data/company_logo.h"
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

class LogoChooser;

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
    // Another workstation saved the settings after editing began: offers them as they are now; what
    // was typed stays, and a second save writes it over them once the clerk has looked.
    void offerCurrentSettings(const CompanySettings& typed);

    QHash<QString, QLineEdit*> fields_;
    QHash<QString, QButtonGroup*> groups_;
    TaxBranchField* branch_ = nullptr;
    // The PromptPay ID bills are paid to, kept beside the settings rows.
    QLineEdit* promptPay_ = nullptr;
    QString promptPayId_;
    LogoChooser* logo_ = nullptr;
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
inline const QString kSaved = QStringLiteral("บันทึกข้อมูลระบบเรียบร้อยแล้ว");
inline const QString kLogoMissing = company_logo_texts::kMissing;
} // namespace system_setting_texts

} // namespace vt
