#pragma once

namespace vt {

class Connection;

// Realistic sample data for trying the program: a company, parties, staff, vehicles bought into
// stock and a few sales. Throws DbError.
void InsertDemoData(Connection& connection);

} // namespace vt
