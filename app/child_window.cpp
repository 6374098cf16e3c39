#include "app/child_window.h"

#include "data/dialogs.h"

namespace vt {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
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
