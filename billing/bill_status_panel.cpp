#include "billing/bill_status_panel.h"

#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"
#include "widgets/enter_key.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vt {

namespace {

QString amountBoxText(double amount)
{
    return amount == 0 ? QString() : RoundedDecimalText(amount, 2);
}

} // namespace

BillStatusPanel::BillStatusPanel(const Captions& captions, QWidget* parent)
    : QGroupBox(captions.title, parent)
{
    setObjectName(QStringLiteral("statusPanel"));
    auto* grid = new QGridLayout(this);
    auto box = [this](const QString& name, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        edit->installEventFilter(this);
        boxes_.append(edit);
        return edit;
    };
    cash_ = box(QStringLiteral("edCash"), 15);
    cheque_ = box(QStringLiteral("edCheque"), 15);
    bank_ = box(QStringLiteral("edBank"), 40);
    branch_ = box(QStringLiteral("edBranch"), 40);
    chequeNumber_ = box(QStringLiteral("edChequeNo"), 7);
    payDate_ = new DateField(QStringLiteral("สั่งจ่ายวันที่"), this);
    payDate_->setObjectName(QStringLiteral("edPayDate"));
    payDate_->installEventFilter(this);
    boxes_.append(payDate_);
    for (QLineEdit* amount : {cash_, cheque_})
        amount->setAlignment(Qt::AlignRight);

    grid->addWidget(new QLabel(QStringLiteral("เงินสด"), this), 0, 0);
    grid->addWidget(cash_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("บาท"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("เช็ค "), this), 1, 0);
    grid->addWidget(cheque_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("บาท"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ธนาคาร"), this), 2, 0);
    grid->addWidget(bank_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("สาขา"), this), 3, 0);
    grid->addWidget(branch_, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("เลขที่เช็ค"), this), 4, 0);
    grid->addWidget(chequeNumber_, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("สั่งจ่ายวันที่"), this), 5, 0);
    grid->addWidget(payDate_, 5, 1, 1, 2);

    auto* statusBox = new QGroupBox(captions.statusTitle, this);
    statusBox->setObjectName(QStringLiteral("rgStatus"));
    auto* statusLayout = new QVBoxLayout(statusBox);
    status_ = new QButtonGroup(this);
    const QStringList choices{QStringLiteral("&0 : ยังไม่ดำเนินการ"), QStringLiteral("&1 : ได้รับเงินแล้ว"),
                              QStringLiteral("&2 : รอเรียกเก็บ")};
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices.at(i), statusBox);
        button->setObjectName(QStringLiteral("rbStatus%1").arg(i));
        status_->addButton(button, i);
        statusLayout->addWidget(button);
    }
    grid->addWidget(statusBox, 0, 3, 6, 1);

    edit_ = MakeButton(QStringLiteral("แก้ไข"), QStringLiteral("btEdit"), this);
    cancel_ = MakeButton(QStringLiteral("ยกเลิก"), QStringLiteral("btCancel"), this);
    save_ = MakeButton(QStringLiteral("บันทึก"), QStringLiteral("btSave"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(edit_);
    if (captions.saveBeforeCancel) {
        buttons->addWidget(save_);
        buttons->addWidget(cancel_);
    } else {
        buttons->addWidget(cancel_);
        buttons->addWidget(save_);
    }
    grid->addLayout(buttons, 6, 0, 1, 4);

    connect(edit_, &QPushButton::clicked, this, [this] {
        setEditing(true);
        cash_->setFocus();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { showBill(shown_, shownStatus_, hasDocuments_); });
    connect(save_, &QPushButton::clicked, this, &BillStatusPanel::saveRequested);
    clear();
}

void BillStatusPanel::showBill(const BillPayment& payment, int status, bool hasDocuments)
{
    shown_ = payment;
    shownStatus_ = status;
    hasDocuments_ = hasDocuments;
    cash_->setText(amountBoxText(payment.cash));
    cheque_->setText(amountBoxText(payment.cheque));
    bank_->setText(payment.bank.trimmed());
    branch_->setText(payment.branch.trimmed());
    chequeNumber_->setText(payment.chequeNumber.trimmed());
    payDate_->setText(payment.payDate.trimmed().isEmpty() ? kBlankDateText : payment.payDate);
    if (QAbstractButton* button = status_->button(status))
        button->setChecked(true);
    setEditing(false);
}

void BillStatusPanel::clear()
{
    showBill({}, 0, false);
}

void BillStatusPanel::setEditing(bool editing)
{
    for (QWidget* box : std::as_const(boxes_))
        box->setEnabled(editing);
    for (QAbstractButton* button : status_->buttons())
        button->setEnabled(editing);
    edit_->setEnabled(!editing && hasDocuments_);
    cancel_->setEnabled(editing);
    save_->setEnabled(editing);
}

int BillStatusPanel::status() const
{
    return qMax(0, status_->checkedId());
}

std::optional<BillPayment> BillStatusPanel::payment(QString* refusal) const
{
    BillPayment payment;
    const auto amount = [](const QLineEdit* box) -> std::optional<double> {
        const QString text = box->text().trimmed();
        return text.isEmpty() ? std::optional<double>(0.0) : ReadNumber(text);
    };
    const std::optional<double> cash = amount(cash_);
    const std::optional<double> cheque = amount(cheque_);
    if (!cash || !cheque) {
        *refusal = !cash ? bill_texts::kBadCash : bill_texts::kBadCheque;
        return std::nullopt;
    }
    payment.cash = *cash;
    payment.cheque = *cheque;
    payment.bank = bank_->text();
    payment.branch = branch_->text();
    payment.chequeNumber = chequeNumber_->text();
    payment.payDate = payDate_->dateText();
    if (const auto wrong = CheckBillPayment(payment)) {
        *refusal = *wrong;
        return std::nullopt;
    }
    return payment;
}

bool BillStatusPanel::eventFilter(QObject* watched, QEvent* event)
{
    const qsizetype at = boxes_.indexOf(qobject_cast<QWidget*>(watched));
    if (at >= 0 && IsEnterKey(event)) {
        if (at + 1 < boxes_.size())
            boxes_.at(at + 1)->setFocus();
        else if (afterBoxes_)
            afterBoxes_->setFocus();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace vt
