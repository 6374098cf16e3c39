#include "trading/trade_window_kind.h"

namespace vt {

TradeWindowKind TradeWindowKindFor(TradeKind kind)
{
    TradeWindowKind k;
    k.kind = kind;
    const bool sale = IsSale(kind);
    const bool vat = HasVat(kind);
    if (sale)
        k.titleWords =
            vat ? QStringLiteral("จำหน่ายโดยภาษีมูลค่าเพิ่ม..") : QStringLiteral("จำหน่ายโดยภาษีเหมาจ่าย..");
    else
        k.titleWords = vat ? QStringLiteral("นำเข้าโดยภาษีมูลค่าเพิ่ม..") : QStringLiteral("นำเข้าโดยภาษีเหมาจ่าย..");
    k.partyCodeLabel = sale ? QStringLiteral("รหัสลูกค้า") : QStringLiteral("รหัสผู้ขาย");
    k.partyNameLabel = sale ? QStringLiteral("ชื่อลูกค้า") : QStringLiteral("ชื่อผู้ขาย");
    k.staffLabel = sale ? QStringLiteral("พนักงานขาย") : QStringLiteral("พนักงาน");
    k.referenceLabel = sale ? QStringLiteral("อ้างถึงใบสั่งซื้อ") : QStringLiteral("อ้างถึง");
    k.documentDiscount = !vat;
    k.vatTotal = vat;
    k.quantityLabel = sale ? QStringLiteral("จำนวนขาย") : QStringLiteral("จำนวนซื้อ");
    k.priceLabel = sale ? QStringLiteral("ราคาขาย") : QStringLiteral("ราคาซื้อ");
    k.lineReferences = sale;
    k.defaultPriceColumn = sale ? QStringLiteral("pro_sprice") : QStringLiteral("pro_bprice");
    if (kind == TradeKind::SaleFlat)
        k.printButtons = {QStringLiteral("ใบส่งของ"), QStringLiteral("ใบเสร็จ"), QStringLiteral("------")};
    else if (kind == TradeKind::SaleVat)
        k.printButtons = {QStringLiteral("ใบส่งสินค้า/กำกับ"), QStringLiteral("ใบเสร็จ/กำกับ"),
                          QStringLiteral("เอกสารชุด")};
    return k;
}

QString TradeWindowTitle(const TradeWindowKind& kind, const QString& companyName, const QString& address1,
                         const QString& address2)
{
    QStringList parts{kind.titleWords};
    for (const QString& part : {companyName, address1, address2}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace vt
