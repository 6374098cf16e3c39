#pragma once

class QEvent;

namespace vt {

// Enter on either key moves the windows' forms on to their next field.
bool IsEnterKey(const QEvent* event);

// From now on Enter on a focused button of a window presses it, as Space does. Buttons are not
// auto-default (Enter would press whichever one had the focus last), so without this Enter on a
// button does nothing. Dialogs keep their own rule (Enter presses the default button).
void PressButtonsOnEnter();

} // namespace vt
