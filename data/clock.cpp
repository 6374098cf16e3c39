#include "data/clock.h"

#include <QFile>
#include <QtGlobal>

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

void ReadLocalTimeZoneOnce()
{
    static const QString zoneFile = QStringLiteral("/etc/localtime");
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(zoneFile))
        return;
    qputenv("TZ", ":" + zoneFile.toLocal8Bit());
}

} // namespace vt
