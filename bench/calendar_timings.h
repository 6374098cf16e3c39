#pragma once

#include <QString>

namespace vt::bench {

// The availability calendar for a month of 500 vehicles: reading its rows beside the same
// statements on the engine's C interface, then showing them (model filled, view painted at
// 1366×768), which must stay under 200 ms. The vehicles and their month are added to the
// database for the run and taken away again afterwards.
int TimeCalendar(const QString& dataFolder, int iterations);

} // namespace vt::bench
