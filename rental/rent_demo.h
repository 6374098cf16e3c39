#pragma once

namespace vt {

class Connection;

// Sample rentals for --demo, made through the rental core: one out now, one returned on time and
// one returned late with its fine; and bookings around today.
void AddDemoRentals(Connection& connection);

} // namespace vt
