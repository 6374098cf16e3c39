#include "timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace vt::bench {

namespace {

double milliseconds(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

double MicrosecondsPerCall(int iterations, const std::function<void(int)>& call)
{
    for (int i = 0; i < iterations / 10; ++i)
        call(i);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        call(i);
    return double(timer.nsecsElapsed()) / 1000.0 / std::max(iterations, 1);
}

PairedMicroseconds MicrosecondsPerCallPaired(int iterations, const std::function<void(int)>& ours,
                                             const std::function<void(int)>& raw)
{
    for (int i = 0; i < iterations / 10; ++i) {
        ours(i);
        raw(i);
    }
    qint64 oursNanoseconds = 0;
    qint64 rawNanoseconds = 0;
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        timer.start();
        ours(i);
        oursNanoseconds += timer.nsecsElapsed();
        timer.start();
        raw(i);
        rawNanoseconds += timer.nsecsElapsed();
    }
    const double calls = std::max(iterations, 1);
    return {double(oursNanoseconds) / 1000.0 / calls, double(rawNanoseconds) / 1000.0 / calls};
}

double MedianMilliseconds(int iterations, const std::function<void()>& run)
{
    run(); // warms the engine's cache and the toolkit's fonts; not counted
    std::vector<double> times;
    for (int i = 0; i < std::max(iterations, 1); ++i)
        times.push_back(milliseconds(run));
    return median(std::move(times));
}

PairedMilliseconds MedianMillisecondsPaired(int iterations, const std::function<void()>& ours,
                                            const std::function<void()>& raw)
{
    ours();
    raw();
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    for (int i = 0; i < std::max(iterations, 1); ++i) {
        oursTimes.push_back(milliseconds(ours));
        rawTimes.push_back(milliseconds(raw));
    }
    return {median(std::move(oursTimes)), median(std::move(rawTimes))};
}

void PrintPerCall(const char* what, double ours, double raw)
{
    std::printf("%-28s ours %9.1f us/call   raw engine %9.1f us/call   ratio %.2f\n", what, ours, raw,
                ours / raw);
}

} // namespace vt::bench
