#include "data/clock.h"

namespace vt {

namespace {
QDateTime fixedMoment;
}

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

void Clock::fix(const QDateTime& moment)
{
    fixedMoment = moment;
}

void Clock::release()
{
    fixedMoment = QDateTime();
}

} // namespace vt
