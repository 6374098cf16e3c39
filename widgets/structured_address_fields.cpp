#include "widgets/structured_address_fields.h"

#include "data/address_codes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vt {
namespace {

namespace texts = structured_address_texts;

void Fill(QComboBox* box, const PlaceCodes& places, const QString& chosen)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(texts::kNone, QString());
    for (const PlaceCode& place : places)
        box->addItem(place.name + QStringLiteral(" (") + place.code + QLatin1Char(')'), place.code);
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
}

QLineEdit* Line(QWidget* parent, const char* name, int length)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(length);
    return field;
}

QComboBox* Box(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->setMinimumContentsLength(16);
    return box;
}

} // namespace

StructuredAddressFields::StructuredAddressFields(QWidget* parent)
    : QGroupBox(texts::kTitle, parent),
      houseNumber_(Line(this, "addr_house_no", 30)),
      building_(Line(this, "addr_building", 70)),
      street_(Line(this, "addr_street", 70)),
      province_(Box(this, "addr_province")),
      district_(Box(this, "addr_district")),
      subDistrict_(Box(this, "addr_sub_district")),
      postcode_(Line(this, "addr_postcode", 5))
{
    setObjectName(QStringLiteral("structuredAddress"));
    // Two parts a row, so that a party form with it still fits a 1366×768 screen.
    auto* grid = new QGridLayout(this);
    const auto add = [this, grid](int row, int column, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption, this), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    add(0, 0, QStringLiteral("เลขที่"), houseNumber_);
    add(0, 1, QStringLiteral("อาคาร / หมู่บ้าน"), building_);
    add(1, 0, QStringLiteral("ถนน"), street_);
    add(1, 1, QStringLiteral("จังหวัด"), province_);
    add(2, 0, QStringLiteral("อำเภอ / เขต"), district_);
    add(2, 1, QStringLiteral("ตำบล / แขวง"), subDistrict_);
    add(3, 0, QStringLiteral("รหัสไปรษณีย์"), postcode_);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    Fill(province_, Provinces(), QString());
    fillDistricts(QString());
    connect(province_, &QComboBox::currentIndexChanged, this, [this] { fillDistricts(QString()); });
    connect(district_, &QComboBox::currentIndexChanged, this, [this] { fillSubDistricts(QString()); });
}

void StructuredAddressFields::fillDistricts(const QString& chosen)
{
    Fill(district_, DistrictsOf(province_->currentData().toString()), chosen);
    fillSubDistricts(QString());
}

void StructuredAddressFields::fillSubDistricts(const QString& chosen)
{
    Fill(subDistrict_, SubDistrictsOf(district_->currentData().toString()), chosen);
}

void StructuredAddressFields::setAddress(const StructuredAddress& address)
{
    houseNumber_->setText(address.houseNumber);
    building_->setText(address.building);
    street_->setText(address.street);
    {
        const QSignalBlocker quiet(province_);
        province_->setCurrentIndex(std::max(0, province_->findData(address.provinceCode)));
    }
    Fill(district_, DistrictsOf(address.provinceCode), address.districtCode);
    Fill(subDistrict_, SubDistrictsOf(address.districtCode), address.subDistrictCode);
    postcode_->setText(address.postcode);
}

StructuredAddress StructuredAddressFields::address() const
{
    return {houseNumber_->text().trimmed(),
            building_->text().trimmed(),
            street_->text().trimmed(),
            subDistrict_->currentData().toString(),
            district_->currentData().toString(),
            province_->currentData().toString(),
            postcode_->text().trimmed()};
}

void StructuredAddressFields::setEditable(bool editable)
{
    for (QLineEdit* field : {houseNumber_, building_, street_, postcode_})
        field->setReadOnly(!editable);
    for (QComboBox* box : {province_, district_, subDistrict_})
        box->setEnabled(editable);
}

QList<QWidget*> StructuredAddressFields::fields() const
{
    return {houseNumber_, building_, street_, province_, district_, subDistrict_, postcode_};
}

} // namespace vt
