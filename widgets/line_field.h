#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vt {

// A window's text field with the name tests find it by; a maximum length of 0 leaves it unlimited.
QLineEdit* MakeLineField(const QString& objectName, QWidget* parent = nullptr, int maxLength = 0);

} // namespace vt
