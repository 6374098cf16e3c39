#pragma once

#include "data/company_settings.h"

#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace vt {

// The fields and option groups of the settings rows as the settings window shows them: one list,
// used by that window and by the set-up guide, so a field reads, checks and writes the same way in both.

// A text field and the setting it shows and writes.
struct SettingsFieldDef
{
    const char* name;
    const char* label;
    QString CompanySettings::*text; // null for the margins, which are numbers
    int width;
    // Only these become editable by "แก้ไข"; the others can be typed into in either mode.
    bool editModeOnly;
    const char* hint = nullptr;
    double CompanySettings::*margin = nullptr;
    // A margin that may be left empty: the rental forms then take the trading documents' margins.
    std::optional<double> CompanySettings::*optionalMargin = nullptr;

    QString caption() const;
    QString shown(const CompanySettings& settings) const;
    // The refusal of `typed` (a prefix not of 4 characters, a margin that is no number), or empty.
    QString refusal(const QString& typed) const;
    // Puts a text that passed refusal() into `settings`.
    void store(const QString& typed, CompanySettings& settings) const;
};

// An option group: the settings field it is shown from, and every field its choice is written to
// (some choices are kept once for trading and once for rentals).
struct SettingsOptionDef
{
    const char* name;
    const char* title;
    QStringList options;
    std::function<int(const CompanySettings&)> shown;
    std::function<void(CompanySettings&, int)> choose;
};

const QList<SettingsFieldDef>& CompanyFieldDefs();
const QList<SettingsFieldDef>& PrefixFieldDefs();
const QList<SettingsFieldDef>& HeadingFieldDefs();
const QList<SettingsFieldDef>& MarginFieldDefs();
const QList<SettingsOptionDef>& SettingsOptionDefs();
// Every text field, in the window's order.
QList<SettingsFieldDef> AllSettingsFieldDefs();
const SettingsFieldDef& SettingsFieldNamed(const QString& name);
const SettingsOptionDef& SettingsOptionNamed(const QString& name);

// The line edit of a field: its object name, width and hint.
QLineEdit* MakeSettingsField(const SettingsFieldDef& def, QWidget* parent);
// The group box of an option group, its radio buttons in `group` by position.
QGroupBox* MakeSettingsOptionGroup(const SettingsOptionDef& def, QWidget* parent, QButtonGroup*& group);
// Checks the button of the stored option; a value no option stands for shows as the first.
void ShowSettingsOption(const SettingsOptionDef& def, QButtonGroup* group, const CompanySettings& settings);

namespace system_setting_texts {
inline const QString kPrefixHint = QStringLiteral("ตัวเลข หรือ ตัวหนังสือจำนวน 4 หลัก");
inline const QString kPrefixTooShort =
    QStringLiteral("คำนำหน้าเลขที่ใบสำคัญ \"%1\" ต้องมีครบ 4 หลัก (ตัวเลข หรือ ตัวหนังสือ)\n"
                   "เลขที่ใบสำคัญทุกใบใช้ 4 หลักแรกเป็นคำนำหน้า  ยังไม่ได้บันทึกข้อมูล");
inline const QString kMarginNotNumber =
    QStringLiteral("ระยะ%1 \"%2\" ไม่ใช่ตัวเลข  กรุณาป้อนเป็นมิลลิเมตร เช่น 2.5  ยังไม่ได้บันทึกข้อมูล");
} // namespace system_setting_texts

} // namespace vt
