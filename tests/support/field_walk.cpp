#include "support/field_walk.h"

#include "data/decimal_text.h"
#include "support/window_driving.h"
#include "widgets/date_field.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

namespace vt::test {

namespace {

// The widget the clerk sees as focused: the drop-down rather than its text part.
QWidget* focusedField()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && qobject_cast<QLineEdit*>(focus) && qobject_cast<QComboBox*>(focus->parentWidget()))
        return focus->parentWidget();
    return focus;
}

QLineEdit* textOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->lineEdit();
    return nullptr;
}

bool isNumberField(const QLineEdit* edit)
{
    return edit->inputMask().isEmpty() &&
           (ReadNumber(edit->text()).has_value() || (edit->alignment() & Qt::AlignRight));
}

// Another whole date than the one shown: the day changed, month and year kept.
QString otherDate(const QString& shown)
{
    if (!IsWholeThaiDate(shown))
        return QStringLiteral("15/01/2568");
    return (shown.startsWith(QLatin1String("02")) ? QStringLiteral("03") : QStringLiteral("02")) +
           shown.mid(2);
}

QString digitsOf(const QString& date)
{
    QString digits = date;
    digits.remove(QLatin1Char('/'));
    return digits;
}

bool sameValue(TypedField::Kind kind, const QString& expected, const QString& shown)
{
    if (kind == TypedField::Kind::Number) {
        const std::optional<double> a = ReadNumber(expected);
        const std::optional<double> b = ReadNumber(shown);
        return a && b && qFuzzyCompare(1 + *a, 1 + *b);
    }
    return expected == shown;
}

QString shownText(QWidget* field, TypedField::Kind kind)
{
    if (auto* slider = qobject_cast<QSlider*>(field))
        return QString::number(slider->value());
    QLineEdit* edit = textOf(field);
    if (!edit)
        return {};
    return kind == TypedField::Kind::Date ? edit->displayText() : edit->text();
}

} // namespace

const TypedField* FieldWalk::field(const QString& name) const
{
    for (const TypedField& typedField : typed)
        if (typedField.name == name)
            return &typedField;
    return nullptr;
}

FieldWalk WalkFieldsByEnter(QWidget* window, const FieldWalkRules& rules)
{
    FieldWalk walk;
    for (int step = 0; step < rules.maxSteps; ++step) {
        QWidget* field = focusedField();
        if (!field || (field != window && !window->isAncestorOf(field))) {
            walk.fault =
                QStringLiteral("the focus left the window after %1").arg(walk.visited.join(QLatin1Char(' ')));
            return walk;
        }
        const QString name = field->objectName();
        if (rules.stopAt.contains(name) || qobject_cast<QPushButton*>(field) ||
            qobject_cast<QToolButton*>(field)) {
            walk.stoppedAt = name;
            return walk;
        }
        if (walk.visited.contains(name)) {
            walk.stoppedAt = name; // back at a field already walked: the order is round
            return walk;
        }
        walk.visited.append(name);

        TypedField typed;
        typed.name = name;
        QLineEdit* edit = textOf(field);
        auto* slider = qobject_cast<QSlider*>(field);
        if (rules.passOver.contains(name) || (edit && edit->isReadOnly())) {
            // passed with Enter alone, as a drop-down with choices is below: they are its own to check
        } else if (slider) {
            typed.kind = TypedField::Kind::Slider;
            typed.shownBefore = QString::number(slider->value());
            const bool up = slider->value() < slider->maximum();
            QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
            typed.expected = QString::number(slider->value());
            if (slider->value() == typed.shownBefore.toInt() || focusedField() != slider) {
                walk.fault = QStringLiteral("%1: the slider %2")
                                 .arg(name, focusedField() != slider ? QStringLiteral("let the focus go")
                                                                     : QStringLiteral("did not move"));
                return walk;
            }
            walk.typed.append(typed);
        } else if (edit && (qobject_cast<QLineEdit*>(field) || static_cast<QComboBox*>(field)->count() == 0 ||
                            rules.values.contains(name))) {
            const bool date = !edit->inputMask().isEmpty();
            typed.kind = date                  ? TypedField::Kind::Date
                         : isNumberField(edit) ? TypedField::Kind::Number
                                               : TypedField::Kind::Text;
            typed.shownBefore = shownText(field, typed.kind);
            QString typing;
            if (rules.values.contains(name)) {
                typed.expected = rules.values.value(name);
                typing = date ? digitsOf(typed.expected) : typed.expected;
            } else if (date) {
                typed.expected = otherDate(typed.shownBefore);
                typing = digitsOf(typed.expected);
            } else if (typed.kind == TypedField::Kind::Number) {
                typed.expected =
                    typed.shownBefore == QLatin1String("4") ? QStringLiteral("7") : QStringLiteral("4");
                typing = typed.expected;
            } else {
                typed.expected = QStringLiteral("ที่%1").arg(walk.visited.size()).left(edit->maxLength());
                typing = typed.expected;
            }
            keyText(edit, typing);
            const QString shown = shownText(field, typed.kind);
            if (!sameValue(typed.kind, typed.expected, shown)) {
                walk.fault = QStringLiteral("%1: typed %2 over %3, shows %4")
                                 .arg(name, typing, typed.shownBefore, shown);
                return walk;
            }
            walk.typed.append(typed);
        }
        QWidget* target = edit && qobject_cast<QComboBox*>(field) ? edit : field;
        QTest::keyClick(target, Qt::Key_Return);
        // A field Enter does not leave is the last of its order: the clerk goes on with the mouse.
        if (focusedField() == field) {
            walk.stoppedAt = name;
            return walk;
        }
    }
    walk.fault = QStringLiteral("no button reached in %1 steps").arg(rules.maxSteps);
    return walk;
}

QStringList DifferencesFromTyped(QWidget* window, const FieldWalk& walk, const FieldWalkRules& rules)
{
    QStringList differences;
    for (const TypedField& typed : walk.typed) {
        if (rules.unchecked.contains(typed.name))
            continue;
        auto* field = window->findChild<QWidget*>(typed.name);
        const QString shown = field ? shownText(field, typed.kind) : QStringLiteral("(gone)");
        if (!sameValue(typed.kind, typed.expected, shown))
            differences.append(
                QStringLiteral("%1: typed %2, reads back %3").arg(typed.name, typed.expected, shown));
    }
    return differences;
}

QStringList DifferencesFromStored(const QHash<QString, QString>& stored, const FieldWalk& walk)
{
    QStringList differences;
    for (const TypedField& typed : walk.typed) {
        if (!stored.contains(typed.name))
            continue;
        if (!sameValue(typed.kind, typed.expected, stored.value(typed.name)))
            differences.append(QStringLiteral("%1: typed %2, stored %3")
                                   .arg(typed.name, typed.expected, stored.value(typed.name)));
    }
    return differences;
}

} // namespace vt::test
