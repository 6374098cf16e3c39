#include "app/window_placement.h"

#include <QMdiSubWindow>

namespace vt {

namespace {

QWidget* frameOf(QWidget* window)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : window;
}

} // namespace

void PlaceChildWindow(QWidget* window, QPoint topLeft)
{
    QWidget* frame = frameOf(window);
    frame->adjustSize();
    frame->move(topLeft);
}

void FitChildWindow(QWidget* window)
{
    window->adjustSize();
    frameOf(window)->adjustSize();
}

void CentreChildWindow(QWidget* window)
{
    QWidget* frame = frameOf(window);
    QWidget* area = frame->parentWidget();
    if (!area)
        return;
    window->adjustSize();
    frame->adjustSize();
    const QPoint centre = area->rect().center() - frame->rect().center();
    frame->move(qMax(0, centre.x()), qMax(0, centre.y()));
}

} // namespace vt
