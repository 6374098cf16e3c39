#include "app/settings_fields.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace vt {

namespace texts = system_setting_texts;

namespace {

const char* const kHead1Hint = "ภาษีมูลค่าเพิ่มต้องเป็นใบกำกับภาษี  /  ใบเช่า";
const char* const kHead2Hint =
    "หัวใบสำคัญคืน  (เฉพาะภาษีเหมาจ่ายเท่านั้น )  ภาษีมูลค่าเพิ่ม โปรแกรมจะกำหนดให้เป็นใบลดหนี้โดยอัตโนมัติ";
const char* const kHead3Hint = "ภาษีมูลค่าเพิ่มต้องเป็นใบกำกับภาษี ";

const char* const kRentMarginHint = "ว่างไว้ ใบเช่า ใบคืน และใบปรับใช้ระยะเดียวกับใบสำคัญซื้อ - ขาย";

using S = CompanySettings;

const QList<SettingsFieldDef> kCompanyFields = {
    {"of_name", "ชื่อสถานประกอบการ", &S::name, 80, true},
    {"of_taxid", "เลขประจำตัวผู้เสียภาษี", &S::taxId, 13, true},
    {"of_add1", "ที่อยู่", &S::address1, 80, true},
    {"of_add2", "", &S::address2, 80, true},
    {"of_add4", "จังหวัด", &S::province, 80, true},
    {"of_zip", "รหัสไปรษณีย์", &S::postcode, 5, true},
    {"of_tel", "โทร.", &S::phone, 25, true},
    {"of_fax", "Fax", &S::fax, 25, true},
};

const QList<SettingsFieldDef> kPrefixFields = {
    {"rent_prefix1", "ใบเช่า", &S::rentalPrefix, 4, true},
    {"rent_prefix2", "ใบคืน", &S::returnPrefix, 4, true},
    {"rent_prefix5", "ใบปรับ", &S::finePrefix, 4, false},
    {"rent_prefix3", "นำเข้าพาหนะ", &S::vehiclePurchasePrefix, 4, true},
    {"rent_prefix4", "จำหน่ายพาหนะ", &S::vehicleSalePrefix, 4, true},
    {"rent_prefix6", "ใบลดหนี้", &S::creditNotePrefix, 4, false},
    {"rent_prefix7", "ใบเพิ่มหนี้", &S::debitNotePrefix, 4, false},
    {"sevr_prefix3", "นำเข้าอะไหล่", &S::partsPurchasePrefix, 4, false},
    {"sevr_prefix9", "ซ่อม", &S::repairPrefix, 4, false},
};

const QList<SettingsFieldDef> kHeadingFields = {
    {"head1", "หัวใบสำคัญเช่า", &S::rentalHeading, 80, true, kHead1Hint},
    {"foot1", "หมายเหตุใบสำคัญเช่า", &S::rentalRemark, 80, true},
    {"head2", "หัวใบสำคัญคืน  (เฉพาะภาษีเหมาจ่าย )  ", &S::returnHeading, 80, true, kHead2Hint},
    {"foot2", "หมายเหตุใบสำคัญคืน ", &S::returnRemark, 80, true},
    {"head3", "หัวใบสำคัญค่าปรับ  ", &S::fineHeading, 80, false, kHead3Hint},
    {"foot3", "หมายเหตุใบสำคัญค่าปรับ  ", &S::fineRemark, 80, false},
};

const QList<SettingsFieldDef> kMarginFields = {
    {"prn_top", "กั้นบน", nullptr, 5, false, nullptr, &S::marginTop},
    {"prn_left", "กั้นซ้าย", nullptr, 5, false, nullptr, &S::marginLeft},
    {"rent_prn_top", "ใบเช่า กั้นบน", nullptr, 5, false, kRentMarginHint, nullptr, &S::rentalMarginTop},
    {"rent_prn_left", "ใบเช่า กั้นซ้าย", nullptr, 5, false, kRentMarginHint, nullptr, &S::rentalMarginLeft},
};

// A group shown from and written to the fields given.
template <typename Value, typename... More>
SettingsOptionDef optionGroup(const char* name, const char* title, QStringList options, Value S::*shownFrom,
                              More S::*... alsoWritten)
{
    return {name, title, std::move(options), [shownFrom](const S& s) { return int(s.*shownFrom); },
            [shownFrom, alsoWritten...](S& s, int position) {
                s.*shownFrom = Value(position);
                ((s.*alsoWritten = More(position)), ...);
            }};
}

const QStringList kPaper = {QStringLiteral("กระดาษสั้น "), QStringLiteral("กระดาษยาว")};
const QStringList kPreview = {QStringLiteral("แสดงก่อนพิมพ์"), QStringLiteral("พิมพ์เลย")};

const QList<SettingsOptionDef>& optionDefs_()
{
    static const QList<SettingsOptionDef> defs = {
        optionGroup("business", " ประเภทธุรกิจ ",
                    {QStringLiteral("VDO VCD DVD"), QStringLiteral("หนังสือ"), QStringLiteral("อื่นๆ")},
                    &S::business),
        optionGroup("line3", " แบบใบสำคัญเช่า /  ปรับ   ", kPaper, &S::rentalPaper),
        optionGroup("line4", " แบบใบสำคัญคืน (เช่า)", kPaper, &S::returnPaper),
        optionGroup("line5", " แบบใบสำคัญจำหน่าย  ", kPaper + QStringList{QStringLiteral("\rกระดาษยาว")},
                    &S::salesLayout, &S::rentalCopyOfSalesLayout),
        optionGroup("line8", "  รูปแบบบัตร  ",
                    {QStringLiteral("แบบที่ 1"), QStringLiteral("แบบที่ 2"), QStringLiteral("แบบที่ 3"),
                     QStringLiteral("แบบที่ 4"), QStringLiteral("แบบที่ 5")},
                    &S::cardLayout),
        optionGroup("logo", " โลโก้ ", {QStringLiteral("ไม่มี"), QStringLiteral("มีโลโก้")}, &S::tradeLogo,
                    &S::rentalLogo),
        optionGroup("have_vat", "  ระบบภาษี  ", {QStringLiteral("เหมาจ่าย"), QStringLiteral("มูลค่าเพิ่ม")},
                    &S::taxSystem),
        optionGroup("type_vat", "  วิธีคิดภาษี  ", {QStringLiteral("Ext VAT"), QStringLiteral("Inc VAT")},
                    &S::vatType),
        optionGroup("line1", "  รูปแบบการพิมพ์  ", {QStringLiteral("บนฟอร์ม"), QStringLiteral("กระดาษเปล่า")},
                    &S::rentalPrintStyle, &S::tradePrintStyle),
        optionGroup("view1_rent", "การพิมพ์ใบเช่า - คืน  ", kPreview, &S::rentalPreview),
        {"view1_trade", "  การพิมพ์ซื้อ - ขาย ", kPreview,
         [](const S& s) { return int(s.tradePreview.value_or(PrintPreview::PreviewFirst)); },
         [](S& s, int position) {
             s.tradePreview = PrintPreview(position);
             s.rentalCopyOfTradePreview = PrintPreview(position);
         }},
        optionGroup("skin_rent", " รูปแบบ Skin  ",
                    {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, &S::skin),
        optionGroup("cash_drawer", "  ใช้ลิ้นชักเก็บเงินหรือไม่  ", {QStringLiteral("ไม่ใช้"), QStringLiteral("ใช้")},
                    &S::cashDrawerInUse),
        {"com_port",
         " Port ลิ้นชักเก็บเงิน ",
         {QStringLiteral("COM1"), QStringLiteral("COM2")},
         [](const S& s) { return int(s.cashDrawerPort.value_or(CashDrawerPort::Com1)); },
         [](S& s, int position) { s.cashDrawerPort = CashDrawerPort(position); }},
    };
    return defs;
}

} // namespace

QString SettingsFieldDef::caption() const
{
    // The second address line has no caption of its own on the window.
    return QString::fromUtf8(*label ? label : "ที่อยู่");
}

QString SettingsFieldDef::shown(const CompanySettings& settings) const
{
    // Empty while the rental forms take the trading margins (none stored, or both 0).
    if (optionalMargin)
        return settings.rentalHasOwnMargins() ? QString::number((settings.*optionalMargin).value_or(0)) : QString();
    return margin ? QString::number(settings.*margin) : settings.*text;
}

QString SettingsFieldDef::refusal(const QString& typed) const
{
    // A prefix of fewer than 4 characters gives document heads that never match earlier numbers.
    if (!margin && !optionalMargin && width == 4 && typed.size() != 4)
        return texts::kPrefixTooShort.arg(QString::fromUtf8(label));
    if (margin || (optionalMargin && !typed.trimmed().isEmpty())) {
        bool ok = false;
        const double value = typed.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return texts::kMarginNotNumber.arg(QString::fromUtf8(label), typed);
    }
    return {};
}

void SettingsFieldDef::store(const QString& typed, CompanySettings& settings) const
{
    if (optionalMargin)
        settings.*optionalMargin =
            typed.trimmed().isEmpty() ? std::nullopt : std::optional<double>(typed.toDouble());
    else if (margin)
        settings.*margin = typed.toDouble();
    else
        settings.*text = typed;
}

const QList<SettingsFieldDef>& CompanyFieldDefs()
{
    return kCompanyFields;
}

const QList<SettingsFieldDef>& PrefixFieldDefs()
{
    return kPrefixFields;
}

const QList<SettingsFieldDef>& HeadingFieldDefs()
{
    return kHeadingFields;
}

const QList<SettingsFieldDef>& MarginFieldDefs()
{
    return kMarginFields;
}

const QList<SettingsOptionDef>& SettingsOptionDefs()
{
    return optionDefs_();
}

QList<SettingsFieldDef> AllSettingsFieldDefs()
{
    return kCompanyFields + kPrefixFields + kHeadingFields + kMarginFields;
}

const SettingsFieldDef& SettingsFieldNamed(const QString& name)
{
    for (const QList<SettingsFieldDef>* list :
         {&kCompanyFields, &kPrefixFields, &kHeadingFields, &kMarginFields})
        for (const SettingsFieldDef& def : *list)
            if (name == QLatin1String(def.name))
                return def;
    qFatal("no settings field %s", qPrintable(name));
}

const SettingsOptionDef& SettingsOptionNamed(const QString& name)
{
    for (const SettingsOptionDef& def : optionDefs_())
        if (name == QLatin1String(def.name))
            return def;
    qFatal("no settings option %s", qPrintable(name));
}

QLineEdit* MakeSettingsField(const SettingsFieldDef& def, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(def.name));
    field->setMaxLength(def.width);
    if (def.hint)
        field->setToolTip(QString::fromUtf8(def.hint));
    else if (def.width == 4)
        field->setToolTip(texts::kPrefixHint);
    if (def.width <= 13)
        field->setMaximumWidth(def.width <= 5 ? 70 : 140);
    return field;
}

QGroupBox* MakeSettingsOptionGroup(const SettingsOptionDef& def, QWidget* parent, QButtonGroup*& group)
{
    auto* box = new QGroupBox(QString::fromUtf8(def.title), parent);
    box->setObjectName(QString::fromUtf8(def.name));
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int position = 0; position < def.options.size(); ++position) {
        auto* button = new QRadioButton(def.options.at(position), box);
        group->addButton(button, position);
        layout->addWidget(button);
    }
    layout->addStretch();
    return box;
}

void ShowSettingsOption(const SettingsOptionDef& def, QButtonGroup* group, const CompanySettings& settings)
{
    int position = def.shown(settings);
    if (position < 0 || position >= def.options.size())
        position = 0;
    group->button(position)->setChecked(true);
}

} // namespace vt
