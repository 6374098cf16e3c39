#pragma once

#include <QString>

namespace vt::bench {

// Reads the buy/sell report's rows for one year and for one month, beside the same statement run on
// the engine's C interface reading every row, and prints the times, the rows and the time per row.
// Adds first any index the database lacks, as the program's start does.
int TimeBuySaleReport(const QString& dataFolder, int iterations);

} // namespace vt::bench
