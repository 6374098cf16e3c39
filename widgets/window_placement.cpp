#include "widgets/window_placement.h"

#include "widgets/field_entry.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace vt {

namespace {

QWidget* frameOf(QWidget* window)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : window;
}

// The frame's size and place brought inside the workspace it lies in.
void keepInside(QWidget* frame)
{
    QWidget* area = frame->parentWidget();
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    if (!area || !sub || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = area->size();
    if (room.isEmpty())
        return;
    frame->resize(frame->size().boundedTo(room));
    QPoint at = frame->pos();
    at.setX(qBound(0, at.x(), room.width() - frame->width()));
    at.setY(qBound(0, at.y(), room.height() - frame->height()));
    frame->move(at);
}

// Closes the frame once its window has closed itself, whichever button did it: a frame left without
// its window would have to be closed a second time.
class FrameCloser : public QObject
{
public:
    FrameCloser(QMdiSubWindow* frame, QWidget* window) : QObject(frame), frame_(frame), window_(window)
    {
        window->installEventFilter(this);
        // A window that asks or tells something while closing (a modal box runs its own event
        // loop) is still shown when the check below runs; once it is gone its frame goes too.
        connect(window, &QObject::destroyed, this, [frame = QPointer<QMdiSubWindow>(frame)] {
            QTimer::singleShot(0, qApp, [frame] {
                if (frame && !frame->isHidden())
                    frame->close();
            });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Looked at once the close has run: the window may refuse it, and a frame closing by its
        // own close box has hidden itself by then.
        if (watched == window_ && event->type() == QEvent::Close) {
            QTimer::singleShot(0, frame_, [frame = frame_, window = QPointer<QWidget>(window_)] {
                if (!frame->isHidden() && (!window || window->isHidden()))
                    frame->close();
            });
        }
        return false;
    }

private:
    QMdiSubWindow* frame_;
    QWidget* window_;
};

} // namespace

void PlaceChildWindow(QWidget* window, QPoint topLeft)
{
    QWidget* frame = frameOf(window);
    frame->adjustSize();
    frame->move(topLeft);
    keepInside(frame);
}

void MoveChildWindow(QWidget* window, QPoint topLeft)
{
    QWidget* frame = frameOf(window);
    frame->move(topLeft);
    if (QWidget* area = frame->parentWidget())
        frame->resize(
            frame->size().boundedTo(QSize(area->width() - topLeft.x(), area->height() - topLeft.y())));
    keepInside(frame);
}

void FitChildWindow(QWidget* window)
{
    window->adjustSize();
    QWidget* frame = frameOf(window);
    frame->adjustSize();
    keepInside(frame);
}

void GrowChildWindow(QWidget* window)
{
    QWidget* frame = frameOf(window);
    if (frame == window)
        return;
    const QSize missing = (window->minimumSizeHint() - window->size()).expandedTo(QSize(0, 0));
    if (missing.isNull())
        return;
    frame->resize(frame->size() + missing);
    keepInside(frame);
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
    keepInside(frame);
}

void ShowInWorkspace(QMdiArea* workspace, QWidget* window)
{
    UseFieldKeyboardRules();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A new window joins a maximised one as a window of its own, not maximised in its place.
    workspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window that chose its size keeps it (a scrolling one would otherwise open at its small hint).
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize wanted = window->size();
    QMdiSubWindow* frame = workspace->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    new FrameCloser(frame, window);
    frame->showNormal();
    if (sized)
        frame->resize(frame->size() + (wanted - window->size()));
    keepInside(frame);
    workspace->setActiveSubWindow(frame);
}

} // namespace vt
