#pragma once

#include <functional>

namespace vt::bench {

// The mean time of one call in microseconds, for calls too short to time one by one; a tenth as
// many calls first warm the caches. The call is given its running number.
double MicrosecondsPerCall(int iterations, const std::function<void(int)>& call);

// The median time of one call, in milliseconds, after one call that warms caches and is not counted.
double MedianMilliseconds(int iterations, const std::function<void()>& run);

struct PairedMilliseconds
{
    double ours = 0;
    double raw = 0;
    double ratio() const { return raw > 0 ? ours / raw : 0; }
};

// Times our call and the raw engine's call alternately and takes the median of each, so that a
// machine busy with something else slows both alike instead of whichever ran during the rush.
PairedMilliseconds MedianMillisecondsPaired(int iterations, const std::function<void()>& ours,
                                            const std::function<void()>& raw);

struct PairedMicroseconds
{
    double ours = 0;
    double raw = 0;
};

// Our call and the raw engine's call in turns, each timed on its own, and the mean of each in
// microseconds: a machine busy with something else slows both alike. A tenth as many turns first
// warm the caches; each call is given its running number.
PairedMicroseconds MicrosecondsPerCallPaired(int iterations, const std::function<void(int)>& ours,
                                             const std::function<void(int)>& raw);

// One line of our time per call beside the raw engine's, in microseconds, and their ratio.
void PrintPerCall(const char* what, double ours, double raw);
inline void PrintPerCall(const char* what, const PairedMicroseconds& times)
{
    PrintPerCall(what, times.ours, times.raw);
}

} // namespace vt::bench
