#pragma once

#include "data/tax_identity.h"

#include <QString>
#include <optional>

namespace vt {

class Connection;

// Customers and suppliers keep their tax number and head office or branch in a table of their own
// beside the fixed party table ("customer_tax" beside "customer", "supply_tax" beside "supply"),
// one row per party code; a party without a row is a private person at no branch.

// The table beside `partyTable`, or empty for a party table that keeps none (drivers, caretakers).
QString PartyTaxTable(const QString& partyTable);

// The party's tax number and head office or branch, for its documents and the tax reports; the
// empty identity when it has none. `partyTable` is "customer" or "supply". Throws DbError.
TaxIdentity PartyTaxIdentity(Connection& connection, const QString& partyTable, const QString& code);

// Keeps the identity under `code`, replacing what was kept under it and under `originalCode` (the
// code before an edit changed it). Run it inside the transaction that writes the party row, so
// both are written or neither. Throws DbError.
void WritePartyTaxIdentity(Connection& connection, const QString& partyTable, const QString& code,
                           const std::optional<QString>& originalCode, const TaxIdentity& identity);

// Removes what is kept under the code, inside the transaction that deletes the party. Throws DbError.
void DeletePartyTaxIdentity(Connection& connection, const QString& partyTable, const QString& code);

} // namespace vt
