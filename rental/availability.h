#pragma once

#include "data/calendar_bars.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vt {

class Connection;

// The vehicles the lot holds, by code, each with the bars that meet [from, to). A rental still out
// runs to its due time, or to `now` when it is late; a job not handed back runs to its promised
// day, or to `now`.
QList<CalendarVehicle> CalendarVehicles(Connection& connection, const QDateTime& from, const QDateTime& to,
                                        const QDateTime& now);

} // namespace vt
