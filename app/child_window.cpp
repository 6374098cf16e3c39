#include "app/child_window.h"

#include "data/dialogs.h"

#include <QKeyEvent>

namespace vt {

bool IsEnterKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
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

void ChildWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstActivationPending_)
        return;
    firstActivationPending_ = false;
    runCommand([this] { firstActivation(); });
}

} // namespace vt
