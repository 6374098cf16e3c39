#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace vt {

// One tax document as the electronic tax invoice standard carries it, filled by each document kind
// from its own tables; the XML writer and the checks read nothing else.
enum class ETaxKind
{
    TaxInvoice,       // 388, T02, T03, T04
    Receipt,          // T01
    DebitCreditNote,  // 80, 81
    CancellationNote, // T07
};

namespace etax_codes {
inline const QString kTaxInvoice = QStringLiteral("388");
inline const QString kInvoiceTaxInvoice = QStringLiteral("T02");
inline const QString kReceiptTaxInvoice = QStringLiteral("T03");
inline const QString kDeliveryTaxInvoice = QStringLiteral("T04");
inline const QString kReceipt = QStringLiteral("T01");
inline const QString kDebitNote = QStringLiteral("80");
inline const QString kCreditNote = QStringLiteral("81");
inline const QString kCancellation = QStringLiteral("T07");
} // namespace etax_codes

// The kind of the type code; nullopt for a code the standard does not name.
std::optional<ETaxKind> ETaxKindOfTypeCode(const QString& typeCode);
// The Thai document name the standard pairs with each type code.
QString ETaxDocumentName(const QString& typeCode);

// Province, district and sub-district are the codes of the standard's lists (2, 4 and 6 digits).
struct ETaxAddress
{
    QString postcode;
    QString buildingName;
    QString lineOne; // the address as printed, for a party without the structured fields
    QString lineTwo;
    QString street;
    QString districtCode;    // CityName
    QString subDistrictCode; // CitySubDivisionName
    QString provinceCode;    // CountrySubDivisionID
    QString buildingNumber;
    QString country = QStringLiteral("TH");

    bool isEmpty() const
    {
        return postcode.isEmpty() && lineOne.isEmpty() && buildingNumber.isEmpty() && districtCode.isEmpty();
    }
};

enum class ETaxIdScheme
{
    TaxId,      // TXID: 13-digit tax number followed by the 5-digit branch
    NationalId, // NIDN: a person's 13-digit identification number
    None,       // OTHR "N/A": a walk-in buyer without a number
};

struct ETaxParty
{
    QString name;
    ETaxIdScheme scheme = ETaxIdScheme::TaxId;
    QString id;                             // 13 digits; empty for None
    QString branch = QStringLiteral("00000"); // TXID only
    ETaxAddress address;
    QString email;

    // The identifier as written: TXID 18 characters, NIDN 13, OTHR "N/A".
    QString schemeId() const;
    QString writtenId() const;
};

struct ETaxLine
{
    QString productId;
    QString name;
    double quantity = 1;
    QString unitCode = QStringLiteral("EA");
    double unitPrice = 0; // before VAT
    double allowance = 0; // the line's discount
    double net = 0;       // quantity × price − allowance
    double vat = 0;
};

struct ETaxReference
{
    QString number;
    QDate date;
    QString typeCode = etax_codes::kTaxInvoice;
};

struct ETaxDocument
{
    QString typeCode;
    QString number;
    QDateTime issued;
    QDateTime created;
    QString purposeCode; // DBNG01 …, CDNG01 …, TIVC01 …; required for notes
    QString purpose;     // the reason in words
    QString note;
    ETaxParty seller;
    std::optional<ETaxParty> buyer; // none on a cancellation
    QList<ETaxLine> lines;
    double vatRate = 7;
    double lineTotal = 0;       // sum of the lines' net amounts
    double allowanceTotal = 0;  // the document's discount below the lines
    double taxBasis = 0;        // value the VAT is charged on
    double vat = 0;
    double grandTotal = 0;
    // Credit and debit notes: the original document's value and the difference the note makes.
    double originalAmount = 0;
    double differenceAmount = 0;
    std::optional<ETaxReference> reference;

    std::optional<ETaxKind> kind() const { return ETaxKindOfTypeCode(typeCode); }
};

} // namespace vt
