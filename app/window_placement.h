#pragma once

#include <QPoint>

class QWidget;

namespace vt {

// Child windows live in an MDI sub-window; these move that frame inside the main window's workspace.
void PlaceChildWindow(QWidget* window, QPoint topLeft);
void CentreChildWindow(QWidget* window);
// Resizes the frame to what the window needs now (after a panel appears, say).
void FitChildWindow(QWidget* window);

} // namespace vt
