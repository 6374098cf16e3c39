#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace vt::test {

// One field the walk typed into: what it showed when focus arrived, and what it must show (and
// later hold) after the clerk's typing.
struct TypedField
{
    enum class Kind
    {
        Number,
        Date,
        Text,
        Slider
    };
    QString name;
    Kind kind = Kind::Text;
    QString shownBefore;
    QString expected;
};

struct FieldWalkRules
{
    // Typed into the named field instead of a made-up value (codes that must name a record, …).
    QHash<QString, QString> values = {};
    // Fields passed with Enter alone.
    QSet<QString> passOver = {};
    // Fields whose text the window rewrites as it saves (left out of the read-back).
    QSet<QString> unchecked = {};
    // The walk ends when the focus reaches one of these, or any button.
    QStringList stopAt = {};
    int maxSteps = 60;
};

struct FieldWalk
{
    QList<TypedField> typed;
    QStringList visited;
    QString stoppedAt;
    // Set when the walk found a fault: a number appended to, a date that took no digits, a slider that
    // let the focus go, the focus leaving the window.
    QString fault;

    const TypedField* field(const QString& name) const;
};

// Walks a record window's fields the way a clerk does: from the focused field, types into each one
// the focus reaches right after Enter, without selecting anything first (a number field showing a
// default gets "4", a date field digits, a text field Thai text with marks, a slider one step with
// the arrow key), then presses Enter, until the focus reaches a button.
FieldWalk WalkFieldsByEnter(QWidget* window, const FieldWalkRules& rules = {});

// The fields as the window shows them now (after saving and reading the record back) against what
// the walk typed; empty when all agree, else a line per disagreeing field.
QStringList DifferencesFromTyped(QWidget* window, const FieldWalk& walk, const FieldWalkRules& rules = {});
// The same against values read from the database, by field name; fields not named are left out.
QStringList DifferencesFromStored(const QHash<QString, QString>& stored, const FieldWalk& walk);

} // namespace vt::test
