#pragma once

#include "rental/bookings.h"
#include "widgets/child_window.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace vt {

class DateField;
class GridModel;
class TRent_Car;

// Makes a rental window inside the main window, for renting out from a booking.
using RentWindowOpener = std::function<TRent_Car*()>;

// Bookings: find them, make a new one, move or cancel a held one, rent the car out from it, print
// its slip. The period is checked again when it is saved, so the list may be out of date.
class TBook_Car : public ChildWindow
{
    Q_OBJECT

public:
    explicit TBook_Car(RentWindowOpener openRentWindow = {}, QWidget* parent = nullptr);

    // Shows the booking in the form (from the board or the calendar).
    void showBooking(int autoId);
    const std::optional<Booking>& shownBooking() const { return shown_; }

protected:
    void firstActivation() override;

private:
    void reloadList();
    void rowChosen();
    void fill(const std::optional<Booking>& booking);
    std::optional<Booking> typedBooking();
    void newBooking();
    void saveBooking();
    void cancelBooking();
    void rentOut();
    void printSlip();

    RentWindowOpener openRentWindow_;
    std::optional<Booking> shown_;

    QLineEdit* search_;
    GridModel* model_;
    QTableView* grid_;
    QLineEdit* number_;
    QLineEdit* vehicleCode_;
    QLineEdit* renterName_;
    QLineEdit* phone_;
    DateField* beginDate_;
    QLineEdit* beginTime_;
    DateField* endDate_;
    QLineEdit* endTime_;
    QLineEdit* deposit_;
    QLineEdit* memo_;
    QLineEdit* state_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* rent_;
    QPushButton* print_;
};

namespace booking_window_texts {
inline const QString kCancelQuestion = QStringLiteral("ต้องการยกเลิกใบจองนี้ ?");
inline const QString kNothingChosen = QStringLiteral("ยังไม่ได้เลือกใบจอง...");
inline const QString kBadTime = QStringLiteral("เวลา %1 ต้องเป็น ชช:นน เช่น 09:30");
inline const QString kNoRenter = QStringLiteral("ยังไม่ได้ระบุชื่อผู้จอง...");
inline const QString kSaved = QStringLiteral("บันทึกใบจองเลขที่ %1 แล้ว");
} // namespace booking_window_texts

} // namespace vt
