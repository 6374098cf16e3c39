#include "registers/party_registers.h"

#include "idcard/thai_id_card.h"
#include "registers/party_columns.h"
#include "registers/party_tax.h"

namespace vt {

namespace {

using Kind = RegisterField::Kind;
const QString kCodeNote = QStringLiteral("( ไม่เกิน 5 หลัก )");

RegisterField field(const QString& column, const QString& caption, int maxLength, Kind kind = Kind::Text,
                    const QString& addDefault = {}, const QString& note = {}, bool visible = true)
{
    RegisterField f;
    f.column = column;
    f.caption = caption;
    f.maxLength = maxLength;
    f.kind = kind;
    f.addDefault = addDefault;
    f.note = note;
    f.visible = visible;
    return f;
}

// The customer layout, which suppliers, drivers and caretakers share with their own captions.
RegisterConfig partyRegister(const QString& caption, const QString& page, const QString& table,
                             const QString& codeCaption, const QString& nameCaption, bool creditShown)
{
    RegisterConfig config;
    config.caption = caption;
    config.page = page;
    config.table = table;
    config.keyColumn = QStringLiteral("cust_no");
    config.nameColumn = QStringLiteral("cust_name");
    config.fields = {
        field(QStringLiteral("cust_no"), codeCaption, 5, Kind::Text, {}, kCodeNote),
        field(QStringLiteral("cust_name"), nameCaption, 80),
        field(QStringLiteral("cust_add1"), QStringLiteral("ที่อยู่"), 80),
        field(QStringLiteral("cust_add2"), {}, 80),
        field(QStringLiteral("cust_add4"), QStringLiteral("จังหวัด"), 80),
        field(QStringLiteral("cust_zip"), QStringLiteral("รหัสไปรษณีย์"), 5),
        field(QStringLiteral("cust_tel"), QStringLiteral("โทร."), 25),
        field(QStringLiteral("cust_fax"), QStringLiteral("FAX"), 25),
        field(QStringLiteral("cust_cre"), QStringLiteral("เครดิต"), 6, Kind::CreditTerm, QStringLiteral("สด"),
              {}, creditShown),
        field(QStringLiteral("cust_group"), QStringLiteral("เกรด"), 1, Kind::Text, {},
              QStringLiteral("( 1 หลัก )")),
    };
    // The same columns the document windows write when they add a party in place.
    config.columnValues = [](const std::function<QString(const QString&)>& text) {
        return PartyColumnValues({text(QStringLiteral("cust_no")), text(QStringLiteral("cust_name")),
                                  text(QStringLiteral("cust_add1")), text(QStringLiteral("cust_add2")),
                                  text(QStringLiteral("cust_add4")), text(QStringLiteral("cust_zip")),
                                  text(QStringLiteral("cust_tel")), text(QStringLiteral("cust_fax")),
                                  text(QStringLiteral("cust_cre")), text(QStringLiteral("cust_group")),
                                  TaxIdentity()});
    };
    config.afterAdd = RegisterConfig::AfterAdd::SavedRecord;
    config.enterFromLast = RegisterConfig::EnterFromLast::ToSave;
    config.taxIdentity = !PartyTaxTable(table).isEmpty();
    config.structuredAddress = table == QLatin1String("customer");
    return config;
}

} // namespace

RegisterConfig CustomerRegister()
{
    RegisterConfig config =
        partyRegister(QStringLiteral(" ทะบียนลูกค้า"), QStringLiteral("ลูกค้า"), QStringLiteral("customer"),
                      QStringLiteral("รหัสลูกค้า"), QStringLiteral("ชื่อลูกค้า"), true);
    // The card carries no postcode: the field is emptied rather than left from another customer.
    config.fromIdCard = [](const ThaiIdCard& card) {
        return QHash<QString, QString>{{QStringLiteral("cust_name"), card.thaiName.full()},
                                       {QStringLiteral("cust_add1"), card.address.streetLine()},
                                       {QStringLiteral("cust_add2"), card.address.districtLine()},
                                       {QStringLiteral("cust_add4"), card.address.provinceName()},
                                       {QStringLiteral("cust_zip"), QString()}};
    };
    return config;
}

RegisterConfig SupplierRegister()
{
    return partyRegister(QStringLiteral(" ทะเบียนผู้ขาย"), QStringLiteral("ผู้ขาย"), QStringLiteral("supply"),
                         QStringLiteral("รหัสผู้ขาย"), QStringLiteral("ชื่อผู้ขาย"), true);
}

RegisterConfig DriverRegister()
{
    return partyRegister(QStringLiteral(" ทะบียนพนักงานขับพาหนะ"), QStringLiteral("พนักงานขับพาหนะ"),
                         QStringLiteral("driver_man"), QStringLiteral("รหัสพนักงาน"),
                         QStringLiteral("ชื่อพนักงานขับพาหนะ"), false);
}

RegisterConfig CaretakerRegister()
{
    return partyRegister(QStringLiteral(" ทะบียนผู้ดูแลพาหนะ"), QStringLiteral("ผู้ดูแลพาหนะ"),
                         QStringLiteral("car_man"), QStringLiteral("รหัสผู้ดูแล"), QStringLiteral("ชื่อผู้ดูแล"),
                         false);
}

RegisterConfig SalesStaffRegister()
{
    RegisterConfig config;
    config.caption = QStringLiteral(" ทะเบียนพนักงาน");
    config.page = QStringLiteral("พนักงาน");
    config.table = QStringLiteral("sale");
    config.keyColumn = QStringLiteral("sale_no");
    config.nameColumn = QStringLiteral("sale_name");
    config.fields = {
        field(QStringLiteral("sale_no"), QStringLiteral("รหัสพนักงาน"), 5, Kind::Text, {}, kCodeNote),
        field(QStringLiteral("sale_name"), QStringLiteral("ชื่อพนักงาน"), 80),
        field(QStringLiteral("sale_add1"), QStringLiteral("ที่อยู่"), 80),
        field(QStringLiteral("sale_add2"), {}, 80),
        field(QStringLiteral("sale_add4"), QStringLiteral("จังหวัด"), 80),
        field(QStringLiteral("sale_zip"), QStringLiteral("รหัสไปรษณีย์"), 5),
        field(QStringLiteral("sale_tel"), QStringLiteral("โทร."), 25),
        field(QStringLiteral("salary"), QStringLiteral("เงินเดือน"), 15, Kind::Number, QStringLiteral("0")),
        field(QStringLiteral("sale_com"), QStringLiteral("อัตราคอมมิสชั่น %"), 5, Kind::Number,
              QStringLiteral("0")),
    };
    config.afterAdd = RegisterConfig::AfterAdd::LastRecord;
    config.enterFromLast = RegisterConfig::EnterFromLast::ToFirst;
    return config;
}

} // namespace vt
