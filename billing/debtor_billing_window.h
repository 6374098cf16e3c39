#pragma once

#include "widgets/child_window.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableView;

namespace vt {

class BillStatusPanel;
class DateField;
class GridModel;

// Billing of debtors: the sales falling due in a period, one row per sale, grouped into bills by
// their billing key; a bill's documents, its money status and payment; the billing note, the
// receipt and the billing report.
class TP_Bill2 : public ChildWindow
{
    Q_OBJECT

public:
    explicit TP_Bill2(QWidget* parent = nullptr);

protected:
    void firstActivation() override;

private:
    QString typeChoice() const;
    QString statusChoice() const;
    void updateCaption(bool listing = false);
    void list();
    void showBill();
    void saveStatus();
    void printBill(int copy);
    void printReport();
    QString currentBill() const;

    DateField* from_;
    DateField* to_;
    QButtonGroup* type_;
    QButtonGroup* status_;
    QTableView* list_;
    GridModel* listModel_;
    QLabel* listTotal_;
    QTableView* documents_;
    GridModel* documentModel_;
    QLabel* documentTotal_;
    BillStatusPanel* panel_;
    QPushButton* note_;
    QPushButton* receipt_;
    QPushButton* report_;
    bool ready_ = false;
    // The period the list was read for, which the bill's documents and prints keep to.
    QString listedFrom_;
    QString listedTo_;
};

} // namespace vt
