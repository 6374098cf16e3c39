#include "service/repair_job_window.h"
#include "service/repair_jobs.h"
#include "service/repair_texts.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/line_field.h"

#include <QButtonGroup>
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
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace texts = repair_texts;

namespace {

const QString kAmountMask = QStringLiteral("##,###,##0.00");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QLineEdit* amountBox(const QString& name, QWidget* parent)
{
    QLineEdit* box = MakeLineField(name, parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(130);
    return box;
}

} // namespace

QWidget* TService_Car::buildJobPage()
{
    auto* page = new QWidget;
    number_ = MakeLineField(QStringLiteral("serv_no"), page);
    number_->setReadOnly(true);
    number_->setFixedWidth(130);
    jobSearch_ = MakeButton(QStringLiteral("..."), QStringLiteral("jobSearchButton"), page);
    jobSearch_->setFixedWidth(32);
    mechanicName_ = new QComboBox(page);
    mechanicName_->setObjectName(QStringLiteral("maker_name"));
    mechanicName_->setEditable(true);
    mechanicName_->setInsertPolicy(QComboBox::NoInsert);
    mechanicName_->setMinimumWidth(200);
    reloadMechanics_ = MakeButton(QStringLiteral("R"), QStringLiteral("reloadMechanics"), page);
    reloadMechanics_->setFixedWidth(32);
    receivedDate_ = new DateField(QStringLiteral("วันที่รับซ่อม"), page);
    receivedDate_->setObjectName(QStringLiteral("serv_date"));
    finishedDate_ = new DateField(QStringLiteral(" วันที่ซ่อมเสร็จ"), page);
    finishedDate_->setObjectName(QStringLiteral("fini_date"));
    returnDate_ = new DateField(QStringLiteral("วันส่งคืน"), page);
    returnDate_->setObjectName(QStringLiteral("recv_date"));
    for (DateField* date : {receivedDate_, finishedDate_, returnDate_})
        date->setFixedWidth(100);
    vehicleCode_ = MakeLineField(QStringLiteral("ser_no1"), page, 15);
    vehicleButton_ = MakeButton(QStringLiteral("..."), QStringLiteral("vehicleButton"), page);
    vehicleButton_->setFixedWidth(32);
    vehicleName_ = MakeLineField(QStringLiteral("pro_name"), page);
    brand_ = MakeLineField(QStringLiteral("brand"), page);
    model_ = MakeLineField(QStringLiteral("model"), page);
    color_ = MakeLineField(QStringLiteral("color"), page);
    caretakerCode_ = MakeLineField(QStringLiteral("cust_no"), page, 10);
    caretakerName_ = MakeLineField(QStringLiteral("cust_name"), page, 80);
    address1_ = MakeLineField(QStringLiteral("cust_add1"), page);
    address2_ = MakeLineField(QStringLiteral("cust_add2"), page);
    province_ = MakeLineField(QStringLiteral("cust_add4"), page);
    phone_ = MakeLineField(QStringLiteral("cust_tel"), page);
    condition_ = MakeLineField(QStringLiteral("status"), page, 100);
    damage_ = MakeLineField(QStringLiteral("damage"), page, 100);
    workDone_ = new QPlainTextEdit(page);
    workDone_->setObjectName(QStringLiteral("rem2"));
    remark_ = new QPlainTextEdit(page);
    remark_->setObjectName(QStringLiteral("rem"));
    for (QPlainTextEdit* box : {workDone_, remark_})
        box->setFixedHeight(54);

    auto* stages = new QGroupBox(QStringLiteral("การดำเนินการ"), page);
    auto* stageLayout = new QVBoxLayout(stages);
    stage_ = new QButtonGroup(this);
    for (JobStage stage : {JobStage::InRepair, JobStage::Finished, JobStage::HandedBack}) {
        auto* radio =
            new QRadioButton(QStringLiteral("%1. %2").arg(int(stage)).arg(JobStageText(stage)), stages);
        radio->setObjectName(QStringLiteral("stage%1").arg(int(stage)));
        stage_->addButton(radio, int(stage));
        stageLayout->addWidget(radio);
    }

    linesModel_ =
        new GridModel({GridColumn(QStringLiteral("รหัสอะไหล่"), QStringLiteral("spr_no")),
                       GridColumn(QStringLiteral("ชื่ออะไหล่"), QStringLiteral("descrip")),
                       GridColumn(QStringLiteral("จำนวน"), QStringLiteral("qty"), kAmountMask, kRight),
                       GridColumn(QStringLiteral("หน่วยนับ"), QStringLiteral("u_name")),
                       GridColumn(QStringLiteral("ราคา/หน่วย"), QStringLiteral("p_peru"), kAmountMask, kRight),
                       GridColumn(QStringLiteral("ลด %"), QStringLiteral("disc"), kAmountMask, kRight),
                       GridColumn(QStringLiteral("รวม"), QStringLiteral("sum"), kAmountMask, kRight)},
                      this);
    lines_ = new QTableView(page);
    lines_->setObjectName(QStringLiteral("lines"));
    SetUpGrid(*lines_, *linesModel_);
    lines_->horizontalHeader()->setStretchLastSection(true);
    lines_->setColumnWidth(1, 220);

    sumLabel_ = new QLabel(QStringLiteral("รวม"), page);
    sumBox_ = amountBox(QStringLiteral("sumBox"), page);
    discountLabel_ = new QLabel(QStringLiteral("ส่วนลดรวม (บาท)"), page);
    discount_ = MakeLineField(QStringLiteral("discount"), page);
    discount_->setAlignment(Qt::AlignRight);
    discount_->setFixedWidth(110);
    vatLabel_ = new QLabel(QStringLiteral("ภาษี"), page);
    vatBox_ = amountBox(QStringLiteral("vatBox"), page);
    shownBox_ = amountBox(QStringLiteral("shownBox"), page);
    grandLabel_ = new QLabel(QStringLiteral("รวมทั้งสิ้น"), page);
    grandBox_ = amountBox(QStringLiteral("grandBox"), page);

    auto* grid = new QGridLayout;
    const auto pair = [page](QWidget* a, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        if (b)
            row->addWidget(b);
        row->addStretch();
        Q_UNUSED(page);
        return row;
    };
    int row = 0;
    const auto put = [&](int column, const QString& caption, QLayout* content) {
        auto* label = new QLabel(caption, page);
        grid->addWidget(label, row, column);
        grid->addLayout(content, row, column + 1);
        return label;
    };
    put(0, QStringLiteral("เลขที่"), pair(number_, jobSearch_));
    put(2, QStringLiteral("ชื่อช่าง"), pair(mechanicName_, reloadMechanics_));
    ++row;
    receivedCaption_ = put(0, QStringLiteral("วันที่รับซ่อม"), pair(receivedDate_, nullptr));
    put(2, QStringLiteral(" วันที่ซ่อมเสร็จ"), pair(finishedDate_, nullptr));
    ++row;
    put(0, QStringLiteral("ทะเบียนพาหนะ"), pair(vehicleCode_, vehicleButton_));
    put(2, QStringLiteral("วันส่งคืน"), pair(returnDate_, nullptr));
    ++row;
    put(0, QStringLiteral("ชื่อพาหนะ"), pair(vehicleName_, nullptr));
    put(2, QStringLiteral("ยี่ห้อ"), pair(brand_, nullptr));
    ++row;
    put(0, QStringLiteral("รุ่น"), pair(model_, nullptr));
    put(2, QStringLiteral("สี"), pair(color_, nullptr));
    ++row;
    put(0, QStringLiteral("รหัสผู้ดูแล"), pair(caretakerCode_, nullptr));
    put(2, QStringLiteral("ชื่อผู้ดูแล"), pair(caretakerName_, nullptr));
    ++row;
    put(0, QStringLiteral("ที่อยู่"), pair(address1_, nullptr));
    put(2, QString(), pair(address2_, nullptr));
    ++row;
    put(0, QStringLiteral("จังหวัด"), pair(province_, nullptr));
    put(2, QStringLiteral("โทร"), pair(phone_, nullptr));
    ++row;
    conditionCaption_ = put(0, QStringLiteral("สภาพ"), pair(condition_, nullptr));
    put(2, QStringLiteral("รับแจ้ง"), pair(damage_, nullptr));
    ++row;
    put(0, QStringLiteral("ซ่อมจริง"), pair(workDone_, nullptr));
    put(2, QStringLiteral("หมายเหตุ"), pair(remark_, nullptr));
    grid->addWidget(stages, 0, 4, 4, 1, Qt::AlignTop);
    picture_ = new QLabel(page);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setAlignment(Qt::AlignCenter);
    grid->addWidget(picture_, 4, 4, 6, 1, Qt::AlignCenter);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(sumLabel_);
    totals->addWidget(sumBox_);
    totals->addWidget(discountLabel_);
    totals->addWidget(discount_);
    totals->addWidget(new QLabel(QStringLiteral("รวมเงิน"), page));
    totals->addWidget(shownBox_);
    totals->addWidget(vatLabel_);
    totals->addWidget(vatBox_);
    totals->addWidget(grandLabel_);
    totals->addWidget(grandBox_);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(lines_, 1);
    layout->addLayout(totals);

    connect(jobSearch_, &QPushButton::clicked, this, &TService_Car::openJobSearch);
    connect(reloadMechanics_, &QPushButton::clicked, this, &TService_Car::reloadMechanics);
    connect(vehicleButton_, &QPushButton::clicked, this, &TService_Car::vehicleButtonClicked);
    returnDate_->installEventFilter(this);
    caretakerCode_->installEventFilter(this);
    for (QWidget* enterField : std::initializer_list<QWidget*>{caretakerName_, address1_, address2_,
                                                               province_, phone_, condition_, damage_})
        enterField->installEventFilter(this);
    return page;
}

} // namespace vt
