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

TP_Bill2::TP_Bill2(QWidget* parent) : ChildWindow(parent)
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

    listModel_ = new GridModel(ShownInGrid(DebtorBillReport().columns), this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("gridBills"));
    SetUpGrid(*list_, *listModel_);
    listTotal_ = new QLabel(this);
    listTotal_->setObjectName(QStringLiteral("lbTotal"));
    listTotal_->setMinimumWidth(120);
    listTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    documentModel_ = new GridModel(
        BillDocumentColumns(QStringLiteral("เลขที่ใบสำคัญ"), QStringLiteral("วันที่"), QStringLiteral("รวมเงิน")),
        this);
    documents_ = new QTableView(this);
    documents_->setObjectName(QStringLiteral("gridDocuments"));
    SetUpGrid(*documents_, *documentModel_);
    documentTotal_ = new QLabel(this);
    documentTotal_->setObjectName(QStringLiteral("lbBillTotal"));
    documentTotal_->setMinimumWidth(120);
    documentTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    panel_ = new BillStatusPanel({QStringLiteral("บันทึกการรับเงิน"), QStringLiteral("สถานะเงิน")}, this);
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
    auto* listFoot = new QHBoxLayout;
    listFoot->addStretch();
    listFoot->addWidget(new QLabel(QStringLiteral("ยอดรวมทั้งหมด"), this));
    listFoot->addWidget(listTotal_);
    listSide->addLayout(listFoot);
    auto* documentBox = new QGroupBox(QStringLiteral("ใบส่งของ"), this);
    auto* documentSide = new QVBoxLayout(documentBox);
    documentSide->addWidget(documents_);
    auto* documentFoot = new QHBoxLayout;
    documentFoot->addStretch();
    documentFoot->addWidget(new QLabel(QStringLiteral("รวมเงิน"), this));
    documentFoot->addWidget(documentTotal_);
    documentSide->addLayout(documentFoot);
    auto* grids = new QHBoxLayout;
    grids->addLayout(listSide, 1);
    grids->addWidget(documentBox, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addLayout(grids, 1);
    layout->addWidget(panel_);
    resize(980, 640);

    for (QPushButton* button : {note_, receipt_, report_})
        button->setEnabled(false);
    ShowAmount(listTotal_, 0);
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
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { runCommand([this] { showBill(); }); });
    connect(panel_, &BillStatusPanel::saveRequested, this, [this] { runCommand([this] { saveStatus(); }); });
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

QString TP_Bill2::currentBill() const
{
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? listModel_->value(current.row(), QStringLiteral("p_bill")).toString()
                             : QString();
}

void TP_Bill2::list()
{
    if (!from_->check() || !to_->check())
        return;
    updateCaption(true);
    listedFrom_ = from_->dateText();
    listedTo_ = to_->dateText();
    const Rows rows = DebtorBillReport().query(connection(), {{QStringLiteral("from"), listedFrom_},
                                                              {QStringLiteral("to"), listedTo_},
                                                              {QStringLiteral("type"), typeChoice()},
                                                              {QStringLiteral("status"), statusChoice()}});
    updateCaption();
    ShowRows(*listModel_, rows);
    ShowAmount(listTotal_, BillSum(rows, QStringLiteral("sum_total")));
    for (QPushButton* button : {note_, receipt_, report_})
        button->setEnabled(!rows.isEmpty());
    if (rows.isEmpty()) {
        documentModel_->clear();
        ShowAmount(documentTotal_, 0);
        panel_->clear();
        dialogs().information(bill_texts::kNoDebtorBills);
        return;
    }
    list_->setCurrentIndex(listModel_->index(0, 0));
    showBill();
}

void TP_Bill2::showBill()
{
    const QString bill = currentBill();
    const Rows documents =
        bill.isNull() ? Rows() : DebtorBillDocuments(connection(), bill, listedFrom_, listedTo_);
    ShowRows(*documentModel_, documents);
    ShowAmount(documentTotal_, BillSum(documents, QStringLiteral("sum_total")));
    if (!documents.isEmpty())
        documents_->setCurrentIndex(documentModel_->index(0, 0));
    panel_->showBill(bill.isNull() ? BillPayment() : ReadBillPayment(connection(), bill),
                     documents.isEmpty() ? 0 : documents.value(0, QStringLiteral("fg_ok")).toInt(),
                     !documents.isEmpty());
}

void TP_Bill2::saveStatus()
{
    QString refusal;
    const std::optional<BillPayment> payment = panel_->payment(&refusal);
    if (!payment) {
        dialogs().information(refusal);
        return;
    }
    try {
        if (SaveBillStatus(connection(), BillSide::Debtor, currentBill(), listedFrom_, listedTo_,
                           panel_->status(), *payment)
                .isEmpty())
            dialogs().information(bill_texts::kNoDocuments);
    } catch (const DbError&) {
        dialogs().error(bill_texts::kCannotSave);
    }
    showBill();
}

void TP_Bill2::printBill(int copy)
{
    const QString bill = currentBill();
    if (bill.isNull())
        return;
    const BillDocument document = LoadBillDocument(connection(), bill, listedFrom_, listedTo_);
    if (document.documents.isEmpty()) {
        dialogs().information(bill_texts::kNoDebtorBills);
        return;
    }
    output().deliver(LayOutBillDocument(document, static_cast<BillCopy>(copy)), OutputMode::Preview,
                     QString());
}

void TP_Bill2::printReport()
{
    const ReportDefinition& definition = DebtorBillReport();
    const ReportValues values{{QStringLiteral("from"), listedFrom_},
                              {QStringLiteral("to"), listedTo_},
                              {QStringLiteral("type"), typeChoice()},
                              {QStringLiteral("status"), statusChoice()}};
    const ReportRun run = RunReport(definition, connection(), values);
    output().deliver(LayOutReport(definition, run.rows, {values, ReportStyle::Detailed, run.heading}),
                     OutputMode::Preview, QString());
}

} // namespace vt
