#include "rental/rent_window.h"

#include "data/clock.h"
#include "data/connection_settings.h"
#include "data/database_failure.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/process_state.h"
#include "data/tovifunc.h"
#include "idcard/id_card_photo.h"
#include "rental/rent_pages.h"
#include "rental/rent_printing.h"
#include "rental/rent_texts.h"
#include "rental/rent_window_fields.h"
#include "trading/vehicle_picture.h"
#include "trading/vehicle_queries.h"
#include "widgets/buttons.h"
#include "widgets/enter_key.h"
#include "widgets/id_card_button.h"
#include "widgets/record_toolbar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vt {

namespace texts = rent_texts;
using namespace rent_window_fields;

TRent_Car::TRent_Car(CashDrawerOpener openCashDrawer, QWidget* parent)
    : ChildWindow(parent), openCashDrawer_(std::move(openCashDrawer)), pages_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("TRent_Car"));
    setWindowTitle(texts::kWindowTitle);
    pages_->setObjectName(QStringLiteral("pages"));
    main_ = new RentMainPage;
    returnPage_ = new RentReturnPage;
    buildListPages();
    for (QWidget* page : std::initializer_list<QWidget*>{main_, returnPage_, vehiclePage_, renterPage_,
                                                         driverPage_, searchPage_})
        pages_->addWidget(page);

    toolbar_ = buildToolbar();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(pages_, 1);
    connectCommands();
    setUpEnterOrder();
    main_->setEntriesEditable(false);
    setMode(EditMode::Normal);
}

RecordToolbar* TRent_Car::buildToolbar()
{
    RecordToolbar::Setup setup;
    setup.add = {QStringLiteral("เ&ช่าใหม่"), QStringLiteral("add")};
    setup.edit = {QStringLiteral("แ&ก้ไข"), QStringLiteral("edit")};
    setup.remove = {QStringLiteral("&ลบ"), QStringLiteral("delete")};
    setup.refresh = {QStringLiteral("Refresh"), QStringLiteral("refresh")};
    setup.cancel = {QStringLiteral("&ยกเลิก"), QStringLiteral("cancel")};
    setup.save = {QStringLiteral("&บันทึก"), QStringLiteral("save")};
    setup.close = {QStringLiteral("เลิก"), QStringLiteral("close")};
    setup.buttonsTakeFocus = false;
    auto* bar = new RecordToolbar(setup, this);
    search_ = MakeButton(QStringLiteral("&ค้นหา"), QStringLiteral("search"));
    bar->addBrowseButton(search_, bar->add);
    return_ = MakeButton(QStringLiteral("คื&น"), QStringLiteral("return"));
    bar->addBrowseButton(return_, bar->edit);
    const std::pair<const char*, const char*> prints[] = {
        {"ใบเช่า", "printRental"}, {"ใบคืน", "printReturn"}, {"ใบปรับ", "printFine"}};
    for (const auto& [caption, name] : prints) {
        prints_.append(MakeButton(QString::fromUtf8(caption), QString::fromLatin1(name)));
        bar->insertButton(prints_.last(), bar->lamp);
    }
    return bar;
}

void TRent_Car::connectCommands()
{
    onCommand(toolbar_->add, &QPushButton::clicked, &TRent_Car::newRental);
    onCommand(toolbar_->edit, &QPushButton::clicked, &TRent_Car::editRental);
    onCommand(toolbar_->remove, &QPushButton::clicked, &TRent_Car::deleteRental);
    onCommand(toolbar_->cancel, &QPushButton::clicked, &TRent_Car::cancelEdit);
    onCommand(toolbar_->save, &QPushButton::clicked, &TRent_Car::saveRental);
    onCommand(search_, &QPushButton::clicked, &TRent_Car::openSearchPage);
    onCommand(return_, &QPushButton::clicked, &TRent_Car::openReturn);
    const RentDocumentKind documents[] = {RentDocumentKind::Rental, RentDocumentKind::Return,
                                          RentDocumentKind::Fine};
    for (int which = 0; which < 3; ++which)
        connect(prints_.at(which), &QPushButton::clicked, this,
                [this, kind = documents[which]] { runCommand([&] { printDocument(kind); }); });
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    connect(toolbar_->refresh, &QPushButton::clicked, this,
            [this] { runCommand([&] { reloadList(shown_ ? shown_->autoId : std::nullopt); }); });
    const QList<QAbstractButton*> moves{toolbar_->first, toolbar_->prior, toolbar_->next, toolbar_->last};
    for (int which = 0; which < moves.size(); ++which)
        connect(moves.at(which), &QAbstractButton::clicked, this,
                [this, which] { runCommand([&] { step(RentStep(which)); }); });

    connectLookups();

    connect(main_->readIdCard, &IdCardReadButton::cardRead, this, &TRent_Car::takeIdCard);
    connect(main_->renterName, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (mode_ != EditMode::Normal)
            main_->driver->setText(name);
    });
    for (QLineEdit* figure : {main_->days, main_->price, main_->deposit})
        connect(figure, &QLineEdit::editingFinished, this, [this] { recomputeTotals(); });
    onCommand(main_->rateKind, &QComboBox::activated, &TRent_Car::rateKindChosen);
    connect(main_->payCard, &QRadioButton::clicked, this, [this] { main_->creditCard->setFocus(); });

    onCommand(returnPage_->now, &QPushButton::clicked, &TRent_Car::returnNow);
    onCommand(returnPage_->returnTime, &QTimeEdit::editingFinished, &TRent_Car::computeFine);
    onCommand(returnPage_->save, &QPushButton::clicked, &TRent_Car::saveReturn);
    onCommand(returnPage_->cancel, &QPushButton::clicked, &TRent_Car::cancelReturn);
    onCommand(returnPage_->back, &QPushButton::clicked, &TRent_Car::returnBack);
}

void TRent_Car::setUpEnterOrder()
{
    QList<QWidget*> watched = main_->entryFields();
    watched << main_->creditCard << main_->mileReturn << main_->fuelReturn << returnPage_->returnDate
            << returnPage_->returnTime << returnPage_->mileReturn << returnPage_->fuelReturn
            << returnPage_->fineAmount;
    for (QWidget* widget : std::as_const(watched)) {
        widget->installEventFilter(this);
        if (auto* box = qobject_cast<QComboBox*>(widget); box && box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
}

bool TRent_Car::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsEnterKey(event))
        return ChildWindow::eventFilter(watched, event);
    QWidget* from = qobject_cast<QWidget*>(watched);
    if (from && qobject_cast<QComboBox*>(from->parentWidget()))
        from = from->parentWidget();
    QWidget* next = nullptr;
    // Enter in the three figures recomputes the totals on its way on.
    if (from == main_->days || from == main_->price || from == main_->deposit)
        recomputeTotals();
    if (from == main_->vehicleCode) {
        runCommand([&] { vehicleTyped(); });
        if (main_->vehicleCode->text().trimmed().isEmpty())
            return true;
    }
    if (from == main_->creditCard)
        next = main_->memo;
    else if (mode_ == EditMode::Edit && from == main_->fuelBegin)
        next = main_->mileReturn;
    else if (from == main_->mileReturn)
        next = main_->fuelReturn;
    else if (from == main_->fuelReturn)
        next = main_->rateKind;
    else if (mode_ == EditMode::Normal && from == main_->rentDate)
        next = main_->mileBegin;
    else if (mode_ == EditMode::Normal && from == main_->mileBegin)
        next = main_->returnDate;
    else if (from == returnPage_->returnDate)
        next = returnPage_->returnTime;
    else if (from == returnPage_->returnTime)
        next = returnPage_->mileReturn;
    else if (from == returnPage_->mileReturn)
        next = returnPage_->fuelReturn;
    else if (from == returnPage_->fuelReturn)
        next = returnPage_->save;
    else if (from == returnPage_->fineAmount)
        next = returnPage_->memo;
    else {
        const QList<QWidget*> order = main_->entryFields();
        const qsizetype at = order.indexOf(from);
        if (at >= 0 && at + 1 < order.size())
            next = order.at(at + 1);
    }
    if (!next)
        return ChildWindow::eventFilter(watched, event);
    if (from == returnPage_->returnTime)
        runCommand([&] { computeFine(); });
    next->setFocus();
    return true;
}

void TRent_Car::firstActivation()
{
    Connection& c = connection();
    setup_ = ReadRentSetup(c);
    const bool vat = setup_.haveVat == QLatin1String("1");
    for (QWidget* part :
         std::initializer_list<QWidget*>{main_->totalLabel, main_->total, main_->vatLabel, main_->vat})
        part->setVisible(vat);
    for (auto [box, names] :
         {std::pair{main_->nationality, NationNames(c)}, std::pair{main_->country, CountryNames(c)}}) {
        box->clear();
        box->addItems(names);
    }
    setMode(EditMode::Normal);
    reloadList(std::nullopt);
    main_->renterName->setFocus();
}

void TRent_Car::reloadList(std::optional<int> moveTo)
{
    if (moveTo && IsListedRental(connection(), setup_.rentalPrefix, *moveTo))
        this->moveTo(moveTo);
    else
        step(RentStep::First);
}

void TRent_Car::step(RentStep step)
{
    const QString& prefix = setup_.rentalPrefix;
    std::optional<int> to;
    if ((step == RentStep::Prior || step == RentStep::Next) && current_)
        to = RentalStep(connection(), prefix, step, *current_);
    // Past either end the list stays on its first or last rental.
    if (!to)
        to =
            RentalStep(connection(), prefix,
                       step == RentStep::Prior || step == RentStep::First ? RentStep::First : RentStep::Last);
    moveTo(to);
}

void TRent_Car::moveTo(std::optional<int> rental)
{
    current_ = rental;
    showCurrent();
}

void TRent_Car::showCurrent()
{
    showRow(current_ ? ReadRental(connection(), *current_) : std::nullopt);
}

void TRent_Car::showRow(const std::optional<RentRow>& row)
{
    shown_ = row;
    const QSignalBlocker quietRate(main_->rateKind);
    main_->clear();
    agent_.clear();
    magazine_.clear();
    previousCustomer_.clear();
    if (row) {
        main_->rentalNumber->setText(row->rentalNumber);
        main_->documentDate->setText(dateText(row->documentDate));
        main_->idCardPhoto->setPhoto(KeptIdCardPhoto(connectionSettings().DataFolder, row->rentalNumber));
        main_->fineNumber->setText(row->fineNumber);
        main_->returnNumber->setText(row->returnNumber);
        main_->renterName->setText(row->renterName);
        main_->nationality->setEditText(row->nationality);
        main_->passport->setText(row->passport);
        main_->licence->setText(row->licence);
        main_->country->setEditText(row->country);
        main_->hotel->setText(row->hotel);
        main_->room->setText(row->room);
        main_->district->setText(row->district);
        main_->province->setText(row->province);
        main_->postcode->setText(row->postcode);
        main_->phone->setText(row->phone);
        main_->fax->setText(row->fax);
        main_->mobile->setText(row->mobile);
        main_->driver->setText(row->driver);
        main_->vehicleCode->setText(row->vehicleCode);
        main_->vehicleName->setText(row->vehicleName);
        main_->rentDate->setText(dateText(row->borrowed.date()));
        main_->rentTime->setTime(row->borrowed.time());
        main_->mileBegin->setText(row->mileBegin);
        main_->fuelBegin->setValue(int(std::lround(row->fuelBegin / 10)));
        main_->returnDate->setText(dateText(row->returned.date()));
        main_->returnTime->setTime(row->returned.isValid() ? row->returned.time() : QTime(0, 0));
        main_->mileReturn->setText(row->mileReturn);
        main_->fuelReturn->setValue(int(std::lround(row->fuelReturn / 10)));
        main_->days->setText(plainNumber(row->days));
        main_->price->setText(plainNumber(row->price));
        main_->deposit->setText(plainNumber(row->deposit));
        main_->rateKind->setCurrentIndex(row->rateKind == kLumpSum ? 1 : 0);
        (row->payType == QLatin1String("1") ? main_->payCard : main_->payCash)->setChecked(true);
        main_->creditCard->setText(row->creditCard);
        main_->memo->setText(row->memo);
        main_->fineLamp->setColor(row->fineAmount > 0 ? Qt::red : Qt::white);
        agent_ = row->agent;
        magazine_ = row->magazine;
        previousCustomer_ = row->previousCustomer;
    }
    main_->unitLabel->setText(main_->rateKind->currentIndex() == 1 ? texts::kBaht : texts::kPerDay);
    recomputeTotals();
    showVehicle(row ? row->vehicleCode : QString());
    updateControls();
}

void TRent_Car::showVehicle(const QString& code)
{
    vehicle_ = code.isEmpty() ? std::nullopt : FindVehicle(connection(), code);
    main_->damage->setPlainText(vehicle_ ? vehicle_->value(QStringLiteral("damage")).toString() : QString());
    showPicture();
}

// The renter's particulars from the Thai ID card; the card carries no postcode, and a room number
// belongs to a hotel address, so neither is left from an earlier renter.
void TRent_Car::takeIdCard(const ThaiIdCard& card)
{
    if (mode_ == EditMode::Normal)
        return;
    const QString name = card.thaiName.full();
    // The renter usually drives, as typing the renter's name assumes.
    if (main_->driver->text().isEmpty() || main_->driver->text() == main_->renterName->text())
        main_->driver->setText(name);
    main_->renterName->setText(name);
    main_->nationality->setEditText(QStringLiteral("ไทย"));
    main_->country->setEditText(QStringLiteral("ไทย"));
    main_->passport->setText(card.citizenId);
    main_->hotel->setText(card.address.streetLine());
    main_->room->clear();
    main_->district->setText(card.address.districtLine());
    main_->province->setText(card.address.provinceName());
    main_->postcode->clear();
    main_->idCardPhoto->setPhoto(card.photo);
    readPhoto_ = card.photo;
}

void TRent_Car::keepIdCardPhoto(const QString& rentalNumber)
{
    if (readPhoto_.isEmpty())
        return;
    if (const auto error = KeepIdCardPhoto(connectionSettings().DataFolder, rentalNumber, readPhoto_))
        dialogs().warning(*error);
}

void TRent_Car::showPicture()
{
    main_->picture->clear();
    if (!vehicle_)
        return;
    const QString folder = connectionSettings().DataFolder;
    const QString code = vehicle_->value(QStringLiteral("pro_pict")).toString();
    QPixmap image;
    if (const auto file = VehiclePictureFile(folder, code))
        image.load(*file);
    if (image.isNull() && !code.isEmpty())
        image.load(PictureFolder(folder) + kPlaceholderPicture);
    if (!image.isNull())
        main_->picture->setPixmap(
            image.scaled(main_->picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TRent_Car::setMode(EditMode mode)
{
    mode_ = mode;
    readPhoto_.clear();
    toolbar_->setMode(mode);
    main_->setEntriesEditable(mode != EditMode::Normal);
    if (mode == EditMode::Add) {
        main_->returnDate->setReadOnly(true);
        main_->mileReturn->setReadOnly(true);
        main_->returnTime->setEnabled(false);
        main_->fuelReturn->setEnabled(false);
    } else if (mode == EditMode::Edit) {
        main_->returnDate->setEnabled(false);
        main_->returnTime->setEnabled(false);
    } else {
        main_->returnDate->setEnabled(true);
    }
    updateControls();
}

bool TRent_Car::mayChangeSaved()
{
    // Levels above 3 neither edit nor delete; asked again by every command, as the level may
    // have dropped (a logout) since the buttons were set.
    return processState().Login.UserLevel <= 3;
}

void TRent_Car::updateControls()
{
    const bool normal = mode_ == EditMode::Normal;
    const bool listed = current_.has_value();
    const bool numbered = normal && shown_ && !shown_->rentalNumber.isEmpty();
    toolbar_->setMode(mode_);
    toolbar_->edit->setVisible(mayChangeSaved());
    toolbar_->remove->setVisible(mayChangeSaved());
    toolbar_->edit->setEnabled(normal && listed);
    toolbar_->remove->setEnabled(normal && listed);
    toolbar_->navigator->setEnabled(normal && listed);
    return_->setEnabled(numbered);
    prints_.at(0)->setEnabled(numbered);
    prints_.at(1)->setEnabled(normal && shown_ && !shown_->returnNumber.isEmpty());
    prints_.at(2)->setEnabled(normal && shown_ && !shown_->fineNumber.isEmpty());
    for (QPushButton* lookup : {main_->vehicleLookup, main_->renterLookup, main_->driverLookup})
        lookup->setEnabled(!normal);
}

void TRent_Car::newRental()
{
    fromBooking_.reset();
    remembered_ = current_;
    showRow(std::nullopt);
    setMode(EditMode::Add);
    const QSignalBlocker quietRate(main_->rateKind);
    main_->documentDate->setText(dateText(Clock::today()));
    main_->days->setText(QStringLiteral("1"));
    main_->price->setText(QStringLiteral("0"));
    main_->deposit->setText(QStringLiteral("0"));
    main_->rentDate->setText(dateText(Clock::today()));
    main_->rentTime->setTime(Clock::now().time());
    main_->rateKind->setCurrentIndex(0);
    main_->unitLabel->setText(texts::kPerDay);
    main_->returnTime->setTime(QTime(0, 0));
    recomputeTotals();
    main_->renterName->setFocus();
}

void TRent_Car::showRental(int autoId)
{
    runCommand([&] { moveTo(autoId); });
}

void TRent_Car::rentFromBooking(const Booking& booking)
{
    pages_->setCurrentWidget(main_);
    newRental();
    main_->renterName->setText(booking.renterName);
    main_->phone->setText(booking.phone);
    main_->memo->setText(booking.memo);
    takeVehicle(booking.vehicleCode);
    const qint64 hours = booking.begin.secsTo(booking.end) / 3600;
    main_->days->setText(QString::number(std::max<qint64>(1, (hours + 23) / 24)));
    if (booking.deposit > 0)
        main_->deposit->setText(plainNumber(booking.deposit));
    recomputeTotals();
    fromBooking_ = booking.autoId;
}

void TRent_Car::editRental()
{
    if (!current_ || !shown_) {
        dialogs().information(texts::kNothingToEdit);
        return;
    }
    if (!mayChangeSaved())
        return;
    remembered_ = current_;
    setMode(EditMode::Edit);
    main_->renterName->setFocus();
}

void TRent_Car::deleteRental()
{
    if (!shown_ || !shown_->autoId || !mayChangeSaved() || !dialogs().question(texts::kDeleteQuestion))
        return;
    DeleteRental(connection(), *shown_->autoId);
    step(RentStep::Last);
}

void TRent_Car::cancelEdit()
{
    fromBooking_.reset();
    pages_->setCurrentWidget(main_);
    setMode(EditMode::Normal);
    reloadList(remembered_);
}

std::optional<RentRow> TRent_Car::typedRental()
{
    RentRow row;
    if (shown_) {
        // The discount columns travel with the row on display; an edit keeps its identity.
        row.discountPercent = shown_->discountPercent;
        row.discountAmount = shown_->discountAmount;
        row.discountVat = shown_->discountVat;
        if (mode_ == EditMode::Edit)
            row.autoId = shown_->autoId;
    }
    QDate rentDate;
    if (!readDate(main_->documentDate, QStringLiteral("วันที่เช่า"), row.documentDate) ||
        !readDate(main_->rentDate, QStringLiteral("วันที่เช่า"), rentDate) ||
        !readNumbers({{main_->days, QStringLiteral("จำนวนวัน"), &row.days},
                      {main_->price, QStringLiteral("ราคา"), &row.price},
                      {main_->deposit, QStringLiteral("เงินมัดจำ"), &row.deposit}}))
        return std::nullopt;
    row.borrowed = QDateTime(rentDate, main_->rentTime->time());
    row.vehicleCode = main_->vehicleCode->text().trimmed();
    row.renterName = main_->renterName->text();
    row.driver = main_->driver->text();
    row.nationality = main_->nationality->currentText();
    row.passport = main_->passport->text();
    row.licence = main_->licence->text();
    row.country = main_->country->currentText();
    row.hotel = main_->hotel->text();
    row.room = main_->room->text();
    row.district = main_->district->text();
    row.province = main_->province->text();
    row.postcode = main_->postcode->text();
    row.phone = main_->phone->text();
    row.fax = main_->fax->text();
    row.mobile = main_->mobile->text();
    row.agent = agent_;
    row.magazine = magazine_;
    row.previousCustomer = previousCustomer_;
    row.mileBegin = main_->mileBegin->text();
    row.fuelBegin = main_->fuelBegin->value() * 10.0;
    row.rateKind = main_->rateKind->currentIndex() == 1 ? kLumpSum : kDailyRate;
    row.payType = main_->payCard->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    row.creditCard = main_->creditCard->text();
    row.memo = main_->memo->text();
    return row;
}

void TRent_Car::saveRental()
{
    pages_->setCurrentWidget(main_);
    if (main_->vehicleCode->text().trimmed().isEmpty()) {
        dialogs().information(texts::kNoVehicleCode);
        main_->vehicleCode->setFocus();
        return;
    }
    const std::optional<RentRow> row = typedRental();
    if (!row)
        return;
    RentSaveResult saved;
    try {
        saved = SaveRental(connection(), setup_, *row, Clock::today(),
                           mode_ == EditMode::Edit ? shown_ : std::nullopt,
                           mode_ == EditMode::Add ? fromBooking_ : std::nullopt);
    } catch (const DbError& error) {
        // Rolled back: the window stays as typed so that the user can try again.
        if (error.kind() == DbErrorKind::ChangedByOtherUser) {
            offerCurrentRental(*row);
            return;
        }
        if (error.kind() == DbErrorKind::Other || error.kind() == DbErrorKind::MissingDatabase)
            throw;
        dialogs().information(error.isLock() ? texts::kLockedTryAgain
                                             : FailureText(error, texts::kCannotWrite));
        return;
    }
    if (saved.outcome != RentSaveOutcome::Saved) {
        if (const QString message = RentSaveMessage(saved.outcome, row->vehicleCode + QLatin1Char(' ') +
                                                                       main_->vehicleName->text());
            !message.isEmpty())
            dialogs().information(message);
        main_->vehicleCode->setFocus();
        return;
    }
    fromBooking_.reset();
    keepIdCardPhoto(saved.rentalNumber);
    openCashDrawer();
    setMode(EditMode::Normal);
    reloadList(saved.autoId);
}

void TRent_Car::offerCurrentRental(const RentRow& typed)
{
    std::optional<RentRow> current;
    if (!typed.autoId || !runCommand([&] { current = ReadRental(connection(), *typed.autoId); }))
        return;
    if (!current) {
        dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, typed.rentalNumber));
        return;
    }
    QStringList differences;
    auto differs = [&](const QString& caption, const QString& now, const QString& typedText) {
        if (now != typedText)
            differences.append(caption + QStringLiteral(" : ") + now);
    };
    differs(QStringLiteral("รหัสรถ"), current->vehicleCode, typed.vehicleCode);
    differs(QStringLiteral("ชื่อผู้เช่า"), current->renterName, typed.renterName);
    differs(QStringLiteral("คนขับ"), current->driver, typed.driver);
    differs(QStringLiteral("จำนวนวัน"), QString::number(current->days), QString::number(typed.days));
    differs(QStringLiteral("ราคา"), QString::number(current->price), QString::number(typed.price));
    differs(QStringLiteral("มัดจำ"), QString::number(current->deposit), QString::number(typed.deposit));
    differs(QStringLiteral("โทรศัพท์"), current->phone, typed.phone);
    differs(QStringLiteral("หมายเหตุ"), current->memo, typed.memo);
    if (OfferCurrentRecord(differences))
        shown_ = current;
}

void TRent_Car::openCashDrawer()
{
    if (openCashDrawer_)
        openCashDrawer_(connection());
}

void TRent_Car::recomputeTotals()
{
    const double days = ReadNumber(main_->days->text()).value_or(0);
    const double price = ReadNumber(main_->price->text()).value_or(0);
    const double deposit = ReadNumber(main_->deposit->text()).value_or(0);
    const RentFigures figures = RentTotals(main_->rateKind->currentIndex() == 1 ? kLumpSum : kDailyRate,
                                           price, days, deposit, setup_.haveVat, setup_.typeVat);
    main_->total->setText(AmountText(figures.total));
    main_->vat->setText(AmountText(figures.tax));
    main_->grandTotal->setText(AmountText(figures.grandTotal));
}

void TRent_Car::rateKindChosen()
{
    const bool lump = main_->rateKind->currentIndex() == 1;
    const QString code = main_->vehicleCode->text().trimmed();
    if (mode_ == EditMode::Normal || code.isEmpty())
        return;
    vehicle_ = FindVehicle(connection(), code);
    main_->unitLabel->setText(lump ? texts::kBaht : texts::kPerDay);
    if (vehicle_)
        main_->price->setText(plainNumber(
            vehicle_->value(lump ? QStringLiteral("pro_rprice2") : QStringLiteral("pro_rprice")).toDouble()));
    recomputeTotals();
    main_->days->setFocus();
}

void TRent_Car::printDocument(RentDocumentKind kind)
{
    if (!shown_)
        return;
    const QString number = kind == RentDocumentKind::Rental   ? shown_->rentalNumber
                           : kind == RentDocumentKind::Return ? shown_->returnNumber
                                                              : shown_->fineNumber;
    PrintRentDocument(connection(), kind, number);
}

} // namespace vt
