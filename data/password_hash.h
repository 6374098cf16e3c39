#pragma once

#include <QString>

namespace vt {

// Passwords are kept only as salted Argon2id hash strings.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& storedHash, const QString& password);

// How many Argon2id computations (hashes and checks) this process has run; each costs about 90 ms
// and 64 MiB, so windows that open often must not run one.
int PasswordHashesRun();

} // namespace vt
