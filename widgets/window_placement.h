#pragma once

#include <QPoint>

class QMdiArea;
class QWidget;

namespace vt {

// Child windows live in an MDI sub-window; these move that frame inside the main window's workspace.
void PlaceChildWindow(QWidget* window, QPoint topLeft);
void CentreChildWindow(QWidget* window);
// Moves the frame as it is, cut to the workspace where it would reach beyond it.
void MoveChildWindow(QWidget* window, QPoint topLeft);
// Resizes the frame to what the window needs now (after a panel appears, say).
void FitChildWindow(QWidget* window);
// Grows the frame when the window needs more room than it has, never beyond the workspace.
void GrowChildWindow(QWidget* window);

// Puts a new child window into the workspace, in a frame of its own, wholly visible: a maximised
// window stays maximised behind it, and a window larger than the workspace is cut to its size.
// However the window is closed (its own button or the frame's), the frame closes with it.
void ShowInWorkspace(QMdiArea* workspace, QWidget* window);

} // namespace vt
