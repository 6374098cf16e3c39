#pragma once

#include "etax/etax_document.h"
#include "report/output.h"

#include <QString>
#include <optional>
#include <variant>

namespace vt {

class Connection;
struct CompanySettings;

// A tax document of the database as the standard's structure, with the printed document it
// stands for (the pages of its PDF).
struct ETaxSource
{
    ETaxDocument document;
    std::optional<LaidOutDocument> printed;
};

// The tax document of the number: a VAT sale (delivery order and tax invoice, T04), a VAT rental
// (receipt and tax invoice, T03), a late return's fine (T03), the credit note of a returned
// deposit (81), a VAT sale's credit or debit note (81, 80), a VAT repair job (T03), or a debtor bill
// of tax invoices as their receipt (T01, by its billing key). A Thai message when the number names none of them. Throws DbError.
std::variant<ETaxSource, QString> FindETaxSource(Connection& connection, const QString& number);

// The company as the seller of its documents: its name, tax number, branch and addresses.
ETaxParty SellerParty(Connection& connection, const CompanySettings& company);
// A customer as the buyer; the walk-in buyer (no customer row, no number) as "N/A".
ETaxParty BuyerParty(Connection& connection, const QString& customerCode, const QString& nameOnDocument);

namespace etax_source_texts {
inline const QString kNotFound = QStringLiteral("ไม่พบเอกสารภาษีเลขที่ %1 ... e-Tax ออกได้เฉพาะเอกสารที่มีภาษีมูลค่าเพิ่ม");
} // namespace etax_source_texts

} // namespace vt
