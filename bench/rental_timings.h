#pragma once

#include "large_database.h"

#include <QString>

namespace vt::bench {

class RawEngine;

// Ten years of rentals, all returned, spread over the lot's vehicles and both rental series.
void FillLargeRentals(RawEngine& engine, const LargeDatabaseSize& size);

// The rental window opened on its newest rental, a vehicle's availability and a new rental saved,
// each beside the raw statements they run.
int TimeRentals(const QString& dataFolder, int iterations);

// A clerk reading (the newest rental and a vehicle's availability) beside `writers` workstations
// each saving `saves` rentals back to back: the reads' and the saves' waits, and any lock refusals.
int TimeBusyWriters(const QString& dataFolder, int writers, int saves);

} // namespace vt::bench
