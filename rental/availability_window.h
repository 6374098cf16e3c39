#pragma once

#include "data/calendar_bars.h"
#include "widgets/child_window.h"

#include <QDate>
#include <functional>

class QComboBox;
class QLabel;

namespace vt {

class AvailabilityModel;
class AvailabilityView;

// Opens the rental, booking or repair job a bar stands for.
using CalendarBarOpener = std::function<void(const CalendarBar& bar)>;

// "ปฏิทินรถว่าง": the fleet against the days of a week or a month, scrolled a period at a time.
class TRentCalendar : public ChildWindow
{
    Q_OBJECT

public:
    explicit TRentCalendar(CalendarBarOpener openBar = {}, QWidget* parent = nullptr);

    AvailabilityView* view() const { return view_; }
    AvailabilityModel* model() const { return model_; }
    // Shows the week or month holding `day`.
    void showPeriod(const QDate& day, bool month);

protected:
    void firstActivation() override;

private:
    void reload();
    void step(int direction);
    void moveBooking(const CalendarBar& bar, int row, int days);

    CalendarBarOpener openBar_;
    QDate first_;
    bool month_ = true;
    AvailabilityModel* model_;
    AvailabilityView* view_;
    QComboBox* span_;
    QLabel* period_;
};

} // namespace vt
