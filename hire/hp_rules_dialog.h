#pragma once

#include "hire/hp_arithmetic.h"

#include <QDialog>
#include <QString>
#include <variant>

class QLineEdit;

namespace vt {

// The hire purchase settings: the caps on the effective rate, the early pay-off discounts, the late
// charge and the notice, each defaulting to the notification's value. Only an administrator
// (level 1) changes them.
class HpRulesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HpRulesDialog(const HpRules& rules, QWidget* parent = nullptr);

    // The settings as typed, or the Thai refusal naming the first field out of its range.
    std::variant<HpRules, QString> typed() const;

protected:
    void accept() override;

private:
    QList<QLineEdit*> fields_;
};

// Whether the user of this login may change the hire purchase settings.
bool MayChangeHpRules();

namespace hp_rules_texts {
inline const QString kTitle = QStringLiteral("ตั้งค่าเช่าซื้อ");
inline const QString kOutOfRange = QStringLiteral("%1 ต้องเป็นตัวเลขตั้งแต่ %2 ถึง %3 ... ยังไม่ได้บันทึกข้อมูล");
} // namespace hp_rules_texts

} // namespace vt
