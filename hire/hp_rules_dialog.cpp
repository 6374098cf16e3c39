#include "hire/hp_rules_dialog.h"

#include "data/dialogs.h"
#include "data/process_state.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace vt {

namespace {

// One setting as the dialog shows it: its caption, where it lives and the values the law leaves
// open (the notice at least 30 days, at least three missed instalments before the contract ends).
struct RuleField
{
    const char* name;
    QString caption;
    double HpRules::*number = nullptr;
    int HpRules::*count = nullptr;
    double lowest = 0;
    double highest = 100;
};

const QList<RuleField>& ruleFields()
{
    static const QList<RuleField> fields{
        {"capUsedCar", QStringLiteral("เพดานอัตราดอกเบี้ยที่แท้จริง รถยนต์ใช้แล้ว (% ต่อปี)"), &HpRules::capUsedCar},
        {"capNewCar", QStringLiteral("เพดานอัตราดอกเบี้ยที่แท้จริง รถยนต์ใหม่ (% ต่อปี)"), &HpRules::capNewCar},
        {"capMotorcycle", QStringLiteral("เพดานอัตราดอกเบี้ยที่แท้จริง รถจักรยานยนต์ (% ต่อปี)"),
         &HpRules::capMotorcycle},
        {"discountFirstThird", QStringLiteral("ส่วนลดดอกเบี้ยเมื่อปิดบัญชี ผ่อนยังไม่ถึง 1 ใน 3 (%)"),
         &HpRules::discountFirstThird},
        {"discountSecondThird", QStringLiteral("ส่วนลดดอกเบี้ยเมื่อปิดบัญชี ผ่อนยังไม่ถึง 2 ใน 3 (%)"),
         &HpRules::discountSecondThird},
        {"discountLastThird", QStringLiteral("ส่วนลดดอกเบี้ยเมื่อปิดบัญชี ผ่อนตั้งแต่ 2 ใน 3 (%)"),
         &HpRules::discountLastThird},
        {"lateExtra", QStringLiteral("เบี้ยปรับผิดนัด อัตราดอกเบี้ยที่แท้จริงบวก (% ต่อปี)"), &HpRules::lateExtra},
        {"lateCap", QStringLiteral("เบี้ยปรับผิดนัด ไม่เกิน (% ต่อปี)"), &HpRules::lateCap},
        {"lateGraceDays", QStringLiteral("ผ่อนผันก่อนคิดเบี้ยปรับ (วัน)"), nullptr, &HpRules::lateGraceDays, 0, 90},
        {"noticeDays", QStringLiteral("บอกกล่าวก่อนขายรถที่ยึด (วัน)"), nullptr, &HpRules::noticeDays, 30, 365},
        {"missedToEnd", QStringLiteral("ผิดนัดติดต่อกันกี่งวดจึงเลิกสัญญาได้"), nullptr, &HpRules::missedToEnd, 3, 12},
    };
    return fields;
}

QString shown(double value)
{
    return QLocale::c().toString(value, 'g', 10);
}

} // namespace

HpRulesDialog::HpRulesDialog(const HpRules& rules, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(hp_rules_texts::kTitle);
    auto* form = new QFormLayout(this);
    for (const RuleField& field : ruleFields()) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field.name));
        edit->setMaxLength(8);
        edit->setText(field.number ? shown(rules.*field.number) : QString::number(rules.*field.count));
        form->addRow(field.caption, edit);
        fields_.append(edit);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("บันทึก"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("save"));
    buttons->addButton(QStringLiteral("เลิก"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &HpRulesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &HpRulesDialog::reject);
    form->addRow(buttons);
}

std::variant<HpRules, QString> HpRulesDialog::typed() const
{
    HpRules rules;
    for (qsizetype i = 0; i < ruleFields().size(); ++i) {
        const RuleField& field = ruleFields().at(i);
        bool ok = false;
        const double value = fields_.at(i)->text().trimmed().remove(QLatin1Char(',')).toDouble(&ok);
        const bool whole = field.number || value == double(qint64(value));
        if (!ok || !whole || value < field.lowest || value > field.highest)
            return hp_rules_texts::kOutOfRange.arg(field.caption, shown(field.lowest), shown(field.highest));
        if (field.number)
            rules.*field.number = value;
        else
            rules.*field.count = int(value);
    }
    return rules;
}

void HpRulesDialog::accept()
{
    const auto result = typed();
    if (const auto* refusal = std::get_if<QString>(&result)) {
        dialogs().error(*refusal);
        return;
    }
    QDialog::accept();
}

bool MayChangeHpRules()
{
    return processState().Login.UserLevel == 1;
}

} // namespace vt
