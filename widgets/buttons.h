#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace vt {

// A window's button with its caption ("&" marks the Alt letter) and the name tests find it by.
// Enter on it presses it (see ChildWindow), so it never takes Enter as the dialog default.
QPushButton* MakeButton(const QString& caption, const QString& objectName, QWidget* parent = nullptr);

} // namespace vt
