#pragma once

#include "report/output.h"

#include <QString>
#include <optional>

namespace vt {

class Connection;

// A credit or debit note on paper with what the law asks of it: "ใบลดหนี้" or "ใบเพิ่มหนี้" in
// large type, its number and date, the seller's and buyer's names, addresses, tax numbers and head
// office or branch, the tax invoice it corrects, the reason, and the value before and after with the
// difference and its VAT. nullopt when there is no note of that number.
std::optional<LaidOutDocument> LayOutSaleNote(Connection& connection, const QString& number);

// Previews or prints the note as the trading documents' setting says.
bool PrintSaleNote(Connection& connection, const QString& number);

} // namespace vt
