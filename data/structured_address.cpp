#include "data/structured_address.h"

#include "data/table_statements.h"

#include <QRegularExpression>

namespace vt {
namespace {

QString TableOf(AddressOwner owner)
{
    return owner == AddressOwner::Company ? QStringLiteral("company_address") : QStringLiteral("customer_address");
}

} // namespace

StructuredAddress ReadStructuredAddress(Connection& connection, AddressOwner owner, const QString& code)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select house_no, building, street, sub_dist, district, province, "
                                              "postcode from %1 where code =:code ")
                                   .arg(TableOf(owner)))
                          .bind(QStringLiteral("code"), code)
                          .open();
    if (rows.isEmpty())
        return {};
    return {rows.text(0, QStringLiteral("house_no")).trimmed(), rows.text(0, QStringLiteral("building")).trimmed(),
            rows.text(0, QStringLiteral("street")).trimmed(),   rows.text(0, QStringLiteral("sub_dist")).trimmed(),
            rows.text(0, QStringLiteral("district")).trimmed(), rows.text(0, QStringLiteral("province")).trimmed(),
            rows.text(0, QStringLiteral("postcode")).trimmed()};
}

void WriteStructuredAddress(Connection& connection, AddressOwner owner, const QString& code,
                            const QString& originalCode, const StructuredAddress& address)
{
    const QString table = TableOf(owner);
    if (!originalCode.isEmpty() && originalCode != code)
        DeleteStatement(connection, table, {{QStringLiteral("code"), originalCode}}).exec();
    DeleteStatement(connection, table, {{QStringLiteral("code"), code}}).exec();
    if (address.isEmpty())
        return;
    InsertStatement(connection, table,
                    {{QStringLiteral("code"), code},
                     {QStringLiteral("house_no"), address.houseNumber},
                     {QStringLiteral("building"), address.building},
                     {QStringLiteral("street"), address.street},
                     {QStringLiteral("sub_dist"), address.subDistrictCode},
                     {QStringLiteral("district"), address.districtCode},
                     {QStringLiteral("province"), address.provinceCode},
                     {QStringLiteral("postcode"), address.postcode}})
        .exec();
}

void DeleteStructuredAddress(Connection& connection, AddressOwner owner, const QString& code)
{
    DeleteStatement(connection, TableOf(owner), {{QStringLiteral("code"), code}}).exec();
}

QString CheckStructuredAddress(const StructuredAddress& address)
{
    static const QRegularExpression fiveDigits(QStringLiteral("^\\d{5}$"));
    if (!address.postcode.isEmpty() && !fiveDigits.match(address.postcode).hasMatch())
        return QStringLiteral("ข้อมูล รหัสไปรษณีย์ ไม่ถูกต้อง ... ต้องเป็นตัวเลข 5 หลัก");
    if (!address.districtCode.isEmpty() && !address.districtCode.startsWith(address.provinceCode))
        return QStringLiteral("ข้อมูล อำเภอ/เขต ไม่อยู่ในจังหวัดที่เลือก");
    if (!address.subDistrictCode.isEmpty() && !address.subDistrictCode.startsWith(address.districtCode))
        return QStringLiteral("ข้อมูล ตำบล/แขวง ไม่อยู่ในอำเภอ/เขตที่เลือก");
    if (address.houseNumber.size() > 30 || address.building.size() > 70 || address.street.size() > 70)
        return QStringLiteral("ข้อมูล ที่อยู่ ยาวเกินไป");
    return {};
}

} // namespace vt
