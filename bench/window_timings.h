#pragma once

#include <QString>

namespace vt::bench {

// Opens one window the way the menu does, offscreen, and prints the time of its showing and first
// activation beside the raw statements that activation runs, with the process's peak memory.
//   `which` is trade (the buy/sell window), registry (the vehicle registry), customer (a register)
//   or search (the buy/sell window's search page).
int TimeWindow(const QString& which, const QString& dataFolder, int iterations);

} // namespace vt::bench
