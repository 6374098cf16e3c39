#pragma once

#include "registers/party_columns.h"

#include <QSqlRecord>
#include <QString>
#include <optional>

namespace vt {

class Connection;
class Rows;

// Customers (sales) and suppliers (purchases) share one layout; `table` is "customer" or
// "supply" and comes from the program, never from the user.

// The party with this code; nullopt when there is none.
std::optional<QSqlRecord> FindParty(Connection& connection, const QString& table, const QString& code);
// The first party, by name, whose name begins with the text.
std::optional<QSqlRecord> FindPartyByNamePrefix(Connection& connection, const QString& table,
                                                const QString& prefix);
// Code and name of every party, by name, for pickers.
Rows PartyList(Connection& connection, const QString& table);
bool PartyCodeTaken(Connection& connection, const QString& table, const QString& code);

// Inserts a new party, or updates the one whose code was `originalCode`, with its tax identity, in
// one transaction. The discount column is always written 0. Throws DbError.
void SaveParty(Connection& connection, const QString& table, const PartyFields& party,
               const std::optional<QString>& originalCode);

} // namespace vt
