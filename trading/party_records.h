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
// The same list read a page at a time (by name, then code), and how long it is.
Rows PartyPage(Connection& connection, const QString& table, qsizetype offset, qsizetype count);
qsizetype PartyCount(Connection& connection, const QString& table);
// The first party in that list whose code is the text, or whose name begins with it, letter case
// ignored; the record holds cust_no and cust_name.
std::optional<QSqlRecord> FindPartyInList(Connection& connection, const QString& table, bool byName,
                                          const QString& text);
// The place in that list of the party with this name and code.
qsizetype PartyPosition(Connection& connection, const QString& table, const QString& name,
                        const QString& code);
bool PartyCodeTaken(Connection& connection, const QString& table, const QString& code);

// Inserts a new party, or updates the one whose code was `originalCode`, with its tax identity, in
// one transaction. The discount column is always written 0. An update carries the party as it was
// read when editing began (`read`): a party another workstation changed meanwhile is left alone
// and DbErrorKind::ChangedByOtherUser thrown. Throws DbError.
void SaveParty(Connection& connection, const QString& table, const PartyFields& party,
               const std::optional<QString>& originalCode, const QSqlRecord& read = {});

} // namespace vt
