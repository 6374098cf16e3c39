#pragma once

#include "billing/bills.h"

#include <QGroupBox>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace vt {

class DateField;

// The panel both billing windows record a bill's money status and payment with: the cash and
// cheque boxes, the status choice and the buttons "แก้ไข", "ยกเลิก", "บันทึก". The boxes and the
// choice take input only between "แก้ไข" and "บันทึก" or "ยกเลิก".
class BillStatusPanel : public QGroupBox
{
    Q_OBJECT

public:
    struct Captions
    {
        QString title;
        QString statusTitle;
        bool saveBeforeCancel = false; // the creditor window lists "บันทึก" before "ยกเลิก"
    };
    BillStatusPanel(const Captions& captions, QWidget* parent = nullptr);

    // Shows the bill's recorded payment and its first document's status; "แก้ไข" is offered when
    // the bill has documents. Leaves editing.
    void showBill(const BillPayment& payment, int status, bool hasDocuments);
    void clear();
    // Where Enter in the last box (the pay date) goes.
    void setAfterBoxes(QWidget* next) { afterBoxes_ = next; }

    int status() const;
    // The payment as typed; a Thai refusal when a box holds something that is not allowed.
    std::optional<BillPayment> payment(QString* refusal) const;

Q_SIGNALS:
    void saveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEditing(bool editing);

    QLineEdit* cash_;
    QLineEdit* cheque_;
    QLineEdit* bank_;
    QLineEdit* branch_;
    QLineEdit* chequeNumber_;
    DateField* payDate_;
    QList<QWidget*> boxes_;
    QButtonGroup* status_;
    QPushButton* edit_;
    QPushButton* cancel_;
    QPushButton* save_;
    QWidget* afterBoxes_ = nullptr;
    BillPayment shown_;
    int shownStatus_ = 0;
    bool hasDocuments_ = false;
};

} // namespace vt
