#pragma once

#include "data/structured_address.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;

namespace vt {

// The address in the parts an electronic tax document names: house number, building, street,
// province, district and sub-district picked from the standard's code lists (each list narrowed to
// the one above it), and the postcode.
class StructuredAddressFields : public QGroupBox
{
    Q_OBJECT

public:
    explicit StructuredAddressFields(QWidget* parent = nullptr);

    void setAddress(const StructuredAddress& address);
    StructuredAddress address() const;
    void setEditable(bool editable);
    // The fields in Enter order.
    QList<QWidget*> fields() const;

private:
    void fillDistricts(const QString& chosen);
    void fillSubDistricts(const QString& chosen);

    QLineEdit* houseNumber_;
    QLineEdit* building_;
    QLineEdit* street_;
    QComboBox* province_;
    QComboBox* district_;
    QComboBox* subDistrict_;
    QLineEdit* postcode_;
};

namespace structured_address_texts {
inline const QString kTitle = QStringLiteral("  ที่อยู่แยกส่วน (สำหรับ e-Tax)  ");
inline const QString kNone = QStringLiteral("(ไม่ระบุ)");
} // namespace structured_address_texts

} // namespace vt
