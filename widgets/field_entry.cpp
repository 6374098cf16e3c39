#include "widgets/field_entry.h"

#include "widgets/enter_key.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace vt {

namespace {

// The line edit that takes what is typed into a widget receiving focus: the widget itself, or the
// text part of an editable drop-down.
QLineEdit* typedInto(QObject* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->isEditable())
        return box->lineEdit();
    return nullptr;
}

// Set on a field whose text was selected as the focus arrived, until the clerk types or clicks in
// it or leaves it.
constexpr const char* kFreshEntry = "vtFreshEntry";

class SelectOnEntry : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            if (watched->property(kFreshEntry).toBool())
                watched->setProperty(kFreshEntry, false);
            return false;
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        // A click places the caret where the user wants it, and a window or menu handing the focus
        // back returns to the caret as it was left.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::OtherFocusReason && reason != Qt::TabFocusReason &&
            reason != Qt::BacktabFocusReason)
            return false;
        QLineEdit* edit = typedInto(watched);
        if (!edit || edit->isReadOnly())
            return false;
        // A masked field (a date) takes its digits from the first position on, over what it shows.
        if (edit->inputMask().isEmpty()) {
            edit->selectAll();
            keepSelectedWhenSet(edit);
        } else {
            edit->setCursorPosition(0);
        }
        return false;
    }

private:
    // A value the program puts into a field that has just received the focus (a price filled in
    // when the quantity is confirmed) is selected as the shown default was: setText alone puts the
    // caret after it, and typing would be appended. Once the clerk types or clicks, it is left alone.
    static void keepSelectedWhenSet(QLineEdit* edit)
    {
        edit->setProperty(kFreshEntry, true);
        static const char* const kWatched = "vtKeepSelectedWhenSet";
        if (edit->property(kWatched).toBool())
            return;
        edit->setProperty(kWatched, true);
        const auto reselect = [edit] {
            if (edit->property(kFreshEntry).toBool() && edit->hasFocus() && edit->inputMask().isEmpty() &&
                edit->selectedText().size() != edit->text().size())
                edit->selectAll();
        };
        QObject::connect(edit, &QLineEdit::textChanged, edit, reselect);
        QObject::connect(edit, &QLineEdit::selectionChanged, edit, reselect);
    }
};

} // namespace

void UseFieldKeyboardRules()
{
    PressButtonsOnEnter();
    static QObject* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new SelectOnEntry(qApp);
    qApp->installEventFilter(filter);
}

} // namespace vt
