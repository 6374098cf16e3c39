#pragma once

#include <QString>

namespace vt {

// Passwords are kept only as salted Argon2id hash strings.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& storedHash, const QString& password);

} // namespace vt
