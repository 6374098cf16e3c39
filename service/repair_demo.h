#pragma once

class QDate;

namespace vt {

class Connection;

// Sample workshop data made through the repair and trading cores: parts and service charges,
// mechanics, parts bought into stock and repair jobs in each stage with their lines, in the
// company's present tax mode. Throws DbError.
void AddDemoRepairs(Connection& connection, const QDate& today);

} // namespace vt
