#pragma once

#include <QString>

namespace vt::bench {

// Reads the debtor billing list of one due month and the creditor bills of one due month through
// the billing core, beside the same statements run on the engine's C interface reading every row,
// and prints the times and the rows. Adds first any index the database lacks, as the program's
// start does.
int TimeBillingLists(const QString& dataFolder, int iterations);

} // namespace vt::bench
