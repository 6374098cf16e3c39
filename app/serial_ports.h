#pragma once

#include <QString>

namespace vt {

// The device behind COM1 or COM2: the environment variable VT_COM1 / VT_COM2 when set, else the
// machine's first or second serial port.
QString SerialDeviceName(int comNumber);

} // namespace vt
