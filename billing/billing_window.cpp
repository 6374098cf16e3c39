#include "billing/billing_window.h"

#include "billing/billing_window_parts.h"
#include "data/database_failure.h"
#include "data/dialogs.h"
#include "report/output.h"
#include "report/table_report.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

namespace vt {

QLabel* MakeTotalLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setMinimumWidth(120);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

BillingWindow::BillingWindow(const Setup& setup, QWidget* parent) : ChildWindow(parent), setup_(setup)
{
    listModel_ = new GridModel(ShownInGrid(setup.report.columns), this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("gridBills"));
    SetUpGrid(*list_, *listModel_);
    listTotal_ = MakeTotalLabel(QStringLiteral("lbTotal"), this);
    ShowAmount(listTotal_, 0);
    documentModel_ = new GridModel(setup.documentColumns, this);
    documents_ = new QTableView(this);
    documents_->setObjectName(QStringLiteral("gridDocuments"));
    SetUpGrid(*documents_, *documentModel_);
    panel_ = new BillStatusPanel(setup.panel, this);

    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { runCommand([this] { showBill(); }); });
    connect(panel_, &BillStatusPanel::saveRequested, this, [this] { runCommand([this] { saveStatus(); }); });
}

QString BillingWindow::currentBill() const
{
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? listModel_->value(current.row(), QStringLiteral("p_bill")).toString()
                             : QString();
}

Rows BillingWindow::listBills(const ReportValues& values)
{
    listed_ = values;
    const Rows rows = setup_.report.query(connection(), values);
    ShowRows(*listModel_, rows);
    ShowAmount(listTotal_, BillSum(rows, setup_.totalColumn));
    if (rows.isEmpty()) {
        documentModel_->clear();
        documentsShown(Rows());
        panel_->clear();
        return rows;
    }
    list_->setCurrentIndex(listModel_->index(0, 0));
    showBill();
    return rows;
}

void BillingWindow::showBill()
{
    const QString bill = currentBill();
    const Rows documents = bill.isNull() ? Rows() : billDocuments(bill);
    ShowRows(*documentModel_, documents);
    documentsShown(documents);
    if (!documents.isEmpty())
        documents_->setCurrentIndex(documentModel_->index(0, 0));
    panel_->showBill(bill.isNull() ? BillPayment() : ReadBillPayment(connection(), bill),
                     documents.isEmpty() ? 0 : documents.value(0, QStringLiteral("fg_ok")).toInt(),
                     !documents.isEmpty());
}

void BillingWindow::saveStatus()
{
    QString refusal;
    const std::optional<BillPayment> payment = panel_->payment(&refusal);
    if (!payment) {
        dialogs().information(refusal);
        return;
    }
    // A debtor bill's documents are those due in the listed period; a creditor bill has no period.
    try {
        if (SaveBillStatus(connection(), setup_.side, currentBill(), listed_.value(QStringLiteral("from")),
                           listed_.value(QStringLiteral("to")), panel_->status(), *payment)
                .isEmpty())
            dialogs().information(bill_texts::kNoDocuments);
    } catch (const DbError& error) {
        dialogs().error(FailureText(error, bill_texts::kCannotSave));
    }
    showBill();
}

void BillingWindow::printReport()
{
    const ReportRun run = RunReport(setup_.report, connection(), listed_);
    output().deliver(ReportDocument(setup_.report, run.rows, {listed_, ReportStyle::Detailed, run.heading}),
                     OutputMode::Preview, QString());
}

} // namespace vt
