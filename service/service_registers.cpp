#include "service/service_registers.h"

#include "data/tovifunc.h"
#include "service/parts_stock.h"

namespace vt {

namespace {

using Kind = RegisterField::Kind;

RegisterField field(const QString& column, const QString& caption, int maxLength, Kind kind = Kind::Text,
                    const QString& addDefault = {}, bool visible = true)
{
    RegisterField f;
    f.column = column;
    f.caption = caption;
    f.maxLength = maxLength;
    f.kind = kind;
    f.addDefault = addDefault;
    f.visible = visible;
    return f;
}

} // namespace

RegisterConfig PartRegister()
{
    RegisterConfig config;
    config.caption = QStringLiteral(" ทะเบียนอะไหล่ และค่าบริการ");
    config.page = QStringLiteral("อะไหล่ / ค่าบริการ");
    config.table = QStringLiteral("product");
    config.keyColumn = QStringLiteral("pro_no");
    config.nameColumn = QStringLiteral("pro_name");
    RegisterField code = field(QStringLiteral("pro_no"), QStringLiteral("รหัสสินค้า"), 13);
    code.note = QStringLiteral("( ไม่เกิน 13 หลัก )");
    RegisterField reorder = field(QStringLiteral("pro_rorder"), QStringLiteral("จำนวนต่ำสุดที่ต้องสั่งซื้อ"), 15,
                                  Kind::Number, QStringLiteral("1"));
    reorder.noteFollows = QStringLiteral("pro_unit");
    RegisterField warranty =
        field(QStringLiteral("warn_term"), QStringLiteral("เวลารับประกัน"), 10, Kind::List);
    warranty.choices = WarrantyCodes();
    // In the order the insert names its columns.
    config.fields = {
        code,
        field(QStringLiteral("pro_name"), QStringLiteral("ชื่อสินค้า"), 40),
        field(QStringLiteral("pro_unit"), QStringLiteral("หน่วยนับ"), 10),
        field(QStringLiteral("pro_group"), QStringLiteral("กลุ่มสินค้า"), 5),
        field(QStringLiteral("tax_rate"), QStringLiteral("อัตราภาษี %"), 15, Kind::Number, QStringLiteral("7"),
              false),
        field(QStringLiteral("pro_bprice"), QStringLiteral("ราคาซื้อ"), 15, Kind::Number, QStringLiteral("0")),
        field(QStringLiteral("pro_sprice"), QStringLiteral("ราคาขาย"), 15, Kind::Number, QStringLiteral("0")),
        field(QStringLiteral("pro_sp2"), {}, 15, Kind::Number, QStringLiteral("0"), false),
        field(QStringLiteral("pro_sp3"), {}, 15, Kind::Number, QStringLiteral("0"), false),
        field(QStringLiteral("pro_sp4"), {}, 15, Kind::Number, QStringLiteral("0"), false),
        field(QStringLiteral("pro_sp5"), {}, 15, Kind::Number, QStringLiteral("0"), false),
        reorder,
        warranty,
    };
    config.afterAdd = RegisterConfig::AfterAdd::SavedRecord;
    config.enterFromLast = RegisterConfig::EnterFromLast::ToFirst;
    config.missingCodeMessage = QStringLiteral("ข้อมูลไม่ครบ ....");
    config.cancelMessage = false;
    config.refreshReloads = false;
    config.addAsCopy = true;
    config.spreadFrom = QStringLiteral("pro_sprice");
    config.spreadTo = {QStringLiteral("pro_sp2"), QStringLiteral("pro_sp3"), QStringLiteral("pro_sp4"),
                       QStringLiteral("pro_sp5")};
    config.sideBoxCaption = QStringLiteral("คงเหลือ");
    config.sideBox = [](Connection& connection, const QString& code) {
        return QString::number(PartStockOnHand(connection, code));
    };
    config.searchByCodeAsTyped = true;
    config.unreadableNumberMessage = QStringLiteral("ข้อมูล %1 ต้องเป็นตัวเลข ... ไม่สามารถบันทึกข้อมูลได้ ");
    return config;
}

RegisterConfig MechanicRegister()
{
    RegisterConfig config;
    config.caption = QStringLiteral(" ทะเบียนช่าง");
    config.page = QStringLiteral("ช่าง");
    config.table = QStringLiteral("maker");
    config.keyColumn = QStringLiteral("mak_no");
    config.nameColumn = QStringLiteral("mak_name");
    RegisterField code = field(QStringLiteral("mak_no"), QStringLiteral("รหัสช่าง"), 5);
    code.note = QStringLiteral("( ไม่เกิน 5 หลัก )");
    config.fields = {
        code,
        // The column holds 50 characters; a longer name could not be stored.
        field(QStringLiteral("mak_name"), QStringLiteral("ชื่อช่าง"), 50),
        field(QStringLiteral("mak_add1"), QStringLiteral("ที่อยู่"), 80),
        field(QStringLiteral("mak_add2"), {}, 80),
        field(QStringLiteral("mak_add4"), QStringLiteral("จังหวัด"), 80),
        field(QStringLiteral("mak_zip"), QStringLiteral("รหัสไปรษณีย์"), 5),
        field(QStringLiteral("mak_tel"), QStringLiteral("โทร."), 25),
        field(QStringLiteral("salary"), QStringLiteral("เงินเดือน"), 15, Kind::Number, QStringLiteral("0")),
        field(QStringLiteral("mak_com"), QStringLiteral("อัตราคอมมิสชั่น %"), 5, Kind::Number,
              QStringLiteral("0")),
    };
    config.afterAdd = RegisterConfig::AfterAdd::SavedRecord;
    config.enterFromLast = RegisterConfig::EnterFromLast::ToFirst;
    return config;
}

} // namespace vt
