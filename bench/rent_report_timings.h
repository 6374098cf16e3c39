#pragma once

#include <QString>

namespace vt::bench {

// Reads the rental income of one month and the popularity ranking of one year through their
// reports, beside the same statements run on the engine's C interface reading every row, and
// prints the times and the rows. Adds first any index the database lacks, as the program's start
// does.
int TimeRentReports(const QString& dataFolder, int iterations);

} // namespace vt::bench
