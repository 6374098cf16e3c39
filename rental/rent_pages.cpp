#include "rental/rent_pages.h"

#include "rental/rent_texts.h"
#include "widgets/buttons.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/id_card_button.h"
#include "widgets/line_field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vt {

namespace {

QLineEdit* shown(const QString& name)
{
    QLineEdit* edit = MakeLineField(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QComboBox* pickList(const QString& name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(40);
    return box;
}

// Caption and control side by side in a form grid, from column `at`.
void put(QGridLayout* grid, int row, int at, const QString& caption, QWidget* control, int span = 1)
{
    grid->addWidget(new QLabel(caption), row, at);
    grid->addWidget(control, row, at + 1, 1, span);
}

QWidget* pair(QWidget* a, QWidget* b)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(a, 1);
    layout->addWidget(b);
    return box;
}

} // namespace

QLineEdit* MakeRentDateField(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    edit->setToolTip(QStringLiteral("ปี พ.ศ. ตัวอย่าง 01/02/2550"));
    edit->setMaximumWidth(110);
    return edit;
}

QTimeEdit* MakeRentTimeField(const QString& objectName, QWidget* parent)
{
    auto* time = new QTimeEdit(parent);
    time->setObjectName(objectName);
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return time;
}

QSlider* MakeFuelSlider(const QString& objectName, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(objectName);
    slider->setRange(0, 10);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(110);
    return slider;
}

RentMainPage::RentMainPage(QWidget* parent)
    : QWidget(parent), rentalNumber(shown(QStringLiteral("rentalNumber"))),
      documentDate(MakeRentDateField(QStringLiteral("documentDate"))),
      fineNumber(shown(QStringLiteral("fineNumber"))), fineLamp(new Lamp),
      returnNumber(shown(QStringLiteral("returnNumber"))),
      renterName(MakeLineField(QStringLiteral("renterName"), nullptr, 80)),
      renterLookup(MakeButton(QStringLiteral("?"), QStringLiteral("renterLookup"))),
      readIdCard(new IdCardReadButton), idCardPhoto(new IdCardPhotoLabel),
      nationality(pickList(QStringLiteral("nationality"))),
      passport(MakeLineField(QStringLiteral("passport"), nullptr, 20)),
      licence(MakeLineField(QStringLiteral("licence"), nullptr, 20)),
      country(pickList(QStringLiteral("country"))),
      hotel(MakeLineField(QStringLiteral("hotel"), nullptr, 80)),
      room(MakeLineField(QStringLiteral("room"), nullptr, 20)),
      district(MakeLineField(QStringLiteral("district"), nullptr, 40)),
      province(MakeLineField(QStringLiteral("province"), nullptr, 40)),
      postcode(MakeLineField(QStringLiteral("postcode"), nullptr, 5)),
      phone(MakeLineField(QStringLiteral("phone"), nullptr, 20)),
      fax(MakeLineField(QStringLiteral("fax"), nullptr, 20)),
      mobile(MakeLineField(QStringLiteral("mobile"), nullptr, 20)),
      driver(MakeLineField(QStringLiteral("driver"), nullptr, 80)),
      driverLookup(MakeButton(QStringLiteral("ค้นหา"), QStringLiteral("driverLookup"))),
      vehicleCode(MakeLineField(QStringLiteral("vehicleCode"), nullptr, 13)),
      vehicleLookup(MakeButton(QStringLiteral("ค้นหา"), QStringLiteral("vehicleLookup"))),
      vehicleName(MakeLineField(QStringLiteral("vehicleName"), nullptr, 40)), picture(new QLabel),
      damage(new QPlainTextEdit), rentDate(MakeRentDateField(QStringLiteral("rentDate"))),
      rentTime(MakeRentTimeField(QStringLiteral("rentTime"))),
      mileBegin(MakeLineField(QStringLiteral("mileBegin"), nullptr, 20)),
      fuelBegin(MakeFuelSlider(QStringLiteral("fuelBegin"))),
      returnDate(MakeRentDateField(QStringLiteral("returnDate"))),
      returnTime(MakeRentTimeField(QStringLiteral("returnTime"))),
      mileReturn(MakeLineField(QStringLiteral("mileReturn"), nullptr, 20)),
      fuelReturn(MakeFuelSlider(QStringLiteral("fuelReturn"))), rateKind(new QComboBox),
      days(MakeLineField(QStringLiteral("days"), nullptr, 20)),
      price(MakeLineField(QStringLiteral("price"), nullptr, 20)), unitLabel(new QLabel(rent_texts::kPerDay)),
      deposit(MakeLineField(QStringLiteral("deposit"), nullptr, 20)),
      payCash(new QRadioButton(QStringLiteral("CASH"))),
      payCard(new QRadioButton(QStringLiteral("CREDIT CARD"))),
      creditCard(MakeLineField(QStringLiteral("creditCard"), nullptr, 20)),
      memo(MakeLineField(QStringLiteral("memo"))), totalLabel(new QLabel(QStringLiteral("Total"))),
      total(shown(QStringLiteral("total"))), vatLabel(new QLabel(QStringLiteral("Vat 7%"))),
      vat(shown(QStringLiteral("vat"))), grandTotal(shown(QStringLiteral("grandTotal")))
{
    setObjectName(QStringLiteral("mainPage"));
    fineLamp->setObjectName(QStringLiteral("fineLamp"));
    fineLamp->setToolTip(rent_texts::kFineHint);
    fineLamp->setColor(Qt::white);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFixedSize(200, 140);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    damage->setObjectName(QStringLiteral("damage"));
    damage->setReadOnly(true);
    damage->setMaximumHeight(60);
    rateKind->setObjectName(QStringLiteral("rateKind"));
    rateKind->addItems({QStringLiteral("รายวัน"), QStringLiteral("เหมา")});
    payCash->setObjectName(QStringLiteral("payCash"));
    payCard->setObjectName(QStringLiteral("payCard"));
    payCash->setChecked(true);
    unitLabel->setObjectName(QStringLiteral("unitLabel"));
    for (QLineEdit* number : {days, price, deposit, total, vat, grandTotal})
        number->setAlignment(Qt::AlignRight);
    renterLookup->setFixedWidth(30);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("เลขใบเช่า")));
    header->addWidget(rentalNumber);
    header->addWidget(new QLabel(QStringLiteral("วันที่เช่า")));
    header->addWidget(documentDate);
    header->addWidget(new QLabel(QStringLiteral("เลขใบปรับ")));
    header->addWidget(fineNumber);
    header->addWidget(fineLamp);
    header->addWidget(new QLabel(QStringLiteral("เลขใบคืน")));
    header->addWidget(returnNumber);

    auto* renter = new QGroupBox(QStringLiteral("ผู้เช่า"));
    auto* r = new QGridLayout(renter);
    put(r, 0, 0, QStringLiteral("ชื่อผู้เช่า"), pair(renterName, renterLookup), 3);
    put(r, 1, 0, QStringLiteral("เชื้อชาติ"), nationality);
    put(r, 1, 2, QStringLiteral("ประเทศ"), country);
    put(r, 2, 0, QStringLiteral("Passport  No"), passport);
    put(r, 2, 2, QStringLiteral("Lic No."), licence);
    put(r, 3, 0, QStringLiteral("ที่อยู่ - โรงแรม"), hotel, 3);
    put(r, 4, 0, QStringLiteral("หมายเลขห้อง"), room);
    put(r, 4, 2, QStringLiteral("ตำบล - อำเภอ"), district);
    put(r, 5, 0, QStringLiteral("จังหวัด"), province);
    put(r, 5, 2, QStringLiteral("รหัส ปณ."), postcode);
    put(r, 6, 0, QStringLiteral("เบอร์โทร."), phone);
    put(r, 6, 2, QStringLiteral("แฟกซ์"), fax);
    put(r, 7, 0, QStringLiteral("มือถือ"), mobile);
    put(r, 8, 0, QStringLiteral("ผู้ขับพาหนะ"), pair(driver, driverLookup), 3);
    // The card's reader and its photo beside the renter's particulars.
    auto* card = new QVBoxLayout;
    card->addWidget(readIdCard);
    card->addWidget(idCardPhoto, 0, Qt::AlignHCenter);
    card->addStretch();
    r->addLayout(card, 0, 4, 9, 1);

    auto* vehicle = new QGroupBox(QStringLiteral("พาหนะ"));
    auto* v = new QGridLayout(vehicle);
    put(v, 0, 0, QStringLiteral("เลขพาหนะ"), pair(vehicleCode, vehicleLookup));
    put(v, 1, 0, QStringLiteral("ชื่อพาหนะ"), vehicleName);
    v->addWidget(picture, 2, 0, 1, 2, Qt::AlignCenter);
    v->addWidget(new QLabel(QStringLiteral("ตำหนิที่พาหนะ")), 3, 0);
    v->addWidget(damage, 3, 1);

    auto* out = new QGroupBox(QStringLiteral("รายละเอียดเช่า"));
    auto* o = new QGridLayout(out);
    put(o, 0, 0, QStringLiteral("วันที่เช่า"), rentDate);
    put(o, 1, 0, QStringLiteral("เวลาเช่า"), rentTime);
    put(o, 2, 0, QStringLiteral("เลขไมล์เช่า"), mileBegin);
    put(o, 3, 0, QStringLiteral("เชื้อเพลิงเช่า"), fuelBegin);
    auto* back = new QGroupBox(QStringLiteral("รายละเอียดคืน"));
    auto* b = new QGridLayout(back);
    put(b, 0, 0, QStringLiteral("วันที่คืน"), returnDate);
    put(b, 1, 0, QStringLiteral("เวลาคืน"), returnTime);
    put(b, 2, 0, QStringLiteral("เลขไมล์คืน"), mileReturn);
    put(b, 3, 0, QStringLiteral("เชื้อเพลิงคืน"), fuelReturn);

    auto* terms = new QGroupBox;
    auto* t = new QGridLayout(terms);
    put(t, 0, 0, QStringLiteral("ระดับราคาเช่า"), rateKind);
    put(t, 0, 2, QStringLiteral("จำนวนวัน"), days);
    put(t, 1, 0, QStringLiteral("ราคา"), pair(price, unitLabel));
    put(t, 1, 2, QStringLiteral("เงินมัดจำ"), deposit);
    auto* pay = new QGroupBox(QStringLiteral("  ชำระโดย  "));
    auto* p = new QHBoxLayout(pay);
    p->addWidget(payCash);
    p->addWidget(payCard);
    t->addWidget(pay, 2, 0, 1, 2);
    put(t, 2, 2, QStringLiteral("Credit Card No"), creditCard);
    put(t, 3, 0, QStringLiteral("หมายเหตุ"), memo, 3);

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(totalLabel);
    totals->addWidget(total);
    totals->addWidget(vatLabel);
    totals->addWidget(vat);
    totals->addWidget(new QLabel(QStringLiteral("รวมเงิน")));
    totals->addWidget(grandTotal);

    auto* left = new QVBoxLayout;
    left->addWidget(renter);
    left->addWidget(terms);
    auto* times = new QHBoxLayout;
    times->addWidget(out);
    times->addWidget(back);
    auto* right = new QVBoxLayout;
    right->addWidget(vehicle);
    right->addLayout(times);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(body, 1);
    layout->addLayout(totals);
}

QList<QWidget*> RentMainPage::entryFields() const
{
    return {renterName, nationality, passport, licence, country, hotel,       room,        district, province,
            postcode,   phone,       fax,      mobile,  driver,  vehicleCode, vehicleName, rentDate, rentTime,
            mileBegin,  fuelBegin,   rateKind, days,    price,   deposit,     memo};
}

void RentMainPage::setEntriesEditable(bool editable)
{
    for (QLineEdit* edit :
         {documentDate, renterName, passport,   licence, hotel,  room,        district,    province,
          postcode,     phone,      fax,        mobile,  driver, vehicleCode, vehicleName, rentDate,
          mileBegin,    returnDate, mileReturn, days,    price,  deposit,     creditCard,  memo})
        edit->setReadOnly(!editable);
    for (QWidget* control : std::initializer_list<QWidget*>{
             nationality, country, rentTime, returnTime, fuelBegin, fuelReturn, rateKind, payCash, payCard})
        control->setEnabled(editable);
    readIdCard->setEnabled(editable);
}

void RentMainPage::clear()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (!edit->objectName().isEmpty())
            edit->clear();
    nationality->setEditText({});
    country->setEditText({});
    damage->clear();
    picture->clear();
    idCardPhoto->setPhoto({});
    rentTime->setTime(QTime(0, 0));
    returnTime->setTime(QTime(0, 0));
    fuelBegin->setValue(0);
    fuelReturn->setValue(0);
    fineLamp->setColor(Qt::white);
}

RentReturnPage::RentReturnPage(QWidget* parent)
    : QWidget(parent), back(MakeButton(QStringLiteral("กลับ"), QStringLiteral("returnBack"))),
      cancel(MakeButton(QStringLiteral("&ยกเลิก"), QStringLiteral("returnCancel"))),
      save(MakeButton(QStringLiteral("&บันทึก"), QStringLiteral("returnSave"))),
      rentalNumber(shown(QStringLiteral("returnRentalNumber"))),
      documentDate(shown(QStringLiteral("returnDocumentDate"))),
      fineNumber(shown(QStringLiteral("returnFineNumber"))),
      returnNumber(shown(QStringLiteral("returnReturnNumber"))),
      vehicleCode(shown(QStringLiteral("returnVehicleCode"))),
      vehicleName(shown(QStringLiteral("returnVehicleName"))),
      rentDate(shown(QStringLiteral("returnRentDate"))), rentTime(shown(QStringLiteral("returnRentTime"))),
      mileBegin(shown(QStringLiteral("returnMileBegin"))),
      fuelBegin(MakeFuelSlider(QStringLiteral("returnFuelBegin"))),
      now(MakeButton(QStringLiteral("วันที่คืน และ เวลาปัจจุบัน"), QStringLiteral("returnNow"))),
      returnDate(MakeRentDateField(QStringLiteral("returnDateEntry"))),
      returnTime(MakeRentTimeField(QStringLiteral("returnTimeEntry"))),
      mileReturn(MakeLineField(QStringLiteral("returnMileEntry"), nullptr, 10)),
      fuelReturn(MakeFuelSlider(QStringLiteral("returnFuelEntry"))), statusLamp(new Lamp),
      statusText(new QLabel), fineRate(shown(QStringLiteral("fineRate"))),
      fineUnits(shown(QStringLiteral("fineUnits"))),
      fineAmount(MakeLineField(QStringLiteral("fineAmount"), nullptr, 15)),
      memo(MakeLineField(QStringLiteral("returnMemo")))
{
    setObjectName(QStringLiteral("returnPage"));
    statusLamp->setObjectName(QStringLiteral("returnLamp"));
    statusText->setObjectName(QStringLiteral("returnStatus"));
    fuelBegin->setEnabled(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("       ทำรายการคืน")));
    bar->addStretch(1);
    bar->addWidget(back);
    bar->addWidget(cancel);
    bar->addWidget(save);

    auto* numbers = new QGridLayout;
    put(numbers, 0, 0, QStringLiteral("เลขใบเช่า"), rentalNumber);
    put(numbers, 0, 2, QStringLiteral("วันที่เช่า"), documentDate);
    put(numbers, 0, 4, QStringLiteral("เลขใบปรับ"), fineNumber);
    put(numbers, 0, 6, QStringLiteral("เลขใบคืน"), returnNumber);

    auto* renter = new QGroupBox(QStringLiteral("ผู้เช่า"));
    auto* r = new QGridLayout(renter);
    const char* const captions[] = {"เลขเครดิตการ์ด", "ชื่อผู้เช่า",     "สัญชาติ", "Passport  No", "Lic No.",
                                    "ประเทศ",       "ที่อยู่/โรงแรม", "ห้อง",   "ตำบล - อำเภอ", "จังหวัด",
                                    "รหัส ปณ.",      "โทรศัพท์",     "แฟกซ์",  "มือถือ"};
    int index = 0;
    for (const char* caption : captions) {
        QLineEdit* edit = shown(QStringLiteral("returnParticular%1").arg(index));
        particulars.append(edit);
        put(r, index / 2, (index % 2) * 2, QString::fromUtf8(caption), edit);
        ++index;
    }

    auto* out = new QGroupBox(QStringLiteral("เช่า"));
    auto* o = new QGridLayout(out);
    put(o, 0, 0, QStringLiteral("เลขพาหนะ"), vehicleCode);
    put(o, 1, 0, QStringLiteral("ชื่อพาหนะ"), vehicleName);
    put(o, 2, 0, QStringLiteral("วันที่เช่า"), rentDate);
    put(o, 3, 0, QStringLiteral("เวลาเช่า"), rentTime);
    put(o, 4, 0, QStringLiteral("เลขไมล์เช่า"), mileBegin);
    put(o, 5, 0, QStringLiteral("ปริมาณเชื้อเพลิงเช่า"), fuelBegin);

    auto* in = new QGroupBox(QStringLiteral("คืน"));
    auto* i = new QGridLayout(in);
    i->addWidget(now, 0, 0, 1, 2);
    put(i, 1, 0, QStringLiteral("วันที่คืน"), returnDate);
    put(i, 2, 0, QStringLiteral("เวลาคืน"), returnTime);
    put(i, 3, 0, QStringLiteral("เลขไมล์คืน"), mileReturn);
    put(i, 4, 0, QStringLiteral("ปริมาณเชื้อเพลิงคืน"), fuelReturn);
    auto* status = new QHBoxLayout;
    status->addWidget(statusLamp);
    status->addWidget(statusText, 1);
    i->addLayout(status, 5, 0, 1, 2);

    auto* fine = new QGroupBox(QStringLiteral("ค่าปรับ"));
    auto* f = new QGridLayout(fine);
    put(f, 0, 0, QStringLiteral("อัตราค่าปรับ"), fineRate);
    put(f, 1, 0, QStringLiteral("จำนวนหน่วยที่ถูกปรับ"), fineUnits);
    put(f, 2, 0, QStringLiteral("= รวมเงินค่าปรับ"), fineAmount);
    put(f, 3, 0, QStringLiteral("หมายเหตุ"), memo);
    for (QLineEdit* number : {fineRate, fineUnits, fineAmount})
        number->setAlignment(Qt::AlignRight);

    auto* right = new QVBoxLayout;
    right->addWidget(in);
    right->addWidget(fine);
    auto* left = new QVBoxLayout;
    left->addWidget(renter);
    left->addWidget(out);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(numbers);
    layout->addLayout(body, 1);
    setEntering(false);
}

void RentReturnPage::setEntering(bool entering)
{
    back->setEnabled(!entering);
    cancel->setEnabled(entering);
    save->setEnabled(entering);
    now->setEnabled(entering);
    returnDate->setReadOnly(!entering);
    returnTime->setEnabled(entering);
    mileReturn->setReadOnly(!entering);
    fuelReturn->setEnabled(entering);
    fineAmount->setReadOnly(!entering);
    memo->setReadOnly(!entering);
}

void RentReturnPage::showStatus(bool late)
{
    statusLamp->setColor(late ? Qt::red : Qt::green);
    statusText->setText(late ? rent_texts::kLate : rent_texts::kOnTime);
    statusText->setStyleSheet(late ? QStringLiteral("color: red") : QStringLiteral("color: green"));
}

RentListPage::RentListPage(const QString& objectName, const QString& groupCaption,
                           const QList<Choice>& choices, const GridColumns& columns, QWidget* parent)
    : QWidget(parent), prompt(new QLabel), searchText(new QLineEdit), grid(new QTableView),
      run(MakeButton(QStringLiteral("ประมวลผล"), objectName + QStringLiteral("Run"))),
      back(MakeButton(QStringLiteral("กลับ"), objectName + QStringLiteral("Back"))), choices_(choices),
      model_(new GridModel(columns, this))
{
    setObjectName(objectName);
    searchText->setObjectName(objectName + QStringLiteral("Text"));
    grid->setObjectName(objectName + QStringLiteral("Grid"));
    SetUpGrid(*grid, *model_);
    grid->horizontalHeader()->setStretchLastSection(true);
    top_ = new QHBoxLayout;
    QHBoxLayout* top = top_;
    if (choices.size() > 1) {
        auto* group = new QGroupBox(groupCaption);
        auto* kinds = new QHBoxLayout(group);
        for (qsizetype i = 0; i < choices.size(); ++i) {
            auto* radio = new QRadioButton(choices.at(i).caption);
            radio->setObjectName(objectName + QStringLiteral("Choice%1").arg(i));
            radios_.append(radio);
            kinds->addWidget(radio);
            connect(radio, &QRadioButton::clicked, this, [this, i] {
                setChoice(int(i));
                Q_EMIT choiceChanged();
            });
        }
        top->addWidget(group);
    }
    auto* search = new QVBoxLayout;
    search->addWidget(prompt);
    search->addWidget(searchText);
    top->addLayout(search, 1);
    top->addWidget(run, 0, Qt::AlignBottom);
    top->addWidget(back, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    connect(grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowClicked(index.row()); });
    setChoice(0);
}

void RentListPage::addOption(QWidget* option)
{
    top_->insertWidget(top_->indexOf(run), option, 0, Qt::AlignBottom);
}

void RentListPage::setRows(const Rows& rows)
{
    model_->setRows(rows);
    while (model_->canFetchMore())
        model_->fetchMore();
}

int RentListPage::choice() const
{
    for (qsizetype i = 0; i < radios_.size(); ++i)
        if (radios_.at(i)->isChecked())
            return int(i);
    return 0;
}

void RentListPage::setChoice(int index)
{
    if (index < radios_.size())
        radios_.at(index)->setChecked(true);
    prompt->setText(choices_.at(index).prompt);
    searchText->clear();
}

int RentListPage::currentRow() const
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

void RentListPage::selectRow(int row)
{
    if (row >= 0 && row < model_->rowCount())
        grid->setCurrentIndex(model_->index(row, 0));
}

QVariant RentListPage::value(int row, const QString& column) const
{
    return model_->value(row, column);
}

int RentListPage::rowCount() const
{
    return model_->rowCount();
}

} // namespace vt
