#include "etax/etax_document.h"

namespace vt {

std::optional<ETaxKind> ETaxKindOfTypeCode(const QString& typeCode)
{
    using namespace etax_codes;
    if (typeCode == kTaxInvoice || typeCode == kInvoiceTaxInvoice || typeCode == kReceiptTaxInvoice
        || typeCode == kDeliveryTaxInvoice)
        return ETaxKind::TaxInvoice;
    if (typeCode == kReceipt)
        return ETaxKind::Receipt;
    if (typeCode == kDebitNote || typeCode == kCreditNote)
        return ETaxKind::DebitCreditNote;
    if (typeCode == kCancellation)
        return ETaxKind::CancellationNote;
    return std::nullopt;
}

QString ETaxDocumentName(const QString& typeCode)
{
    using namespace etax_codes;
    if (typeCode == kTaxInvoice)
        return QStringLiteral("ใบกำกับภาษี");
    if (typeCode == kInvoiceTaxInvoice)
        return QStringLiteral("ใบแจ้งหนี้/ใบกำกับภาษี");
    if (typeCode == kReceiptTaxInvoice)
        return QStringLiteral("ใบเสร็จรับเงิน/ใบกำกับภาษี");
    if (typeCode == kDeliveryTaxInvoice)
        return QStringLiteral("ใบส่งของ/ใบกำกับภาษี");
    if (typeCode == kReceipt)
        return QStringLiteral("ใบเสร็จรับเงิน");
    if (typeCode == kDebitNote)
        return QStringLiteral("ใบเพิ่มหนี้");
    if (typeCode == kCreditNote)
        return QStringLiteral("ใบลดหนี้");
    if (typeCode == kCancellation)
        return QStringLiteral("ใบแจ้งยกเลิก");
    return {};
}

QString ETaxParty::schemeId() const
{
    switch (scheme) {
    case ETaxIdScheme::TaxId:
        return QStringLiteral("TXID");
    case ETaxIdScheme::NationalId:
        return QStringLiteral("NIDN");
    case ETaxIdScheme::None:
        break;
    }
    return QStringLiteral("OTHR");
}

QString ETaxParty::writtenId() const
{
    switch (scheme) {
    case ETaxIdScheme::TaxId:
        return id + branch;
    case ETaxIdScheme::NationalId:
        return id;
    case ETaxIdScheme::None:
        break;
    }
    return QStringLiteral("N/A");
}

} // namespace vt
