#include "etax/etax_xml.h"

#include "etax/libxml_cast.h"

#include <libxml/tree.h>
#include <memory>

namespace vt {
namespace {

using xml::X;

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

QString Amount(double value)
{
    // Two places, as printed; never "-0.00".
    QString text = QString::number(value, 'f', 2);
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

QString Quantity(double value)
{
    return QString::number(value, 'f', 0 == value - static_cast<long long>(value) ? 0 : 2);
}

QString DateTime(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

class Writer
{
public:
    Writer(xmlNs* ram) : ram_(ram) {}

    xmlNode* add(xmlNode* parent, const char* name, const QString& text = {}) const
    {
        const QByteArray value = text.toUtf8();
        return xmlNewTextChild(parent, ram_, X(name), text.isNull() ? nullptr : X(value));
    }
    xmlNode* addIf(xmlNode* parent, const char* name, const QString& text) const
    {
        return text.isEmpty() ? nullptr : add(parent, name, text);
    }
    static void attribute(xmlNode* node, const char* name, const QString& value)
    {
        xmlNewProp(node, X(name), X(value.toUtf8()));
    }

    void party(xmlNode* parent, const char* name, const ETaxParty& party) const
    {
        xmlNode* node = add(parent, name);
        addIf(node, "Name", party.name);
        xmlNode* registration = add(node, "SpecifiedTaxRegistration");
        attribute(add(registration, "ID", party.writtenId()), "schemeID", party.schemeId());
        if (!party.email.isEmpty()) {
            xmlNode* contact = add(node, "DefinedTradeContact");
            add(add(contact, "EmailURIUniversalCommunication"), "URIID", party.email);
        }
        if (!party.address.isEmpty())
            address(node, party.address);
    }

    void address(xmlNode* parent, const ETaxAddress& address) const
    {
        xmlNode* node = add(parent, "PostalTradeAddress");
        addIf(node, "PostcodeCode", address.postcode);
        addIf(node, "BuildingName", address.buildingName);
        addIf(node, "LineOne", address.lineOne);
        addIf(node, "LineTwo", address.lineTwo);
        addIf(node, "StreetName", address.street);
        addIf(node, "CityName", address.districtCode);
        addIf(node, "CitySubDivisionName", address.subDistrictCode);
        attribute(add(node, "CountryID", address.country), "schemeID", QStringLiteral("3166-1 alpha-2"));
        addIf(node, "CountrySubDivisionID", address.provinceCode);
        addIf(node, "BuildingNumber", address.buildingNumber);
    }

    void tax(xmlNode* parent, double rate, double basis, double amount) const
    {
        xmlNode* node = add(parent, "ApplicableTradeTax");
        add(node, "TypeCode", QStringLiteral("VAT"));
        add(node, "CalculatedRate", QString::number(rate));
        add(node, "BasisAmount", Amount(basis));
        add(node, "CalculatedAmount", Amount(amount));
    }

    void allowance(xmlNode* parent, double amount) const
    {
        xmlNode* node = add(parent, "SpecifiedTradeAllowanceCharge");
        add(node, "ChargeIndicator", QStringLiteral("false"));
        add(node, "ActualAmount", Amount(amount));
    }

private:
    xmlNs* ram_;
};

} // namespace

QString ETaxKindStem(ETaxKind kind)
{
    switch (kind) {
    case ETaxKind::TaxInvoice:
        return QStringLiteral("TaxInvoice");
    case ETaxKind::Receipt:
        return QStringLiteral("Receipt");
    case ETaxKind::DebitCreditNote:
        return QStringLiteral("DebitCreditNote");
    case ETaxKind::CancellationNote:
        break;
    }
    return QStringLiteral("CancellationNote");
}

QByteArray WriteETaxXml(const ETaxDocument& document)
{
    const std::optional<ETaxKind> kind = document.kind();
    if (!kind)
        return {};
    const QString stem = ETaxKindStem(*kind);
    const QByteArray rootName = (stem + QStringLiteral("_CrossIndustryInvoice")).toUtf8();
    const QByteArray rsmUri = (QStringLiteral("urn:etda:uncefact:data:standard:") + stem
                               + QStringLiteral("_CrossIndustryInvoice:2"))
                                  .toUtf8();
    const QByteArray ramUri = (QStringLiteral("urn:etda:uncefact:data:standard:") + stem
                               + QStringLiteral("_ReusableAggregateBusinessInformationEntity:2"))
                                  .toUtf8();

    std::unique_ptr<xmlDoc, DocFree> doc(xmlNewDoc(X("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X(rootName), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    xmlNs* rsm = xmlNewNs(root, X(rsmUri), X("rsm"));
    xmlNs* ram = xmlNewNs(root, X(ramUri), X("ram"));
    xmlSetNs(root, rsm);
    const Writer w(ram);
    const bool isNote = *kind == ETaxKind::DebitCreditNote;
    const bool isCancellation = *kind == ETaxKind::CancellationNote;

    xmlNode* context = xmlNewChild(root, rsm, X("ExchangedDocumentContext"), nullptr);
    xmlNode* guideline = w.add(w.add(context, "GuidelineSpecifiedDocumentContextParameter"), "ID",
                               QStringLiteral("ER3-2560"));
    Writer::attribute(guideline, "schemeAgencyID", QStringLiteral("ETDA"));
    Writer::attribute(guideline, "schemeVersionID", QStringLiteral("v2.0"));

    xmlNode* exchanged = xmlNewChild(root, rsm, X("ExchangedDocument"), nullptr);
    w.add(exchanged, "ID", document.number);
    w.add(exchanged, "Name", ETaxDocumentName(document.typeCode));
    w.add(exchanged, "TypeCode", document.typeCode);
    w.add(exchanged, "IssueDateTime", DateTime(document.issued));
    w.addIf(exchanged, "Purpose", document.purpose);
    if (!isCancellation)
        w.addIf(exchanged, "PurposeCode", document.purposeCode);
    w.add(exchanged, "CreationDateTime", DateTime(document.created.isValid() ? document.created : document.issued));
    if (!document.note.isEmpty())
        w.add(w.add(exchanged, "IncludedNote"), "Subject", document.note);

    xmlNode* transaction = xmlNewChild(root, rsm, X("SupplyChainTradeTransaction"), nullptr);
    xmlNode* agreement = w.add(transaction, "ApplicableHeaderTradeAgreement");
    w.party(agreement, "SellerTradeParty", document.seller);
    if (document.buyer && !isCancellation)
        w.party(agreement, "BuyerTradeParty", *document.buyer);
    if (document.reference) {
        xmlNode* reference = w.add(agreement, "AdditionalReferencedDocument");
        w.add(reference, "IssuerAssignedID", document.reference->number);
        w.add(reference, "IssueDateTime", DateTime(document.reference->date.startOfDay()));
        w.add(reference, "ReferenceTypeCode", document.reference->typeCode);
    }
    if (isCancellation) {
        w.add(transaction, "ApplicableHeaderTradeSettlement");
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
        QByteArray out(reinterpret_cast<const char*>(text), size);
        xmlFree(text);
        return out;
    }

    w.add(transaction, "ApplicableHeaderTradeDelivery");
    xmlNode* settlement = w.add(transaction, "ApplicableHeaderTradeSettlement");
    Writer::attribute(w.add(settlement, "InvoiceCurrencyCode", QStringLiteral("THB")), "listID",
                      QStringLiteral("ISO 4217 3A"));
    w.tax(settlement, document.vatRate, document.taxBasis, document.vat);
    if (document.allowanceTotal != 0)
        w.allowance(settlement, document.allowanceTotal);
    xmlNode* summation = w.add(settlement, "SpecifiedTradeSettlementHeaderMonetarySummation");
    if (isNote)
        w.add(summation, "OriginalInformationAmount", Amount(document.originalAmount));
    w.add(summation, "LineTotalAmount", Amount(document.lineTotal));
    if (isNote)
        w.add(summation, "DifferenceInformationAmount", Amount(document.differenceAmount));
    else
        w.add(summation, "AllowanceTotalAmount", Amount(document.allowanceTotal));
    w.add(summation, "TaxBasisTotalAmount", Amount(document.taxBasis));
    w.add(summation, "TaxTotalAmount", Amount(document.vat));
    w.add(summation, "GrandTotalAmount", Amount(document.grandTotal));

    int lineNumber = 0;
    for (const ETaxLine& line : document.lines) {
        xmlNode* item = w.add(transaction, "IncludedSupplyChainTradeLineItem");
        w.add(w.add(item, "AssociatedDocumentLineDocument"), "LineID", QString::number(++lineNumber));
        xmlNode* product = w.add(item, "SpecifiedTradeProduct");
        w.addIf(product, "ID", line.productId);
        w.add(product, "Name", line.name);
        w.add(w.add(w.add(item, "SpecifiedLineTradeAgreement"), "GrossPriceProductTradePrice"), "ChargeAmount",
              Amount(line.unitPrice));
        Writer::attribute(w.add(w.add(item, "SpecifiedLineTradeDelivery"), "BilledQuantity", Quantity(line.quantity)),
                          "unitCode", line.unitCode);
        xmlNode* lineSettlement = w.add(item, "SpecifiedLineTradeSettlement");
        if (!isNote) {
            w.tax(lineSettlement, document.vatRate, line.net, line.vat);
            if (line.allowance != 0)
                w.allowance(lineSettlement, line.allowance);
        }
        xmlNode* lineSum = w.add(lineSettlement, "SpecifiedTradeSettlementLineMonetarySummation");
        if (!isNote)
            w.add(lineSum, "TaxTotalAmount", Amount(line.vat));
        w.add(lineSum, "NetLineTotalAmount", Amount(line.net));
        w.add(lineSum, "NetIncludingTaxesLineTotalAmount", Amount(line.net + line.vat));
    }

    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
    QByteArray out(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return out;
}

} // namespace vt
