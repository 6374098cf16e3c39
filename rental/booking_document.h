#pragma once

#include "rental/bookings.h"
#include "report/output.h"

#include <optional>

namespace vt {

class Connection;

// The booking slip given to the renter: who, which car, when, and the deposit taken.
LaidOutDocument LayOutBooking(const Booking& booking, const QString& companyName,
                              const QString& companyPhone);
// The slip of the booking with this number; nullopt when no booking has it.
std::optional<LaidOutDocument> LayOutBookingForPdf(Connection& connection, const QString& number);

} // namespace vt
