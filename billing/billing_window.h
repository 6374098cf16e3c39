#pragma once

#include "billing/bill_status_panel.h"
#include "billing/bills.h"
#include "report/report_definition.h"
#include "widgets/child_window.h"

class QLabel;
class QTableView;

namespace vt {

class GridModel;

// What the two billing windows share: the list of bills a report definition reads, the documents
// of the bill chosen in it, the panel that sets their money status and payment, and the list's
// printed report. A window adds its own choices, buttons and layout.
class BillingWindow : public ChildWindow
{
    Q_OBJECT

protected:
    struct Setup
    {
        BillSide side;
        // Reads the list of bills; its columns are the list's.
        const ReportDefinition& report;
        // The list's column summed under it.
        QString totalColumn;
        GridColumns documentColumns;
        BillStatusPanel::Captions panel;
    };
    BillingWindow(const Setup& setup, QWidget* parent);

    // The documents of one bill, as the window lists them.
    virtual Rows billDocuments(const QString& bill) = 0;
    // Called with the bill's documents each time they are shown (none when the list is empty).
    virtual void documentsShown(const Rows& documents) { Q_UNUSED(documents); }

    // Reads the list for these values and shows its first bill.
    Rows listBills(const ReportValues& values);
    void showBill();
    void saveStatus();
    // The list's report for the values it was last read with.
    void printReport();
    QString currentBill() const;
    const ReportValues& listedValues() const { return listed_; }

    QTableView* list_;
    GridModel* listModel_;
    QLabel* listTotal_;
    QTableView* documents_;
    GridModel* documentModel_;
    BillStatusPanel* panel_;

private:
    Setup setup_;
    ReportValues listed_;
};

// A label for an amount under a grid.
QLabel* MakeTotalLabel(const QString& objectName, QWidget* parent);

} // namespace vt
