#pragma once

#include "widgets/child_window.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace vt {

class BillStatusPanel;
class GridModel;

// Billing by creditors: the bills suppliers present for one due month, one row per bill; a bill's
// purchase documents, its money status and payment; the month's report.
class TR_Bill : public ChildWindow
{
    Q_OBJECT

public:
    explicit TR_Bill(QWidget* parent = nullptr);

    // The years the year list offers: 2539 to next year, Buddhist era.
    static QStringList YearChoices();

protected:
    void firstActivation() override;

private:
    QString typeChoice() const;
    QString monthValue() const;
    void updateCaption(const QString& suffix = {});
    void list();
    void showBill();
    void saveStatus();
    void printReport();
    QString currentBill() const;

    QButtonGroup* type_;
    QComboBox* month_;
    QComboBox* year_;
    QTableView* list_;
    GridModel* listModel_;
    QLabel* listTotal_;
    QTableView* documents_;
    GridModel* documentModel_;
    BillStatusPanel* panel_;
    QPushButton* report_;
    bool listed_ = false;
    QString listedMonth_;
};

} // namespace vt
