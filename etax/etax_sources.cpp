#include "etax/etax_sources.h"

#include "billing/bill_documents.h"
#include "billing/sale_note_print.h"
#include "billing/sales_document.h"
#include "billing/sales_printing.h"
#include "data/clock.h"
#include "data/company_settings.h"
#include "data/sql.h"
#include "data/structured_address.h"
#include "data/tax_document.h"
#include "registers/party_tax.h"
#include "rental/rent_documents.h"
#include "rental/rent_printing.h"
#include "rental/rent_records.h"
#include "service/repair_amounts.h"
#include "service/repair_jobs.h"
#include "service/repair_sheet.h"
#include "trading/sale_cancellation.h"
#include "trading/sale_notes.h"

namespace vt {
namespace {

const QChar kVatSeries = QLatin1Char('2');

bool IsVatSeries(const QString& number)
{
    return number.size() == 11 && number.at(4) == kVatSeries;
}

QString Joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    }
    return kept.join(QLatin1Char(' '));
}

ETaxAddress AddressFrom(const StructuredAddress& structured, const QString& printed, const QString& postcode)
{
    ETaxAddress address;
    address.buildingNumber = structured.houseNumber;
    address.buildingName = structured.building;
    address.street = structured.street;
    address.subDistrictCode = structured.subDistrictCode;
    address.districtCode = structured.districtCode;
    address.provinceCode = structured.provinceCode;
    address.postcode = structured.postcode.isEmpty() ? postcode.trimmed() : structured.postcode;
    // The printed lines go with it: a buyer without the structured parts is found by them.
    address.lineOne = printed.left(256);
    return address;
}

QDateTime IssuedOn(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

// A line's figures before VAT, from an amount that includes VAT when the prices do.
double BeforeVat(double amount, double rate, bool pricesIncludeVat)
{
    return pricesIncludeVat ? amount / (1 + rate / 100) : amount;
}

void SetTotals(ETaxDocument& d, double beforeVat, double vat, double grandTotal)
{
    d.lineTotal = beforeVat;
    d.taxBasis = beforeVat;
    d.vat = vat;
    d.grandTotal = grandTotal;
}

ETaxLine OneLine(const QString& name, double beforeVat, double vat)
{
    ETaxLine line;
    line.name = name;
    line.unitPrice = beforeVat;
    line.net = beforeVat;
    line.vat = vat;
    return line;
}

std::optional<ETaxSource> SaleSource(Connection& connection, const QString& number)
{
    const SalesDocument sale = LoadSalesDocument(connection, number);
    if (sale.header.isEmpty() || !IsVatSeries(number))
        return std::nullopt;
    const SalesAmounts amounts = SalesAmountsFor(sale, 2);
    const bool include = sale.company.vatType == VatType::PricesIncludeVat;
    ETaxSource source;
    ETaxDocument& d = source.document;
    d.typeCode = etax_codes::kDeliveryTaxInvoice;
    d.number = number;
    d.issued = IssuedOn(TaxDocumentDate(sale.header.value(QStringLiteral("inv_date")).toString()));
    d.seller = SellerParty(connection, sale.company);
    d.buyer = BuyerParty(connection, sale.header.value(QStringLiteral("cust_no")).toString(),
                         sale.header.value(QStringLiteral("cust_name")).toString());
    for (const QSqlRecord& row : sale.lines) {
        const double quantity = row.value(QStringLiteral("pro_qty")).toDouble();
        const double price = row.value(QStringLiteral("unit_price")).toDouble();
        const double rate = row.value(QStringLiteral("tax_rate")).toDouble();
        const double gross = quantity * price;
        const double discount = row.value(QStringLiteral("discount")).toDouble() > 0
                                    ? gross * row.value(QStringLiteral("discount")).toDouble() / 100
                                    : 0;
        ETaxLine line;
        line.productId = row.value(QStringLiteral("pro_no")).toString().trimmed();
        line.name = Joined({row.value(QStringLiteral("pro_name")).toString(), row.value(QStringLiteral("attrib")).toString()});
        line.quantity = quantity;
        line.unitPrice = BeforeVat(price, rate, include);
        line.allowance = BeforeVat(discount, rate, include);
        line.net = BeforeVat(gross - discount, rate, include);
        line.vat = rate > 0 ? (include ? gross - discount - line.net : line.net * rate / 100) : 0;
        d.lines.append(line);
    }
    SetTotals(d, amounts.sum, amounts.vat, amounts.grandTotal);
    // A cancelled tax invoice is told to the Revenue Department as cancelled (T07), naming itself,
    // with the reason; its printed form is the stamped one.
    if (const auto cancelled = ReadCancellation(connection, QStringLiteral("invoice"), number)) {
        d.typeCode = etax_codes::kCancellation;
        d.reference = ETaxReference{number, d.issued.date(), etax_codes::kDeliveryTaxInvoice};
        d.issued = IssuedOn(TaxDocumentDate(cancelled->date));
        d.purpose = cancelled->reason;
    }
    source.printed = LayOutSaleForPdf(connection, number, 1);
    return source;
}

std::optional<ETaxSource> RentalSource(Connection& connection, const QString& number)
{
    if (!IsVatSeries(number))
        return std::nullopt;
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from v_rent where v_bill =:n or f_bill =:n or r_bill =:n "))
                          .bind(QStringLiteral("n"), number)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    const RentRow row = RentRowFrom(rows, 0);
    CompanySettings asVat = ReadCompanySettings(connection);
    asVat.taxSystem = TaxSystem::ValueAdded;
    ETaxSource source;
    ETaxDocument& d = source.document;
    d.number = number;
    d.seller = SellerParty(connection, asVat);
    d.buyer = BuyerParty(connection, QString(), row.renterName);
    if (number == row.rentalNumber) {
        const RentFigures figures = row.figures(QStringLiteral("1"), OptionCode(asVat.vatType));
        d.typeCode = etax_codes::kReceiptTaxInvoice;
        d.issued = IssuedOn(row.documentDate);
        d.lines.append(OneLine(QStringLiteral("ค่าเช่า %1 %2").arg(row.vehicleCode, row.vehicleName).trimmed(),
                               figures.total, figures.tax));
        SetTotals(d, figures.total, figures.tax, figures.total + figures.tax);
    } else if (number == row.fineNumber) {
        const RentFigures fine = FineFigures(row.fineAmount, asVat);
        d.typeCode = etax_codes::kReceiptTaxInvoice;
        d.issued = IssuedOn(row.returned.date());
        d.lines.append(OneLine(QStringLiteral("ค่าปรับส่งคืนล่าช้า %1").arg(row.vehicleCode).trimmed(), fine.total, fine.tax));
        SetTotals(d, fine.total, fine.tax, fine.total + fine.tax);
    } else {
        if (row.deposit == 0)
            return std::nullopt;
        const CreditNoteFigures credit = CreditNoteFiguresFor(row, asVat);
        d.typeCode = etax_codes::kCreditNote;
        d.issued = IssuedOn(row.returned.date());
        d.purposeCode = QStringLiteral("CDNG99");
        d.purpose = QStringLiteral("คืนเงินมัดจำเมื่อรับรถคืน");
        d.reference = ETaxReference{row.rentalNumber, row.documentDate, etax_codes::kReceiptTaxInvoice};
        d.lines.append(OneLine(QStringLiteral("คืนเงินมัดจำ %1").arg(row.vehicleCode).trimmed(), credit.difference, credit.vat));
        d.originalAmount = credit.original;
        d.lineTotal = credit.correct;
        d.differenceAmount = credit.difference;
        d.taxBasis = credit.difference;
        d.vat = credit.vat;
        d.grandTotal = credit.total;
    }
    source.printed = LayOutRentForPdf(connection, number);
    return source;
}

// The standard's purpose of a goods note for each reason the notes window offers, in its order;
// the last, "อื่น ๆ", is "another reason" (…99) with the clerk's words.
QString NotePurposeCode(NoteKind kind, int reason)
{
    static const QStringList credit{QStringLiteral("CDNG05"), QStringLiteral("CDNG02"), QStringLiteral("CDNG04"),
                                    QStringLiteral("CDNG01")};
    static const QStringList debit{QStringLiteral("DBNG01"), QStringLiteral("DBNG02")};
    const QStringList& codes = kind == NoteKind::Credit ? credit : debit;
    return reason >= 0 && reason < codes.size()
               ? codes.at(reason)
               : (kind == NoteKind::Credit ? QStringLiteral("CDNG99") : QStringLiteral("DBNG99"));
}

// A VAT sale's credit or debit note (81, 80): the invoice it corrects, the value before and after,
// and the difference with its VAT, as printed.
std::optional<ETaxSource> SaleNoteSource(Connection& connection, const QString& number)
{
    const QSqlRecord note = ReadSaleNote(connection, number);
    if (note.isEmpty() || note.value(QStringLiteral("tax_rate")).toDouble() <= 0)
        return std::nullopt;
    const NoteKind kind = note.value(QStringLiteral("note_kind")).toString() == NoteKindCode(NoteKind::Credit)
                              ? NoteKind::Credit
                              : NoteKind::Debit;
    const double difference = note.value(QStringLiteral("diff_value")).toDouble();
    const double vat = note.value(QStringLiteral("diff_tax")).toDouble();
    ETaxSource source;
    ETaxDocument& d = source.document;
    d.typeCode = kind == NoteKind::Credit ? etax_codes::kCreditNote : etax_codes::kDebitNote;
    d.number = number;
    d.issued = IssuedOn(TaxDocumentDate(note.value(QStringLiteral("note_date")).toString()));
    d.purposeCode = NotePurposeCode(kind, note.value(QStringLiteral("reason_code")).toString().toInt());
    d.purpose = note.value(QStringLiteral("reason")).toString().trimmed();
    d.seller = SellerParty(connection, ReadCompanySettings(connection));
    d.buyer = BuyerParty(connection, note.value(QStringLiteral("cust_no")).toString(),
                         note.value(QStringLiteral("cust_name")).toString());
    const QString invoice = note.value(QStringLiteral("inv_no")).toString().trimmed();
    d.reference = ETaxReference{invoice, TaxDocumentDate(note.value(QStringLiteral("inv_date")).toString()),
                                etax_codes::kDeliveryTaxInvoice};
    d.lines.append(OneLine(NoteTitle(kind) + QLatin1Char(' ') + invoice, difference, vat));
    d.vatRate = note.value(QStringLiteral("tax_rate")).toDouble();
    d.originalAmount = note.value(QStringLiteral("orig_value")).toDouble();
    d.lineTotal = note.value(QStringLiteral("correct_value")).toDouble();
    d.differenceAmount = difference;
    d.taxBasis = difference;
    d.vat = vat;
    d.grandTotal = note.value(QStringLiteral("diff_total")).toDouble();
    source.printed = LayOutSaleNote(connection, number);
    return source;
}

std::optional<ETaxSource> RepairSource(Connection& connection, const QString& number)
{
    if (!IsVatSeries(number))
        return std::nullopt;
    const QSqlRecord job = ReadRepairJob(connection, number);
    if (job.isEmpty())
        return std::nullopt;
    const CompanySettings company = ReadCompanySettings(connection);
    const QString typeVat = OptionCode(company.vatType);
    const bool include = RepairTaxModeOfJob(number, typeVat) == RepairTaxMode::VatIncluded;
    const RepairJobAmounts amounts = StoredRepairJobAmounts(connection, number, typeVat);
    ETaxSource source;
    ETaxDocument& d = source.document;
    d.typeCode = etax_codes::kReceiptTaxInvoice;
    d.number = number;
    d.issued = IssuedOn(TaxDocumentDate(job.value(QStringLiteral("serv_date")).toString()));
    d.seller = SellerParty(connection, company);
    d.buyer = BuyerParty(connection, job.value(QStringLiteral("cust_no")).toString(),
                         job.value(QStringLiteral("cust_name")).toString());
    const Rows lines = ReadRepairLines(connection, number);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double rate = lines.value(i, QStringLiteral("tax_rate")).toDouble();
        const double sum = lines.value(i, QStringLiteral("sum")).toDouble();
        const double quantity = lines.value(i, QStringLiteral("qty")).toDouble();
        ETaxLine line;
        line.productId = lines.text(i, QStringLiteral("spr_no")).trimmed();
        line.name = lines.text(i, QStringLiteral("descrip")).trimmed();
        line.quantity = quantity;
        line.unitPrice = BeforeVat(lines.value(i, QStringLiteral("p_peru")).toDouble(), rate, include);
        line.net = BeforeVat(sum, rate, include);
        line.allowance = std::max(0.0, line.unitPrice * quantity - line.net);
        line.vat = rate > 0 ? (include ? sum - line.net : line.net * rate / 100) : 0;
        d.lines.append(line);
    }
    SetTotals(d, amounts.sum, amounts.vat, amounts.total);
    source.printed = LayOutRepairSheetForPdf(connection, number);
    return source;
}

std::optional<ETaxSource> BillSource(Connection& connection, const QString& key)
{
    const BillDocument bill = LoadBillDocument(connection, key);
    if (bill.documents.isEmpty() || !bill.taxInvoices)
        return std::nullopt;
    ETaxSource source;
    ETaxDocument& d = source.document;
    d.typeCode = etax_codes::kReceipt;
    d.number = key;
    d.issued = IssuedOn(bill.settled ? TaxDocumentDate(bill.settledDate) : Clock::today());
    d.seller = SellerParty(connection, bill.company);
    d.buyer = BuyerParty(connection, bill.documents.text(0, QStringLiteral("cust_no")),
                         bill.documents.text(0, QStringLiteral("cust_name")));
    double beforeVat = 0;
    double vat = 0;
    double grand = 0;
    for (qsizetype i = 0; i < bill.documents.size(); ++i) {
        const double total = bill.documents.value(i, QStringLiteral("total")).toDouble();
        const double tax = bill.documents.value(i, QStringLiteral("tax")).toDouble();
        ETaxLine line = OneLine(QStringLiteral("ชำระตามใบกำกับภาษีเลขที่ %1 ลงวันที่ %2")
                                    .arg(bill.documents.text(i, QStringLiteral("inv_no")),
                                         bill.documents.text(i, QStringLiteral("inv_date"))),
                                total, tax);
        line.productId = bill.documents.text(i, QStringLiteral("inv_no"));
        d.lines.append(line);
        beforeVat += total;
        vat += tax;
        grand += bill.documents.value(i, QStringLiteral("sum_total")).toDouble();
    }
    SetTotals(d, beforeVat, vat, grand);
    source.printed = LayOutBillForPdf(connection, key, BillCopy::Receipt);
    return source;
}

} // namespace

ETaxParty SellerParty(Connection& connection, const CompanySettings& company)
{
    ETaxParty seller;
    seller.name = company.name.trimmed();
    seller.id = company.taxId.trimmed();
    seller.branch = company.branch;
    seller.email = company.email.trimmed();
    seller.address = AddressFrom(ReadStructuredAddress(connection, AddressOwner::Company, company.rowKey),
                                 Joined({company.address1, company.address2, company.address3, company.province}),
                                 company.postcode);
    return seller;
}

ETaxParty BuyerParty(Connection& connection, const QString& customerCode, const QString& nameOnDocument)
{
    ETaxParty buyer;
    buyer.name = nameOnDocument.trimmed();
    buyer.scheme = ETaxIdScheme::None;
    if (customerCode.trimmed().isEmpty())
        return buyer;
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from customer where cust_no =:cust_no "))
                          .bind(QStringLiteral("cust_no"), customerCode)
                          .open();
    if (rows.isEmpty())
        return buyer;
    if (buyer.name.isEmpty())
        buyer.name = rows.text(0, QStringLiteral("cust_name")).trimmed();
    const TaxIdentity identity = PartyTaxIdentity(connection, QStringLiteral("customer"), customerCode);
    if (identity.hasTaxId()) {
        buyer.id = identity.taxId;
        buyer.branch = identity.branch.isEmpty() ? kHeadOfficeBranch : identity.branch;
        // A juristic person's number begins with 0; any other is a person's own 13-digit number,
        // which names no branch unless the person registered one.
        buyer.scheme = identity.taxId.startsWith(QLatin1Char('0')) || !identity.isHeadOffice() ? ETaxIdScheme::TaxId
                                                                                              : ETaxIdScheme::NationalId;
    }
    buyer.address = AddressFrom(ReadStructuredAddress(connection, AddressOwner::Customer, customerCode),
                                Joined({rows.text(0, QStringLiteral("cust_add1")), rows.text(0, QStringLiteral("cust_add2")),
                                        rows.text(0, QStringLiteral("cust_add3")), rows.text(0, QStringLiteral("cust_add4"))}),
                                rows.text(0, QStringLiteral("cust_zip")));
    return buyer;
}

std::variant<ETaxSource, QString> FindETaxSource(Connection& connection, const QString& number)
{
    const QString n = number.trimmed();
    for (auto find : {SaleSource, SaleNoteSource, RentalSource, RepairSource, BillSource}) {
        if (std::optional<ETaxSource> source = find(connection, n)) {
            source->document.created = Clock::now();
            return *std::move(source);
        }
    }
    return etax_source_texts::kNotFound.arg(n);
}

} // namespace vt
