#pragma once

#include <QString>

namespace vt::bench {

// The profit of the last whole year by period, and of one vehicle, each beside the same statements
// on the engine's C interface. A database made before parts purchases had headers, or whose repair
// jobs name no vehicle of the registry, first gets them.
int TimeProfit(const QString& dataFolder, int iterations);

} // namespace vt::bench
