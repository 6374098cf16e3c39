#pragma once

#include "etax/etax_document.h"

namespace vt::test {

// A document of the type code that satisfies the schema and every rule: a head-office seller with a
// structured address and a registered buyer with a branch.
inline ETaxDocument ValidETaxDocument(const QString& typeCode)
{
    ETaxDocument d;
    d.typeCode = typeCode;
    d.number = QStringLiteral("IVTS2000001");
    d.issued = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    d.seller.name = QStringLiteral("บริษัท ทดสอบ จำกัด");
    d.seller.id = QStringLiteral("0105556012345");
    d.seller.address.postcode = QStringLiteral("10120");
    d.seller.address.buildingNumber = QStringLiteral("11/5");
    d.seller.address.street = QStringLiteral("สาทร");
    d.seller.address.provinceCode = QStringLiteral("10");
    d.seller.address.districtCode = QStringLiteral("1028");
    d.seller.address.subDistrictCode = QStringLiteral("102803");
    ETaxParty buyer;
    buyer.name = QStringLiteral("ห้างหุ้นส่วน ผู้ซื้อ");
    buyer.id = QStringLiteral("0103541234567");
    buyer.branch = QStringLiteral("00002");
    buyer.address.lineOne = QStringLiteral("99 ถนนพหลโยธิน");
    buyer.address.postcode = QStringLiteral("10400");
    d.buyer = buyer;
    if (typeCode == etax_codes::kCancellation) {
        d.purpose = QStringLiteral("ออกเอกสารผิด");
        d.reference = ETaxReference{QStringLiteral("IVTS2000000"), QDate(2024, 3, 1), etax_codes::kTaxInvoice};
        return d;
    }
    d.lines = {{QStringLiteral("A1"), QStringLiteral("รถยนต์ โตโยต้า"), 1, QStringLiteral("EA"), 300000, 1000, 299000, 20930},
               {QString(), QStringLiteral("ค่าโอน"), 2, QStringLiteral("EA"), 500.25, 0, 1000.5, 70.04}};
    d.lineTotal = 300000.5;
    d.allowanceTotal = 500;
    d.taxBasis = 299500.5;
    d.vat = 20965.04;
    d.grandTotal = 320465.54;
    if (typeCode == etax_codes::kDebitNote || typeCode == etax_codes::kCreditNote) {
        const bool credit = typeCode == etax_codes::kCreditNote;
        d.purposeCode = credit ? QStringLiteral("CDNG99") : QStringLiteral("DBNG99");
        d.purpose = QStringLiteral("อื่น ๆ: แก้ราคา");
        d.reference = ETaxReference{QStringLiteral("IVTS2000000"), QDate(2024, 3, 1), etax_codes::kTaxInvoice};
        d.originalAmount = 400000;
        d.differenceAmount = 299500.5;
    }
    return d;
}

} // namespace vt::test
