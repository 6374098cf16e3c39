#pragma once

#include <QString>

namespace vt {

class Connection;

// Opens the cash drawer when the rental settings say one is in use: one byte, "0", on COM1 or
// COM2. A port that cannot be opened or written shows its error in an error box; returns false
// then. Reads the settings on the caller's connection and throws DbError when they cannot be read.
bool OpenCashDrawer(Connection& connection);

namespace cash_drawer_texts {
inline const QString kPortFailed = QStringLiteral("เปิดลิ้นชักเก็บเงินไม่ได้ : %1 (%2) : %3");
} // namespace cash_drawer_texts

} // namespace vt
