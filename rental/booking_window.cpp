#include "rental/booking_window.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
#include "rental/booking_document.h"
#include "rental/rent_window.h"
#include "report/output.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/line_field.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace texts = booking_window_texts;

namespace {

const QString kMoney = QStringLiteral("##,###,##0.00");

GridColumns listColumns()
{
    GridColumns columns = {
        {QStringLiteral("เลขที่จอง"), QStringLiteral("b_bill"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
        GridColumn::Computed(
            QStringLiteral("สถานะ"),
            [](const Rows& rows, qsizetype row) {
                return BookingStateText(BookingStateFrom(rows.text(row, QStringLiteral("b_state"))));
            },
            10),
        GridColumn::Computed(
            QStringLiteral("รับรถ"),
            [](const Rows& rows, qsizetype row) {
                return ThaiMomentText(RentTimeFrom(rows.value(row, QStringLiteral("d_begin"))));
            },
            17),
        GridColumn::Computed(
            QStringLiteral("คืนรถ"),
            [](const Rows& rows, qsizetype row) {
                return ThaiMomentText(RentTimeFrom(rows.value(row, QStringLiteral("d_end"))));
            },
            17),
        {QStringLiteral("รหัสพาหนะ"), QStringLiteral("v_code"), {}, Qt::AlignLeft | Qt::AlignVCenter, 10},
        {QStringLiteral("พาหนะ"), QStringLiteral("v_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 20},
        {QStringLiteral("ผู้จอง"), QStringLiteral("m_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 20},
        {QStringLiteral("โทรศัพท์"), QStringLiteral("m_tel"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
        {QStringLiteral("มัดจำ"), QStringLiteral("earn"), kMoney, Qt::AlignRight | Qt::AlignVCenter, 10},
        {QStringLiteral("สัญญาเช่า"), QStringLiteral("v_bill"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
    };
    GridColumn key(QString(), QStringLiteral("auto"));
    key.showing = GridColumn::Showing::Hidden;
    columns.append(key);
    return columns;
}

std::optional<QTime> timeOf(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

TBook_Car::TBook_Car(RentWindowOpener openRentWindow, QWidget* parent)
    : ChildWindow(parent), openRentWindow_(std::move(openRentWindow))
{
    setWindowTitle(booking_texts::kWindowTitle);
    setObjectName(QStringLiteral("TBook_Car"));
    auto* layout = new QVBoxLayout(this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("ค้นหา (เลขที่ ชื่อ โทร. พาหนะ)"), this));
    search_ = MakeLineField(QStringLiteral("searchText"), this);
    searchRow->addWidget(search_, 1);
    layout->addLayout(searchRow);

    model_ = new GridModel(listColumns(), this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("bookingGrid"));
    SetUpGrid(*grid_, *model_);
    layout->addWidget(grid_, 1);

    auto* form = new QFormLayout;
    number_ = MakeLineField(QStringLiteral("bookingNumber"), this);
    number_->setReadOnly(true);
    state_ = MakeLineField(QStringLiteral("bookingState"), this);
    state_->setReadOnly(true);
    vehicleCode_ = MakeLineField(QStringLiteral("vehicleCode"), this, 13);
    renterName_ = MakeLineField(QStringLiteral("renterName"), this, 80);
    phone_ = MakeLineField(QStringLiteral("phone"), this, 20);
    beginDate_ = new DateField(QStringLiteral("วันรับรถ"), this);
    beginDate_->setObjectName(QStringLiteral("beginDate"));
    beginTime_ = MakeLineField(QStringLiteral("beginTime"), this, 5);
    endDate_ = new DateField(QStringLiteral("วันคืนรถ"), this);
    endDate_->setObjectName(QStringLiteral("endDate"));
    endTime_ = MakeLineField(QStringLiteral("endTime"), this, 5);
    deposit_ = MakeLineField(QStringLiteral("deposit"), this);
    memo_ = MakeLineField(QStringLiteral("memo"), this);
    auto pair = [this](QWidget* a, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        return row;
    };
    form->addRow(QStringLiteral("เลขที่จอง"), pair(number_, state_));
    form->addRow(QStringLiteral("รหัสพาหนะ"), vehicleCode_);
    form->addRow(QStringLiteral("ผู้จอง"), renterName_);
    form->addRow(QStringLiteral("โทรศัพท์"), phone_);
    form->addRow(QStringLiteral("รับรถ วันที่ / เวลา"), pair(beginDate_, beginTime_));
    form->addRow(QStringLiteral("คืนรถ วันที่ / เวลา"), pair(endDate_, endTime_));
    form->addRow(QStringLiteral("เงินมัดจำ"), deposit_);
    form->addRow(QStringLiteral("หมายเหตุ"), memo_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    QPushButton* fresh = MakeButton(QStringLiteral("จองใหม่"), QStringLiteral("newButton"), this);
    save_ = MakeButton(QStringLiteral("บันทึก"), QStringLiteral("saveButton"), this);
    cancel_ = MakeButton(QStringLiteral("ยกเลิกการจอง"), QStringLiteral("cancelBookingButton"), this);
    rent_ = MakeButton(QStringLiteral("ออกเช่า"), QStringLiteral("rentButton"), this);
    print_ = MakeButton(QStringLiteral("พิมพ์ใบจอง"), QStringLiteral("printButton"), this);
    QPushButton* close = MakeButton(QStringLiteral("เลิก"), QStringLiteral("closeButton"), this);
    for (QPushButton* button : {fresh, save_, cancel_, rent_, print_, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    auto command = [this](auto handler) {
        return [this, handler] { runCommand([&] { (this->*handler)(); }); };
    };
    connect(search_, &QLineEdit::returnPressed, this, command(&TBook_Car::reloadList));
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            command(&TBook_Car::rowChosen));
    connect(fresh, &QPushButton::clicked, this, command(&TBook_Car::newBooking));
    connect(save_, &QPushButton::clicked, this, command(&TBook_Car::saveBooking));
    connect(cancel_, &QPushButton::clicked, this, command(&TBook_Car::cancelBooking));
    connect(rent_, &QPushButton::clicked, this, command(&TBook_Car::rentOut));
    connect(print_, &QPushButton::clicked, this, command(&TBook_Car::printSlip));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TBook_Car::firstActivation()
{
    LapseBookings(connection(), Clock::now());
    reloadList();
    if (!shown_)
        newBooking();
}

void TBook_Car::reloadList()
{
    model_->setRows(BookingSearch(connection(), search_->text()));
}

void TBook_Car::rowChosen()
{
    const int row = grid_->currentIndex().row();
    if (row < 0)
        return;
    fill(ReadBooking(connection(), model_->value(row, QStringLiteral("auto")).toInt()));
}

void TBook_Car::showBooking(int autoId)
{
    runCommand([&] { fill(ReadBooking(connection(), autoId)); });
}

void TBook_Car::fill(const std::optional<Booking>& booking)
{
    shown_ = booking;
    const Booking b = booking.value_or(Booking{});
    number_->setText(b.number);
    state_->setText(booking ? BookingStateText(b.state) : QString());
    vehicleCode_->setText(b.vehicleCode);
    renterName_->setText(b.renterName);
    phone_->setText(b.phone);
    beginDate_->setText(b.begin.isValid() ? ThaiDateText(b.begin.date()) : QString());
    beginTime_->setText(b.begin.isValid() ? b.begin.time().toString(QStringLiteral("HH:mm")) : QString());
    endDate_->setText(b.end.isValid() ? ThaiDateText(b.end.date()) : QString());
    endTime_->setText(b.end.isValid() ? b.end.time().toString(QStringLiteral("HH:mm")) : QString());
    deposit_->setText(QString::number(b.deposit, 'g', 15));
    memo_->setText(b.memo);
    const bool held = booking && b.holds();
    cancel_->setEnabled(held);
    rent_->setEnabled(held);
    print_->setEnabled(booking.has_value());
}

void TBook_Car::newBooking()
{
    grid_->clearSelection();
    fill(std::nullopt);
    const QDate tomorrow = Clock::today().addDays(1);
    beginDate_->setText(ThaiDateText(tomorrow));
    beginTime_->setText(QStringLiteral("09:00"));
    endDate_->setText(ThaiDateText(tomorrow.addDays(1)));
    endTime_->setText(QStringLiteral("09:00"));
    vehicleCode_->setFocus();
}

std::optional<Booking> TBook_Car::typedBooking()
{
    Booking b = shown_.value_or(Booking{});
    b.vehicleCode = vehicleCode_->text().trimmed();
    b.renterName = renterName_->text().trimmed();
    b.phone = phone_->text().trimmed();
    b.memo = memo_->text().trimmed();
    if (b.renterName.isEmpty()) {
        dialogs().information(texts::kNoRenter);
        renterName_->setFocus();
        return std::nullopt;
    }
    for (auto [dateField, timeField, target] :
         {std::tuple{beginDate_, beginTime_, &b.begin}, std::tuple{endDate_, endTime_, &b.end}}) {
        const std::optional<QDate> date = ThaiDateFromText(dateField->dateText());
        if (!date) {
            dialogs().information(BadDateMessage(dateField->caption()));
            dateField->setFocus();
            return std::nullopt;
        }
        const std::optional<QTime> time = timeOf(timeField);
        if (!time) {
            dialogs().information(texts::kBadTime.arg(dateField->caption()));
            timeField->setFocus();
            return std::nullopt;
        }
        *target = QDateTime(*date, *time);
    }
    const std::optional<double> deposit =
        ReadNumber(deposit_->text().trimmed().isEmpty() ? QStringLiteral("0") : deposit_->text());
    if (!deposit) {
        dialogs().information(QStringLiteral("เงินมัดจำ ต้องเป็นตัวเลข"));
        deposit_->setFocus();
        return std::nullopt;
    }
    b.deposit = *deposit;
    return b;
}

void TBook_Car::saveBooking()
{
    const std::optional<Booking> typed = typedBooking();
    if (!typed)
        return;
    // A booking that no longer holds is copied into a new one rather than brought back.
    Booking toSave = *typed;
    if (shown_ && !shown_->holds()) {
        toSave.autoId.reset();
        toSave.number.clear();
        toSave.bookedOn = {};
    }
    const BookingResult result = SaveBooking(connection(), toSave, Clock::now());
    if (result.outcome != BookingOutcome::Saved) {
        if (const QString message = BookingMessage(result); !message.isEmpty())
            dialogs().information(message);
        vehicleCode_->setFocus();
        return;
    }
    reloadList();
    fill(ReadBooking(connection(), result.autoId));
}

void TBook_Car::cancelBooking()
{
    if (!shown_ || !shown_->autoId) {
        dialogs().information(texts::kNothingChosen);
        return;
    }
    if (!dialogs().question(texts::kCancelQuestion))
        return;
    if (!CancelBooking(connection(), *shown_->autoId))
        dialogs().information(booking_texts::kNotHeld);
    reloadList();
    fill(ReadBooking(connection(), *shown_->autoId));
}

void TBook_Car::rentOut()
{
    if (!shown_ || !shown_->holds()) {
        dialogs().information(shown_ ? booking_texts::kNotHeld : texts::kNothingChosen);
        return;
    }
    if (!openRentWindow_)
        return;
    if (TRent_Car* window = openRentWindow_())
        window->rentFromBooking(*shown_);
}

void TBook_Car::printSlip()
{
    if (!shown_) {
        dialogs().information(texts::kNothingChosen);
        return;
    }
    const CompanySettings company = ReadCompanySettings(connection());
    output().deliver(LayOutBooking(*shown_, company.name, company.phone), OutputMode::Preview, {});
}

} // namespace vt
