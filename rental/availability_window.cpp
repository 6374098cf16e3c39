#include "rental/availability_window.h"

#include "data/clock.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
#include "rental/availability.h"
#include "rental/bookings.h"
#include "widgets/availability_calendar.h"
#include "widgets/buttons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

namespace {

const QStringList kMonths = {QStringLiteral("มกราคม"),  QStringLiteral("กุมภาพันธ์"),  QStringLiteral("มีนาคม"),
                             QStringLiteral("เมษายน"),  QStringLiteral("พฤษภาคม"),  QStringLiteral("มิถุนายน"),
                             QStringLiteral("กรกฎาคม"), QStringLiteral("สิงหาคม"),   QStringLiteral("กันยายน"),
                             QStringLiteral("ตุลาคม"),   QStringLiteral("พฤศจิกายน"), QStringLiteral("ธันวาคม")};

QLabel* legend(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; padding: 2px 6px; }").arg(colour.name()));
    return label;
}

} // namespace

TRentCalendar::TRentCalendar(CalendarBarOpener openBar, QWidget* parent)
    : ChildWindow(parent), openBar_(std::move(openBar))
{
    setObjectName(QStringLiteral("TRentCalendar"));
    setWindowTitle(QStringLiteral(" ปฏิทินรถว่าง"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* back = MakeButton(QStringLiteral("◀"), QStringLiteral("previousButton"), this);
    QPushButton* today = MakeButton(QStringLiteral("วันนี้"), QStringLiteral("todayButton"), this);
    QPushButton* next = MakeButton(QStringLiteral("▶"), QStringLiteral("nextButton"), this);
    span_ = new QComboBox(this);
    span_->setObjectName(QStringLiteral("spanChoice"));
    span_->addItems({QStringLiteral("รายเดือน"), QStringLiteral("รายสัปดาห์")});
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("periodLabel"));
    QFont bold = period_->font();
    bold.setBold(true);
    period_->setFont(bold);
    bar->addWidget(back);
    bar->addWidget(today);
    bar->addWidget(next);
    bar->addWidget(span_);
    bar->addWidget(period_, 1);
    bar->addWidget(legend(QStringLiteral("เช่า"), QColor(0x1f, 0xb0, 0x3a), this));
    bar->addWidget(legend(QStringLiteral("จอง"), QColor(0x1e, 0x6f, 0xe8), this));
    auto* repair = legend(QStringLiteral("ซ่อม"), QColor(0xf2, 0xc6, 0x1b), this);
    repair->setStyleSheet(repair->styleSheet().replace(QStringLiteral("white"), QStringLiteral("black")));
    bar->addWidget(repair);
    bar->addWidget(legend(QStringLiteral("เกินกำหนดคืน"), QColor(0xd9, 0x2b, 0x2b), this));
    QPushButton* close = MakeButton(QStringLiteral("เลิก"), QStringLiteral("closeButton"), this);
    bar->addWidget(close);
    layout->addLayout(bar);

    model_ = new AvailabilityModel(this);
    view_ = new AvailabilityView(this);
    view_->setObjectName(QStringLiteral("calendar"));
    view_->setModel(model_);
    layout->addWidget(view_, 1);

    connect(back, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step(1); });
    connect(today, &QPushButton::clicked, this, [this] { showPeriod(Clock::today(), month_); });
    connect(span_, &QComboBox::currentIndexChanged, this,
            [this](int index) { showPeriod(first_, index == 0); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(view_, &AvailabilityView::barActivated, this, [this](const CalendarBar& bar) {
        if (openBar_)
            openBar_(bar);
    });
    connect(view_, &AvailabilityView::bookingDropped, this,
            [this](const CalendarBar& bar, int row, int days) {
                runCommand([&] { moveBooking(bar, row, days); });
            });
}

void TRentCalendar::firstActivation()
{
    showPeriod(Clock::today(), true);
}

void TRentCalendar::showPeriod(const QDate& day, bool month)
{
    month_ = month;
    {
        const QSignalBlocker quiet(span_);
        span_->setCurrentIndex(month ? 0 : 1);
    }
    first_ = month ? QDate(day.year(), day.month(), 1) : day.addDays(1 - day.dayOfWeek());
    runCommand([this] { reload(); });
}

void TRentCalendar::step(int direction)
{
    showPeriod(month_ ? first_.addMonths(direction) : first_.addDays(7 * direction), month_);
}

void TRentCalendar::reload()
{
    const int days = month_ ? first_.daysInMonth() : 7;
    const QDateTime from = first_.startOfDay();
    const QDateTime to = first_.addDays(days).startOfDay();
    model_->setPeriod(first_, days);
    model_->setVehicles(CalendarVehicles(connection(), from, to, Clock::now()));
    view_->setDayWidth(month_ ? 36 : 150);
    view_->setNow(Clock::now());
    period_->setText(
        month_ ? QStringLiteral("%1 %2")
                     .arg(kMonths.at(first_.month() - 1))
                     .arg(first_.year() + kBuddhistEraOffset)
               : QStringLiteral("%1 - %2").arg(ThaiDateText(first_), ThaiDateText(first_.addDays(6))));
}

void TRentCalendar::moveBooking(const CalendarBar& bar, int row, int days)
{
    std::optional<Booking> booking = ReadBooking(connection(), bar.key.toInt());
    if (!booking) {
        reload();
        return;
    }
    booking->vehicleCode = model_->vehicle(row).code;
    booking->begin = booking->begin.addDays(days);
    booking->end = booking->end.addDays(days);
    const BookingResult result = SaveBooking(connection(), *booking, Clock::now());
    if (result.outcome != BookingOutcome::Saved) {
        if (const QString message = BookingMessage(result); !message.isEmpty())
            dialogs().information(message);
    }
    reload();
}

} // namespace vt
