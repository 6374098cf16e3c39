#include "billing/debtor_billing_window.h"

#include "billing/bill_documents.h"
#include "billing/bill_reports.h"
#include "billing/bill_status_panel.h"
#include "billing/billing_window_parts.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
#include "report/table_report.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace vt {

namespace {

const QString kCaption = QStringLiteral("การวางบิล / เก็บเงิน  ");

} // namespace

TP_Bill2::TP_Bill2(QWidget* parent)
    : BillingWindow(
          {BillSide::Debtor,
           DebtorBillReport(),
           QStringLiteral("sum_total"),
           BillDocumentColumns(QStringLiteral("เลขที่ใบสำคัญ"), QStringLiteral("วันที่"), QStringLiteral("รวมเงิน")),
           {QStringLiteral("บันทึกการรับเงิน"), QStringLiteral("สถานะเงิน")}},
          parent)
{
    setObjectName(QStringLiteral("TP_Bill2"));
    setWindowTitle(QStringLiteral("  การวางบิล / เก็บเงิน"));

    const QDate today = Clock::today();
    from_ = new DateField(QStringLiteral("ครบชำระวันที่"), this);
    from_->setObjectName(QStringLiteral("edFrom"));
    from_->setText(MonthStartText(today.month(), today.year() + kBuddhistEraOffset));
    to_ = new DateField(QStringLiteral("ถึงวันที่"), this);
    to_->setObjectName(QStringLiteral("edTo"));
    to_->setText(MonthEndText(today.month(), today.year() + kBuddhistEraOffset));

    auto* run = MakeButton(QStringLiteral("ประมวลผล"), QStringLiteral("btRun"), this);
    note_ = MakeButton(QStringLiteral("ใบวางบิล"), QStringLiteral("btBillingNote"), this);
    receipt_ = MakeButton(QStringLiteral("ใบเสร็จ"), QStringLiteral("btReceipt"), this);
    report_ = MakeButton(QStringLiteral("รายงาน"), QStringLiteral("btReport"), this);
    auto* close = MakeButton(QStringLiteral("เลิก"), QStringLiteral("btClose"), this);

    type_ = new QButtonGroup(this);
    status_ = new QButtonGroup(this);
    auto* typeBox = MakeChoiceBox(QStringLiteral(" ประเภท"), QStringLiteral("rgType"), BillTypeChoices(),
                                  type_, true, this);
    auto* statusBox = MakeChoiceBox(QStringLiteral(" กรองข้อมูลเฉพาะที่ "), QStringLiteral("rgFilter"),
                                    MoneyStatusChoices(), status_, true, this);

    documentTotal_ = MakeTotalLabel(QStringLiteral("lbBillTotal"), this);
    panel_->setAfterBoxes(type_->button(0));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ครบชำระวันที่"), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), this));
    top->addWidget(to_);
    top->addStretch();
    for (QPushButton* button : {run, note_, receipt_, report_, close})
        top->addWidget(button);
    auto* choices = new QHBoxLayout;
    choices->addWidget(typeBox);
    choices->addWidget(statusBox);
    choices->addStretch();

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(list_);
    AddTotalLine(listSide, QStringLiteral("ยอดรวมทั้งหมด"), listTotal_);
    auto* documentBox = new QGroupBox(QStringLiteral("ใบส่งของ"), this);
    auto* documentSide = new QVBoxLayout(documentBox);
    documentSide->addWidget(documents_);
    AddTotalLine(documentSide, QStringLiteral("รวมเงิน"), documentTotal_);
    auto* grids = new QHBoxLayout;
    // The documents' five columns need more of the width than the bills' three.
    grids->addLayout(listSide, 2);
    grids->addWidget(documentBox, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addLayout(grids, 1);
    layout->addWidget(panel_);
    resize(980, 640);

    for (QPushButton* button : {note_, receipt_, report_})
        button->setEnabled(false);
    ShowAmount(documentTotal_, 0);

    connect(run, &QPushButton::clicked, this, [this] { runCommand([this] { list(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(note_, &QPushButton::clicked, this, [this] { runCommand([this] { printBill(1); }); });
    connect(receipt_, &QPushButton::clicked, this, [this] { runCommand([this] { printBill(2); }); });
    connect(report_, &QPushButton::clicked, this, [this] { runCommand([this] { printReport(); }); });
    connect(from_, &QLineEdit::editingFinished, this, [this] {
        // A new start of the period runs it to the end of that month.
        const QString from = from_->dateText();
        if (IsWholeThaiDate(from))
            to_->setText(MonthEndText(from.mid(3, 2).toInt(), from.mid(6, 4).toInt()));
    });
    for (QButtonGroup* group : {type_, status_})
        connect(group, &QButtonGroup::idClicked, this, [this] {
            updateCaption();
            if (ready_)
                runCommand([this] { list(); });
        });
}

void TP_Bill2::firstActivation()
{
    CentreChildWindow(this);
    ready_ = true;
}

QString TP_Bill2::typeChoice() const
{
    return BillTypeChoices().value(type_->checkedId());
}

QString TP_Bill2::statusChoice() const
{
    return MoneyStatusChoices().value(status_->checkedId());
}

void TP_Bill2::updateCaption(bool listing)
{
    setWindowTitle(kCaption + QStringLiteral("ประเภท") + typeChoice() +
                   (listing ? QStringLiteral("....กำลังประมวลผล....") : QString()));
}

void TP_Bill2::list()
{
    if (!from_->check() || !to_->check())
        return;
    updateCaption(true);
    const Rows rows = listBills({{QStringLiteral("from"), from_->dateText()},
                                 {QStringLiteral("to"), to_->dateText()},
                                 {QStringLiteral("type"), typeChoice()},
                                 {QStringLiteral("status"), statusChoice()}});
    updateCaption();
    for (QPushButton* button : {note_, receipt_, report_})
        button->setEnabled(!rows.isEmpty());
    if (rows.isEmpty())
        dialogs().information(bill_texts::kNoDebtorBills);
}

// The bill's documents are those due in the period the list was read for.
Rows TP_Bill2::billDocuments(const QString& bill)
{
    return DebtorBillDocuments(connection(), bill, listedValues().value(QStringLiteral("from")),
                               listedValues().value(QStringLiteral("to")));
}

void TP_Bill2::documentsShown(const Rows& documents)
{
    ShowAmount(documentTotal_, BillSum(documents, QStringLiteral("sum_total")));
}

void TP_Bill2::printBill(int copy)
{
    const QString bill = currentBill();
    if (bill.isNull())
        return;
    const BillDocument document =
        LoadBillDocument(connection(), bill, listedValues().value(QStringLiteral("from")),
                         listedValues().value(QStringLiteral("to")));
    if (document.documents.isEmpty()) {
        dialogs().information(bill_texts::kNoDebtorBills);
        return;
    }
    output().deliver(LayOutBillDocument(document, static_cast<BillCopy>(copy)), OutputMode::Preview,
                     QString());
}

} // namespace vt
