#include "service/repair_job_window.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/database_failure.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/process_state.h"
#include "data/tovifunc.h"
#include "service/parts_drawing_window.h"
#include "service/repair_chooser.h"
#include "service/repair_sheet.h"
#include "service/repair_texts.h"
#include "service/service_wording.h"
#include "trading/vehicle_queries.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"
#include "widgets/enter_key.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace texts = repair_texts;

namespace {

QString text(const QSqlRecord& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

} // namespace

TService_Car::TService_Car(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(texts::kJobCaption);
    buildToolbar();
    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildJobPage());
    pages_->addWidget(buildVehicleChooser());
    pages_->addWidget(buildSearchPage());
    pages_->addWidget(buildCustomerChooser());
    pages_->addWidget(buildVehicleSearchPage());
    cancelMark_ = new QLabel(this);
    cancelMark_->setObjectName(QStringLiteral("cancelMark"));
    cancelMark_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    cancelMark_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(cancelMark_);
    layout->addWidget(pages_, 1);
    setBrowsing();
    resize(900, 640);
}

void TService_Car::buildToolbar()
{
    toolbar_ = new RecordToolbar({}, this);
    // The job list is walked one job at a time: prior, next and refresh.
    toolbar_->first->hide();
    toolbar_->last->hide();
    mechanic_ = MakeButton(QStringLiteral("ช่าง"), QStringLiteral("mechanicButton"));
    drawParts_ = MakeButton(QStringLiteral("เบิกอะไหล่"), QStringLiteral("drawPartsButton"));
    finished_ = MakeButton(QStringLiteral("ซ่อมเสร็จ"), QStringLiteral("finishedButton"));
    handBack_ = MakeButton(QStringLiteral("คืนสินค้า"), QStringLiteral("handBackButton"));
    cancelJob_ = MakeButton(cancel_texts::kCancel, QStringLiteral("cancelTaxJob"));
    for (QPushButton* button : {mechanic_, drawParts_, finished_, handBack_, cancelJob_})
        toolbar_->addBrowseButton(button);
    connect(cancelJob_, &QPushButton::clicked, this, [this] { runCommand([this] { cancelTaxJob(); }); });
    sheet_ = MakeButton(QStringLiteral("ใบ&ซ่อมสินค้า"), QStringLiteral("sheetButton"));
    toolbar_->insertButton(sheet_);
    connect(sheet_, &QPushButton::clicked, this, &TService_Car::printSheet);
    connect(toolbar_->refresh, &QPushButton::clicked, this, &TService_Car::refresh);

    connect(toolbar_->add, &QPushButton::clicked, this, &TService_Car::newJob);
    connect(toolbar_->edit, &QPushButton::clicked, this, &TService_Car::editJob);
    connect(toolbar_->remove, &QPushButton::clicked, this, &TService_Car::deleteJob);
    connect(mechanic_, &QPushButton::clicked, this, &TService_Car::mechanicJob);
    connect(drawParts_, &QPushButton::clicked, this, &TService_Car::drawParts);
    connect(finished_, &QPushButton::clicked, this, &TService_Car::finishJob);
    connect(handBack_, &QPushButton::clicked, this, &TService_Car::handBackJob);
    connect(toolbar_->cancel, &QPushButton::clicked, this, &TService_Car::cancel);
    connect(toolbar_->save, &QPushButton::clicked, this, &TService_Car::save);
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    const auto step = [this](auto move) {
        return [this, move] {
            runCommand([&] {
                const KeyedOrder order = RepairJobOrder(listed_);
                moveTo(move(order, connection()));
            });
        };
    };
    connect(toolbar_->prior, &QToolButton::clicked, this, step([this](const KeyedOrder& o, Connection& c) {
                const auto before = o.before(c, shownNumber());
                return before ? before : o.first(c);
            }));
    connect(toolbar_->next, &QToolButton::clicked, this, step([this](const KeyedOrder& o, Connection& c) {
                const auto after = o.after(c, shownNumber());
                return after ? after : o.last(c);
            }));
}

void TService_Car::showJobNumber(const QString& number)
{
    runCommand([&] { moveTo(number); });
}

QString TService_Car::shownNumber() const
{
    return text(job_, "serv_no");
}

void TService_Car::firstActivation()
{
    runCommand([this] {
        const CompanySettings settings = ReadCompanySettings(connection());
        setup_.prefix = settings.repairPrefix;
        setup_.vat = settings.taxSystem == TaxSystem::ValueAdded;
        setup_.typeVat = OptionCode(settings.vatType);
        listed_ = setup_;
        officeNo_ = settings.rowKey;
        showTaxSystem();
        applyWording(settings.serviceWording);
        showPicture();
        reloadMechanics();
        moveTo(RepairJobOrder(listed_).last(connection()));
    });
}

void TService_Car::showTaxSystem()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{sumLabel_, sumBox_, discountLabel_, discount_})
        widget->setVisible(!setup_.vat);
    // The amount before VAT alone would leave the clerk to work out what the customer pays.
    for (QWidget* widget : std::initializer_list<QWidget*>{vatLabel_, vatBox_, grandLabel_, grandBox_})
        widget->setVisible(setup_.vat);
}

void TService_Car::applyWording(const QString& catagory)
{
    const ServiceWording wording = ServiceWordingFor(catagory);
    receivedCaption_->setText(wording.receivedDate);
    conditionCaption_->setText(wording.condition);
}

// Without the picture the page simply has none.
void TService_Car::showPicture()
{
    const QPixmap picture(connection().settings().DataFolder + QStringLiteral("service.jpg"));
    picture_->setVisible(!picture.isNull());
    if (!picture.isNull())
        picture_->setPixmap(picture.scaled(220, 170, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TService_Car::refresh()
{
    runCommand([this] {
        const QString number = shownNumber();
        moveTo(number.isEmpty() ? RepairJobOrder(listed_).last(connection())
                                : RepairJobOrder(listed_).nearest(connection(), number));
    });
}

void TService_Car::printSheet()
{
    if (job_.isEmpty())
        return;
    runCommand([this] {
        // A job another workstation deleted meanwhile has no sheet: the window shows what is left.
        if (!PrintRepairSheet(connection(), shownNumber())) {
            moveTo(RepairJobOrder(listed_).nearest(connection(), shownNumber()));
            return;
        }
        // From the first sheet on, new jobs and the amounts follow the service settings' tax
        // system until the window closes.
        setup_.vat = ReadCompanySettings(connection()).taxSystemAfterRepairSheet == TaxSystem::ValueAdded;
        showTaxSystem();
        moveTo(shownNumber());
    });
}

void TService_Car::reloadMechanics()
{
    runCommand([this] {
        const QString typed = mechanicName_->currentText();
        mechanicName_->clear();
        mechanicName_->addItems(MechanicNames(connection()));
        if (sender() == reloadMechanics_)
            mechanicName_->setCurrentIndex(0);
        else
            mechanicName_->setCurrentText(typed);
    });
}

void TService_Car::moveTo(const std::optional<QString>& number)
{
    job_ = number ? ReadRepairJob(connection(), *number) : QSqlRecord();
    showJob();
}

void TService_Car::showJob()
{
    cancelled_ = job_.isEmpty() ? std::nullopt
                                : ReadCancellation(connection(), QStringLiteral("service"), shownNumber());
    cancelMark_->setVisible(cancelled_.has_value());
    if (cancelled_)
        cancelMark_->setText(
            cancel_texts::kCancelledLabel.arg(cancelled_->date, cancelled_->user, cancelled_->reason));
    if (job_.isEmpty()) {
        clearJob();
        updateControls();
        return;
    }
    number_->setText(text(job_, "serv_no"));
    receivedDate_->setText(text(job_, "serv_date"));
    finishedDate_->setText(text(job_, "fini_date"));
    returnDate_->setText(text(job_, "recv_date"));
    appointmentDate_ = text(job_, "eval_date");
    dueDate_ = text(job_, "due_date");
    creditTerm_ = text(job_, "cust_cre");
    mechanicName_->setCurrentText(text(job_, "maker_name"));
    vehicleCode_->setText(text(job_, "ser_no1"));
    const auto vehicle = FindVehicle(connection(), text(job_, "ser_no1"));
    vehicleName_->setText(vehicle ? vehicle->value(QStringLiteral("pro_name")).toString() : QString());
    brand_->setText(text(job_, "brand"));
    model_->setText(text(job_, "model"));
    color_->setText(text(job_, "color"));
    caretakerCode_->setText(text(job_, "cust_no"));
    caretakerName_->setText(text(job_, "cust_name"));
    fillCaretaker(text(job_, "cust_no"), false);
    condition_->setText(text(job_, "status"));
    damage_->setText(text(job_, "damage"));
    workDone_->setPlainText(text(job_, "rem2"));
    remark_->setPlainText(text(job_, "rem"));
    if (QAbstractButton* stage = stage_->button(job_.value(QStringLiteral("process")).toInt()))
        stage->setChecked(true);
    const double discount = job_.value(QStringLiteral("discount")).toDouble();
    discount_->setText(QString::number(discount));
    const Rows lines = ReadRepairLines(connection(), shownNumber());
    linesModel_->setRows(lines);
    // A job's lines are few; all are shown at once, so the count is the job's.
    while (linesModel_->canFetchMore())
        linesModel_->fetchMore();
    showAmounts(lines, discount, job_.value(QStringLiteral("maker_perc")).toDouble());
    updateControls();
}

void TService_Car::clearJob()
{
    for (QLineEdit* edit : {number_, vehicleCode_, vehicleName_, brand_, model_, color_, caretakerCode_,
                            caretakerName_, address1_, address2_, province_, phone_, condition_, damage_})
        edit->clear();
    for (DateField* date : {receivedDate_, finishedDate_, returnDate_})
        date->clear();
    workDone_->clear();
    remark_->clear();
    mechanicName_->setCurrentText(QString());
    appointmentDate_.clear();
    dueDate_.clear();
    creditTerm_ = QStringLiteral("สด");
    discount_->setText(QStringLiteral("0"));
    stage_->button(int(JobStage::InRepair))->setChecked(true);
    linesModel_->clear();
    showAmounts({}, 0, 0);
}

void TService_Car::showAmounts(const Rows& lines, double discount, double makerPercent)
{
    amounts_ = RepairJobAmountsFor(RepairLinesOf(lines), setup_.mode(), discount, makerPercent);
    sumBox_->setText(AmountText(amounts_.sum));
    vatBox_->setText(AmountText(amounts_.vat));
    shownBox_->setText(AmountText(amounts_.shown));
    grandBox_->setText(AmountText(amounts_.total));
}

// The caretaker's particulars come from the caretakers' register; a code that is not a
// caretaker's shows none.
void TService_Car::fillCaretaker(const QString& code, bool withTerm)
{
    const Rows rows =
        Sql(connection())
            .add(QStringLiteral(" select * from car_man where cust_no =:p_cust_no order by cust_name "))
            .bind(QStringLiteral("p_cust_no"), code)
            .open();
    const bool found = !rows.isEmpty();
    address1_->setText(found ? rows.text(0, QStringLiteral("cust_add1")) : QString());
    address2_->setText(found ? rows.text(0, QStringLiteral("cust_add2")) : QString());
    province_->setText(found ? rows.text(0, QStringLiteral("cust_add4")) : QString());
    phone_->setText(found ? rows.text(0, QStringLiteral("cust_tel")) : QString());
    if (withTerm && found) {
        caretakerCode_->setText(rows.text(0, QStringLiteral("cust_no")));
        caretakerName_->setText(rows.text(0, QStringLiteral("cust_name")));
        creditTerm_ = rows.text(0, QStringLiteral("cust_cre"));
    }
}

void TService_Car::setBrowsing()
{
    toolbar_->setMode(EditMode::Normal);
    for (QLineEdit* edit : {vehicleCode_, vehicleName_, brand_, model_, color_, caretakerCode_,
                            caretakerName_, address1_, address2_, province_, phone_, condition_, damage_})
        edit->setReadOnly(true);
    for (DateField* date : {receivedDate_, finishedDate_, returnDate_})
        date->setReadOnly(true);
    remark_->setReadOnly(true);
    for (QAbstractButton* stage : stage_->buttons())
        stage->setEnabled(false);
    reloadMechanics_->setEnabled(false);
    // In browsing the button beside the vehicle code searches the jobs by vehicle.
    vehicleButton_->setEnabled(true);
    updateControls();
}

void TService_Car::startEditing(Editing what)
{
    toolbar_->setMode(job_.isEmpty() ? EditMode::Add : EditMode::Edit);
    const bool everything = what == Editing::Everything;
    for (QLineEdit* edit : {vehicleCode_, caretakerCode_, caretakerName_, address1_, address2_, province_,
                            phone_, condition_, damage_})
        edit->setReadOnly(!everything);
    remark_->setReadOnly(!everything);
    for (QAbstractButton* stage : stage_->buttons())
        stage->setEnabled(everything);
    receivedDate_->setReadOnly(!everything);
    finishedDate_->setReadOnly(!(everything || what == Editing::Mechanic || what == Editing::Finished));
    returnDate_->setReadOnly(!(everything || what == Editing::Mechanic || what == Editing::HandedBack));
    reloadMechanics_->setEnabled(true);
    vehicleButton_->setEnabled(everything);
    jobSearch_->setEnabled(false);
    sheet_->setEnabled(false);
}

void TService_Car::updateControls()
{
    const bool browsing = toolbar_->browsing();
    const bool mayChange = DocumentRights::mayChangeIssued();
    const bool any = !job_.isEmpty();
    toolbar_->edit->setVisible(mayChange);
    toolbar_->remove->setVisible(mayChange);
    const bool live = !cancelled_.has_value();
    toolbar_->edit->setEnabled(browsing && any && live);
    toolbar_->remove->setEnabled(browsing && any && live);
    for (QPushButton* button : {mechanic_, finished_, handBack_})
        button->setEnabled(browsing && any && live);
    // Without a job it says why nothing opens; above level 3 only a job made here takes parts.
    drawParts_->setEnabled(browsing && live && (job_.isEmpty() || rights_.mayChange(shownNumber())));
    cancelJob_->setVisible(mayChange);
    cancelJob_->setEnabled(browsing && any && live && IsTaxRepairNumber(shownNumber()));
    jobSearch_->setEnabled(browsing);
    sheet_->setEnabled(browsing && any);
}

void TService_Car::newJob()
{
    job_ = QSqlRecord();
    clearJob();
    number_->setText(kNewJobNumber);
    receivedDate_->setText(ThaiDateText(Clock::today()));
    startEditing(Editing::Everything);
    openVehicleChooser();
}

void TService_Car::editJob()
{
    startEditing(Editing::Everything);
    receivedDate_->setFocus();
}

void TService_Car::mechanicJob()
{
    startEditing(Editing::Mechanic);
    mechanicName_->setFocus();
}

void TService_Car::finishJob()
{
    startEditing(Editing::Finished);
    stage_->button(int(JobStage::Finished))->setChecked(true);
    finishedDate_->setFocus();
}

void TService_Car::handBackJob()
{
    startEditing(Editing::HandedBack);
    stage_->button(int(JobStage::HandedBack))->setChecked(true);
    returnDate_->setFocus();
}

void TService_Car::cancel()
{
    pages_->setCurrentIndex(int(Page::Job));
    toolbar_->setMode(EditMode::Normal);
    runCommand([this] {
        const QString number = shownNumber();
        moveTo(number.isEmpty() ? RepairJobOrder(listed_).last(connection())
                                : std::optional<QString>(number));
    });
    setBrowsing();
}

void TService_Car::save()
{
    // A refused save leaves the window in its mode with everything as typed.
    const std::optional<double> discount = ReadNumber(discount_->text());
    if (!discount) {
        dialogs().error(texts::kBadDiscount);
        discount_->setFocus();
        return;
    }
    if (!IsWholeThaiDate(receivedDate_->dateText())) {
        dialogs().information(texts::kBadReceivedDate);
        receivedDate_->setFocus();
        return;
    }
    RepairJob job;
    job.number = shownNumber();
    job.officeNo = officeNo_;
    job.receivedDate = receivedDate_->dateText();
    job.appointmentDate = appointmentDate_;
    job.finishedDate = finishedDate_->dateText();
    job.returnDate = returnDate_->dateText();
    job.dueDate = dueDate_;
    job.caretakerCode = caretakerCode_->text();
    job.caretakerName = caretakerName_->text();
    job.creditTerm = creditTerm_;
    job.discount = *discount;
    job.vehicleCode = vehicleCode_->text();
    job.brand = brand_->text();
    job.model = model_->text();
    job.color = color_->text();
    job.condition = condition_->text();
    job.damage = damage_->text();
    job.mechanicName = mechanicName_->currentText();
    job.stage = JobStage(std::max(0, stage_->checkedId()));
    job.remark = remark_->toPlainText();
    job.workDone = workDone_->toPlainText();
    job.stored = job_;
    std::optional<QString> saved;
    bool changedMeanwhile = false;
    const bool written = runCommand([&] {
        try {
            saved = SaveRepairJob(connection(), setup_, job);
        } catch (const DbError& error) {
            if (error.kind() != DbErrorKind::ChangedByOtherUser)
                throw;
            changedMeanwhile = true;
        }
    });
    if (changedMeanwhile)
        offerCurrentJob(job);
    if (!written || !saved)
        return;
    if (job.number.isEmpty())
        rights_.madeHere(*saved);
    setBrowsing();
    runCommand([&] { moveTo(*saved); });
    receivedDate_->setFocus();
}

void TService_Car::offerCurrentJob(const RepairJob& typed)
{
    QSqlRecord current;
    if (!runCommand([&] { current = ReadRepairJob(connection(), typed.number); }))
        return;
    if (current.isEmpty()) {
        dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, typed.number));
        return;
    }
    const ColumnValues shown{{QStringLiteral("cust_name"), typed.caretakerName},
                             {QStringLiteral("ser_no1"), typed.vehicleCode},
                             {QStringLiteral("status"), typed.condition},
                             {QStringLiteral("damage"), typed.damage},
                             {QStringLiteral("maker_name"), typed.mechanicName},
                             {QStringLiteral("fini_date"), typed.finishedDate},
                             {QStringLiteral("recv_date"), typed.returnDate},
                             {QStringLiteral("process"), int(typed.stage)},
                             {QStringLiteral("rem"), typed.remark},
                             {QStringLiteral("rem2"), typed.workDone}};
    static const QHash<QString, QString> captions{{QStringLiteral("cust_name"), QStringLiteral("ผู้ดูแลรถ")},
                                                  {QStringLiteral("ser_no1"), QStringLiteral("รหัสรถ")},
                                                  {QStringLiteral("status"), QStringLiteral("สภาพ")},
                                                  {QStringLiteral("damage"), QStringLiteral("อาการ")},
                                                  {QStringLiteral("maker_name"), QStringLiteral("ช่าง")},
                                                  {QStringLiteral("fini_date"), QStringLiteral("วันที่ซ่อมเสร็จ")},
                                                  {QStringLiteral("recv_date"), QStringLiteral("วันที่คืนสินค้า")},
                                                  {QStringLiteral("process"), QStringLiteral("สถานะ")},
                                                  {QStringLiteral("rem"), QStringLiteral("หมายเหตุ")},
                                                  {QStringLiteral("rem2"), QStringLiteral("งานที่ทำ")}};
    if (OfferCurrentRecord(CurrentDifferences(shown, current, captions)))
        job_ = current;
}

void TService_Car::deleteJob()
{
    if (job_.isEmpty())
        return;
    // A VAT job is a tax document: cancelled, not deleted, unless the company allows it.
    if (IsTaxRepairNumber(shownNumber()) &&
        !MayDeleteTaxDocuments(connection(), processState().Login.UserLevel)) {
        dialogs().information(cancel_texts::kDeleteRefused);
        return;
    }
    if (linesModel_->rowCount() > 0) {
        dialogs().information(texts::kJobHasLines);
        return;
    }
    if (!dialogs().question(texts::kDeleteQuestion)) {
        dialogs().information(texts::kNotDeleted);
        return;
    }
    try {
        switch (DeleteRepairJob(connection(), shownNumber())) {
        case JobDeleteOutcome::HasLines:
            // Another workstation drew parts for it meanwhile.
            dialogs().information(texts::kJobHasLines);
            runCommand([this] { moveTo(shownNumber()); });
            return;
        case JobDeleteOutcome::Cancelled:
            dialogs().information(cancel_texts::kCancelledDocument);
            return;
        case JobDeleteOutcome::TaxDocument:
            dialogs().information(cancel_texts::kDeleteRefused);
            return;
        case JobDeleteOutcome::Deleted:
            break;
        }
    } catch (const DbError& error) {
        dialogs().error(FailureText(error, texts::kDeleteLocked));
        setBrowsing();
        return;
    }
    dialogs().information(texts::kDeleted);
    listed_ = setup_;
    runCommand([this] { moveTo(RepairJobOrder(listed_).last(connection())); });
}

void TService_Car::cancelTaxJob()
{
    const QString number = shownNumber();
    if (number.isEmpty() || cancelled_ || !DocumentRights::mayChangeIssued())
        return;
    const std::optional<QString> reason =
        dialogs().input(cancel_texts::kCancel, cancel_texts::kReasonPrompt, {});
    if (!reason)
        return;
    if (reason->trimmed().isEmpty()) {
        dialogs().information(cancel_texts::kReasonMissing);
        return;
    }
    if (!dialogs().question(cancel_texts::kConfirmJob.arg(number)))
        return;
    if (CancelTaxRepairJob(connection(), number, ThaiDateText(Clock::today()), *reason,
                           processState().Login.LoginName) == CancelOutcome::AlreadyCancelled)
        dialogs().information(cancel_texts::kAlreadyCancelled.arg(number));
    moveTo(number);
}

void TService_Car::drawParts()
{
    if (job_.isEmpty()) {
        dialogs().information(texts::kNoJob);
        return;
    }
    if (!rights_.mayChange(shownNumber()))
        return;
    auto* drawing = new Tbetween(shownNumber(), setup_.typeVat, this);
    setEnabled(false);
    drawing->setEnabled(true);
    connect(drawing, &QObject::destroyed, this, [this, number = shownNumber()] {
        setEnabled(true);
        setBrowsing();
        runCommand([&] { moveTo(number); });
    });
    drawing->show();
}

void TService_Car::returnDateLeft()
{
    if (toolbar_->browsing() || returnDate_->isReadOnly() || returnDate_->isBlank())
        return;
    if (!IsWholeThaiDate(returnDate_->dateText())) {
        dialogs().information(texts::kBadReturnDate);
        return;
    }
    dueDate_ = DueDateForTerm(returnDate_->dateText(), creditTerm_);
}

bool TService_Car::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == returnDate_ && event->type() == QEvent::FocusOut)
        returnDateLeft();
    if (!IsEnterKey(event))
        return ChildWindow::eventFilter(watched, event);
    if (watched == jobSearchText_ || watched == vehicleSearchText_) {
        backToJob();
        return true;
    }
    // An empty caretaker code asks for a customer; a typed one is taken as it is.
    if (watched == caretakerCode_ && !toolbar_->browsing() && !caretakerCode_->isReadOnly()) {
        if (caretakerCode_->text().trimmed().isEmpty())
            openCustomerChooser();
        else
            caretakerName_->setFocus();
        return true;
    }
    const QList<QWidget*> order{caretakerName_, address1_,  address2_, province_,
                                phone_,         condition_, damage_,   remark_};
    const qsizetype at = order.indexOf(qobject_cast<QWidget*>(watched));
    if (at >= 0 && at + 1 < order.size()) {
        order[at + 1]->setFocus();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace vt
