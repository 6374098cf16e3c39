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

} // namespace vt
