#pragma once

#include "billing/billing_window.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace vt {

// Billing by creditors: the bills suppliers present for one due month, one row per bill; a bill's
// purchase documents, its money status and payment; the month's report.
class TR_Bill : public BillingWindow
{
    Q_OBJECT

public:
    explicit TR_Bill(QWidget* parent = nullptr);

    // The years the year list offers: 2539 to next year, Buddhist era.
    static QStringList YearChoices();

protected:
    void firstActivation() override;
    Rows billDocuments(const QString& bill) override;

private:
    QString typeChoice() const;
    QString monthValue() const;
    void updateCaption(const QString& suffix = {});
    enum class EmptyListing
    {
        Say,
        Silent
    };
    void list(EmptyListing empty);

    QButtonGroup* type_;
    QComboBox* month_;
    QComboBox* year_;
    QPushButton* report_;
    bool listed_ = false;
};

} // namespace vt
