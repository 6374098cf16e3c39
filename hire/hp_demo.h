#pragma once

#include <QDate>

namespace vt {

class Connection;

// Sample hire purchase contracts, one in each state a contract can be in on `today`: current,
// overdue, three instalments missed, repossessed, bought back, sold and closed.
void AddDemoHirePurchase(Connection& connection, const QDate& today);

} // namespace vt
