#pragma once

#include <QMarginsF>

namespace vt {

// The owner's margins (กั้นบน, กั้นซ้าย) line a form up with a pre-printed one: they move the whole
// form, every item by the same distance whatever its alignment, and never squeeze it. `design` are
// the form's margins when both are zero; the returned margins keep its width and height.
inline QMarginsF ShiftedMargins(const QMarginsF& design, double left, double top)
{
    return {design.left() + left, design.top() + top, design.right() - left, design.bottom() - top};
}

} // namespace vt
