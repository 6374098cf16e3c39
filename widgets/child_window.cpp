#include "widgets/child_window.h"

#include "data/dialogs.h"
#include "widgets/field_entry.h"
#include "widgets/window_placement.h"

#include <QEvent>

namespace vt {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    UseFieldKeyboardRules();
}

ChildWindow::~ChildWindow()
{
    // While QWidget tears the controls down they still signal (a field losing focus ends its
    // editing), and by then this object is no longer the window those handlers belong to.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children)
        QObject::disconnect(child, nullptr, this, nullptr);
}

bool ChildWindow::runCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
        return false;
    }
}

bool ChildWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A panel that appears needs room the frame may not have: fields squeezed below their height
    // lose the marks above and below Thai letters.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        GrowChildWindow(this);
    return handled;
}

void ChildWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstActivationPending_)
        return;
    firstActivationPending_ = false;
    runCommand([this] { firstActivation(); });
}

} // namespace vt
