#include "widgets/tax_identity_fields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace vt {

namespace texts = tax_identity_texts;

TaxBranchField::TaxBranchField(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("branchField"));
    headOffice_ = new QRadioButton(texts::kHeadOffice, this);
    headOffice_->setObjectName(QStringLiteral("headOffice"));
    branch_ = new QRadioButton(texts::kBranch, this);
    branch_->setObjectName(QStringLiteral("branchChosen"));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("branchNumber"));
    number_->setMaxLength(5);
    number_->setFixedWidth(70);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headOffice_);
    layout->addWidget(branch_);
    layout->addWidget(number_);
    layout->addStretch();
    headOffice_->setChecked(true);
    connect(headOffice_, &QRadioButton::toggled, this, [this] { follow(); });
    connect(branch_, &QRadioButton::clicked, this, [this] { number_->setFocus(); });
    follow();
}

void TaxBranchField::setBranch(const QString& branch)
{
    const bool headOffice = branch.isEmpty() || branch == kHeadOfficeBranch;
    (headOffice ? headOffice_ : branch_)->setChecked(true);
    number_->setText(headOffice ? QString() : branch);
    follow();
}

bool TaxBranchField::headOfficeChosen() const
{
    return headOffice_->isChecked();
}

QString TaxBranchField::typedNumber() const
{
    return number_->text();
}

void TaxBranchField::setEditable(bool editable)
{
    editable_ = editable;
    follow();
}

// The number is typed only for a branch, and only while the form is being edited.
void TaxBranchField::follow()
{
    headOffice_->setEnabled(editable_);
    branch_->setEnabled(editable_);
    number_->setEnabled(editable_ && branch_->isChecked());
}

TaxIdentityFields TaxIdentityFields::create(QWidget* parent)
{
    TaxIdentityFields fields;
    fields.taxId = new QLineEdit(parent);
    fields.taxId->setObjectName(QStringLiteral("tax_id"));
    fields.taxId->setMaxLength(13);
    fields.taxId->setFixedWidth(140);
    fields.branch = new TaxBranchField(parent);
    return fields;
}

void TaxIdentityFields::show(const TaxIdentity& identity)
{
    taxId->setText(identity.taxId);
    branch->setBranch(identity.branch);
}

TaxIdentityInput TaxIdentityFields::input() const
{
    return {taxId->text(), branch->headOfficeChosen(), branch->typedNumber()};
}

void TaxIdentityFields::setEditable(bool editable)
{
    taxId->setReadOnly(!editable);
    branch->setEditable(editable);
}

QWidget* TaxIdentityFields::field(TaxIdentityField which) const
{
    return which == TaxIdentityField::TaxId ? static_cast<QWidget*>(taxId) : branch->numberField();
}

} // namespace vt
