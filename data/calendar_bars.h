#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vt {

// What an availability calendar draws: for each vehicle, the periods it is taken, as bars from a
// start to an end moment. The rental core fills them; the calendar in the widget kit draws them.
struct CalendarBar
{
    enum class Kind
    {
        Rental,
        Booking,
        Repair
    };
    Kind kind = Kind::Rental;
    QString key; // v_rent.auto, v_book.auto, serv_no
    QString label;
    QDateTime begin;
    QDateTime end;
    bool late = false; // a rental out past its due time
};

struct CalendarVehicle
{
    QString code;
    QString name;
    QList<CalendarBar> bars; // by start
};

} // namespace vt
