#pragma once

#include <QString>

namespace vt::bench {

class RawEngine;
struct LargeDatabaseSize;

// The workshop of the large database: parts bought in, and repair jobs with two lines each, in
// proportion to the trading documents (5,000 parts and 50,000 jobs at the base size).
void FillLargeRepairs(RawEngine& engine, const LargeDatabaseSize& size);

// Stock on hand of a part, the job list opened on its newest job, and a job line written with the
// job's amounts, each beside the same statements on the engine's C interface.
int TimeRepairs(const QString& dataFolder, int iterations);

} // namespace vt::bench
