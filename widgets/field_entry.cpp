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

class SelectOnEntry : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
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
        if (edit->inputMask().isEmpty())
            edit->selectAll();
        else
            edit->setCursorPosition(0);
        return false;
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
