#include "billing/creditor_billing_window.h"

#include "billing/bill_reports.h"
#include "billing/bill_status_panel.h"
#include "billing/billing_window_parts.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
#include "report/table_report.h"
#include "widgets/buttons.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace vt {

namespace {

const QString kCaption = QStringLiteral("การรับวางบิล / จ่ายเงิน  ");

} // namespace

QStringList TR_Bill::YearChoices()
{
    QStringList years;
    const int last = Clock::today().year() + kBuddhistEraOffset + 1;
    for (int year = 2539; year <= last; ++year)
        years.append(QString::number(year));
    return years;
}

TR_Bill::TR_Bill(QWidget* parent)
    : BillingWindow(
          {BillSide::Creditor,
           CreditorBillReport(),
           QStringLiteral("s_total"),
           BillDocumentColumns(QStringLiteral("เลขที่บิล"), QStringLiteral("วันที่บิล"), QStringLiteral("รวม")),
           {QString(), QStringLiteral(" สถานะเงิน "), true}},
          parent)
{
    setObjectName(QStringLiteral("TR_Bill"));
    setWindowTitle(QStringLiteral("  การรับวางบิล / จ่ายเงิน"));

    auto* close = MakeButton(QStringLiteral("เลิก"), QStringLiteral("btClose"), this);
    auto* run = MakeButton(QStringLiteral("ประมวลผล"), QStringLiteral("btRun"), this);
    report_ = MakeButton(QStringLiteral("รายงานรับวางบิล / จ่ายเงิน"), QStringLiteral("btReport"), this);
    report_->setEnabled(false);

    type_ = new QButtonGroup(this);
    auto* typeBox = MakeChoiceBox(QString(), QStringLiteral("rgType"), BillTypeChoices(), type_, true, this);

    const QString today = ThaiDateText(Clock::today());
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("cbMonth"));
    for (int month = 1; month <= 12; ++month)
        month_->addItem(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    month_->setCurrentText(today.mid(3, 2));
    year_ = new QComboBox(this);
    year_->setObjectName(QStringLiteral("cbYear"));
    year_->addItems(YearChoices());
    year_->setCurrentText(today.mid(6, 4));

    panel_->setAfterBoxes(type_->button(0));

    auto* top = new QHBoxLayout;
    for (QPushButton* button : {close, run, report_})
        top->addWidget(button);
    top->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(typeBox);
    choices->addWidget(new QLabel(QStringLiteral("ครบชำระเดือน"), this));
    choices->addWidget(month_);
    choices->addWidget(new QLabel(QStringLiteral("พ.ศ."), this));
    choices->addWidget(year_);
    choices->addStretch();

    auto* billBox = new QGroupBox(QStringLiteral("รายละเอียดการรับวางบิล"), this);
    auto* billSide = new QVBoxLayout(billBox);
    billSide->addWidget(list_);
    AddTotalLine(billSide, QStringLiteral("ยอดรวมทั้งหมด"), listTotal_);
    auto* documentBox = new QGroupBox(QStringLiteral("รายละเอียดใบส่งของ"), this);
    auto* documentSide = new QVBoxLayout(documentBox);
    documentSide->addWidget(documents_);
    auto* grids = new QHBoxLayout;
    // The documents' five columns need more of the width than the bills' three.
    grids->addWidget(billBox, 2);
    grids->addWidget(documentBox, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addLayout(grids, 1);
    layout->addWidget(panel_);
    resize(980, 640);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(run, &QPushButton::clicked, this, [this] {
        updateCaption(QStringLiteral("  ....กำลังประมวลผล...."));
        runCommand([this] { list(EmptyListing::Say); });
    });
    connect(report_, &QPushButton::clicked, this, [this] { runCommand([this] { printReport(); }); });
    // Before the first listing a new pick only names itself in the caption. After it a pick lists
    // at once, without a word when nothing is due: the clerk may still be setting the period.
    const auto picked = [this] {
        updateCaption();
        if (listed_)
            runCommand([this] { list(EmptyListing::Silent); });
    };
    connect(type_, &QButtonGroup::idClicked, this, picked);
    connect(month_, &QComboBox::activated, this, picked);
    connect(year_, &QComboBox::activated, this, picked);
}

void TR_Bill::firstActivation()
{
    CentreChildWindow(this);
}

QString TR_Bill::typeChoice() const
{
    return BillTypeChoices().value(type_->checkedId());
}

QString TR_Bill::monthValue() const
{
    return month_->currentText() + QLatin1Char('/') + year_->currentText();
}

void TR_Bill::updateCaption(const QString& suffix)
{
    setWindowTitle(kCaption + QStringLiteral("ประเภท") + typeChoice() + suffix);
}

void TR_Bill::list(EmptyListing empty)
{
    const Rows rows =
        listBills({{QStringLiteral("month"), monthValue()}, {QStringLiteral("type"), typeChoice()}});
    updateCaption();
    listed_ = true;
    report_->setEnabled(true);
    if (rows.isEmpty() && empty == EmptyListing::Say)
        dialogs().information(bill_texts::kNoCreditorBills);
}

Rows TR_Bill::billDocuments(const QString& bill)
{
    return CreditorBillDocuments(connection(), bill);
}

} // namespace vt
