#pragma once

#include "billing/billing_window.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace vt {

class DateField;

// Billing of debtors: the sales falling due in a period, one row per sale, grouped into bills by
// their billing key; a bill's documents, its money status and payment; the billing note, the
// receipt and the billing report.
class TP_Bill2 : public BillingWindow
{
    Q_OBJECT

public:
    explicit TP_Bill2(QWidget* parent = nullptr);

protected:
    void firstActivation() override;
    Rows billDocuments(const QString& bill) override;
    void documentsShown(const Rows& documents) override;

private:
    QString typeChoice() const;
    QString statusChoice() const;
    void updateCaption(bool listing = false);
    void list();
    void printBill(int copy);

    DateField* from_;
    DateField* to_;
    QButtonGroup* type_;
    QButtonGroup* status_;
    QLabel* documentTotal_;
    QPushButton* note_;
    QPushButton* receipt_;
    QPushButton* report_;
    bool ready_ = false;
};

} // namespace vt
