#pragma once

#include "widgets/structured_address_fields.h"

#include "app/settings_fields.h"
#include "data/company_logo.h"
#include "data/company_settings.h"
#include "report/output.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"
#include "widgets/tax_identity_fields.h"

#include <QHash>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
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
    // "พิมพ์ทดสอบ": the grid and field boxes of the chosen form, with the margins as typed, on the
    // printer chosen for its kind of paper.
    void PrintCalibration();

    EditMode mode() const { return toolbar_->mode(); }

protected:
    void firstActivation() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    QGroupBox* printersBox();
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
    // Whether level-1 users may delete tax documents rather than cancel them.
    QCheckBox* deleteTaxDocuments_ = nullptr;
    bool deleteTaxDocumentsAllowed_ = false;
    StructuredAddressFields* address_ = nullptr;
    StructuredAddress addressAsRead_;
    QLineEdit* certificate_ = nullptr; // the PKCS#12 file e-Tax documents are signed with
    QString certificateAsRead_;
    LogoChooser* logo_ = nullptr;
    QComboBox* calibrationForm_ = nullptr;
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
inline const QString kCalibrationPrint = QStringLiteral("พิมพ์ทดสอบ");
inline const QString kDefaultPrinter = QStringLiteral("(เครื่องพิมพ์หลัก)");
inline QString PrinterFieldName(PaperKind kind)
{
    return QStringLiteral("printer_%1").arg(int(kind));
}
} // namespace system_setting_texts

} // namespace vt
