#pragma once

namespace vt {

// The keyboard rules every window's fields follow, installed once for the whole program:
// - focus that arrives in a field from the program (Enter moving on, a refusal pointing at the
//   field) is taken as focus arriving by Tab: the field's text is selected, so typing replaces a
//   shown default ("1", "0.00") instead of being appended to it;
// - Enter on a focused button presses it (PressButtonsOnEnter).
void UseFieldKeyboardRules();

} // namespace vt
