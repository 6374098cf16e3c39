#pragma once

#include <QDate>
#include <QDateTime>

namespace vt {

// "Today" and "now" for the whole program; tests fix them.
class Clock
{
public:
    static QDate today();
    static QDateTime now();
    static void fix(const QDateTime& moment);
    static void release();
};

// Called once at the start of the process, before any date or time is made. With no TZ set, the C
// library looks at the system's zone file again on every local time it makes (two file checks
// each, ten times the cost of the conversion); naming that file reads it once. The program then
// keeps the zone it started with.
void ReadLocalTimeZoneOnce();

} // namespace vt
