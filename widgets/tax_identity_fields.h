#pragma once

#include "data/tax_identity.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace vt {

// The head office or branch a tax invoice is issued from or to: "สำนักงานใหญ่", or "สาขาที่" with
// a five-digit number, typed only when the branch is chosen.
class TaxBranchField : public QWidget
{
    Q_OBJECT

public:
    explicit TaxBranchField(QWidget* parent = nullptr);

    // "00000" or empty shows the head office.
    void setBranch(const QString& branch);
    bool headOfficeChosen() const;
    QString typedNumber() const;
    void setEditable(bool editable);
    QLineEdit* numberField() const { return number_; }

private:
    void follow();

    QRadioButton* headOffice_;
    QRadioButton* branch_;
    QLineEdit* number_;
    bool editable_ = true;
};

// A party form's tax number and head office or branch, filled and read together.
struct TaxIdentityFields
{
    QLineEdit* taxId = nullptr;
    TaxBranchField* branch = nullptr;

    static TaxIdentityFields create(QWidget* parent);
    void show(const TaxIdentity& identity);
    TaxIdentityInput input() const;
    void setEditable(bool editable);
    // Where the user corrects what a refusal names.
    QWidget* field(TaxIdentityField which) const;
};

} // namespace vt
