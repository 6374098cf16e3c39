#pragma once

#include <QString>

namespace vt {

// A number as the documents print it ("##,###,##0.00"): thousands separated by commas, a half in
// the last decimal rounded away from zero.
QString FormatAmount(double value, int decimals = 2);

} // namespace vt
