#include "data/clock.h"
#include "data/database_failure.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "rental/rent_pages.h"
#include "rental/rent_texts.h"
#include "rental/rent_window.h"
#include "rental/rent_window_fields.h"
#include "widgets/record_toolbar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimeEdit>

namespace vt {

namespace texts = rent_texts;
using namespace rent_window_fields;

void TRent_Car::openReturn()
{
    if (!shown_ || shown_->rentalNumber.isEmpty())
        return;
    returnMode_ = true;
    lateFlag_ = false;
    RentReturnPage& page = *returnPage_;
    const RentRow& row = *shown_;
    page.rentalNumber->setText(row.rentalNumber);
    page.documentDate->setText(dateText(row.documentDate));
    page.fineNumber->setText(row.fineNumber);
    page.returnNumber->setText(row.returnNumber);
    const QStringList particulars{row.creditCard, row.renterName, row.nationality, row.passport, row.licence,
                                  row.country,    row.hotel,      row.room,        row.district, row.province,
                                  row.postcode,   row.phone,      row.fax,         row.mobile};
    for (qsizetype i = 0; i < particulars.size(); ++i)
        page.particulars.at(i)->setText(particulars.at(i));
    page.vehicleCode->setText(row.vehicleCode);
    page.vehicleName->setText(row.vehicleName);
    page.rentDate->setText(dateText(row.borrowed.date()));
    page.rentTime->setText(row.borrowed.time().toString(QStringLiteral("HH:mm:ss")));
    page.mileBegin->setText(row.mileBegin);
    page.fuelBegin->setValue(int(std::lround(row.fuelBegin / 10)));
    page.returnDate->setText(dateText(row.returned.date()));
    page.returnTime->setTime(row.returned.isValid() ? row.returned.time() : QTime(0, 0));
    page.mileReturn->setText(row.mileReturn);
    page.fuelReturn->setValue(int(std::lround(row.fuelReturn / 10)));
    page.fineRate->setText(plainNumber(row.fineRate));
    page.fineUnits->setText(plainNumber(row.fineUnits));
    page.fineAmount->setText(plainNumber(row.fineAmount));
    page.memo->setText(row.memo);
    page.showStatus(row.status == RentStatusCode(RentStatus::Late));
    page.setEntering(true);
    pages_->setCurrentWidget(returnPage_);
    toolbar_->setEnabled(false);
    page.now->setFocus();
}

void TRent_Car::returnNow()
{
    const QDateTime now = Clock::now();
    returnPage_->returnDate->setText(dateText(now.date()));
    returnPage_->returnTime->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    computeFine();
    returnPage_->mileReturn->setFocus();
}

void TRent_Car::computeFine()
{
    const std::optional<QDate> date = dateOf(returnPage_->returnDate);
    if (!returnMode_ || !shown_ || !date)
        return;
    const FineResult fine = FineComputation(
        shown_->borrowed, QDateTime(*date, returnPage_->returnTime->time()), shown_->days, shown_->fineRate);
    returnPage_->showStatus(fine.late);
    returnPage_->fineRate->setText(plainNumber(shown_->fineRate));
    returnPage_->fineUnits->setText(plainNumber(fine.units));
    returnPage_->fineAmount->setText(plainNumber(fine.amount));
    lateFlag_ = fine.late;
}

void TRent_Car::saveReturn()
{
    if (!shown_ || !shown_->autoId)
        return;
    ReturnEntry entry;
    entry.autoId = *shown_->autoId;
    entry.rentalNumber = shown_->rentalNumber;
    QDate date;
    if (!readDate(returnPage_->returnDate, QStringLiteral("วันที่คืน"), date) ||
        !readNumbers({{returnPage_->fineUnits, QStringLiteral("จำนวนหน่วยที่ถูกปรับ"), &entry.fineUnits},
                      {returnPage_->fineAmount, QStringLiteral("รวมเงินค่าปรับ"), &entry.fineAmount}}))
        return;
    entry.returned = QDateTime(date, returnPage_->returnTime->time());
    entry.mileReturn = returnPage_->mileReturn->text();
    entry.fuelReturn = returnPage_->fuelReturn->value() * 10.0;
    entry.memo = returnPage_->memo->text();
    entry.lateFlag = lateFlag_;
    ReturnSaveResult saved;
    try {
        saved = SaveReturn(connection(), setup_, entry);
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::Other || error.kind() == DbErrorKind::MissingDatabase)
            throw;
        dialogs().information(FailureText(error, texts::kCannotWrite));
        returnPage_->setEntering(false);
        returnMode_ = false;
        returnPage_->back->setFocus();
        return;
    }
    if (!saved.saved)
        return; // the numbering was refused; the return stays as entered
    returnPage_->returnNumber->setText(saved.returnNumber);
    returnPage_->fineNumber->setText(saved.fineNumber);
    returnPage_->showStatus(saved.status == RentStatus::Late);
    returnPage_->setEntering(false);
    returnMode_ = false;
    openCashDrawer();
    returnPage_->back->setFocus();
}

void TRent_Car::cancelReturn()
{
    returnPage_->setEntering(false);
    returnMode_ = false;
    returnPage_->back->setFocus();
}

void TRent_Car::returnBack()
{
    pages_->setCurrentWidget(main_);
    toolbar_->setEnabled(true);
    reloadList(shown_ ? shown_->autoId : std::nullopt);
}

} // namespace vt
