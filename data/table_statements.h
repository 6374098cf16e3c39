#pragma once

#include "data/sql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace vt {

// Columns and the values written to them (or, in a where-clause, the values they must hold).
using ColumnValues = QList<std::pair<QString, QVariant>>;

// Statements that write one table, built from one column list. Every table and column name is
// checked against the schema before it enters the text, so a list written once per table can
// serve insert, update and delete alike. New values are bound as :p<column>, where-clause values
// as :po<column>; a null where-value matches a column that is null. Unknown names throw DbError.
Sql InsertStatement(Connection& connection, const QString& table, const ColumnValues& values);
// Updates the rows whose `where` columns hold the given values: the key, and for an optimistic
// update also the values read when editing began.
Sql UpdateStatement(Connection& connection, const QString& table, const ColumnValues& values,
                    const ColumnValues& where);
Sql DeleteStatement(Connection& connection, const QString& table, const ColumnValues& where);
// The row under the key, for ExecOptimistic to tell a changed row from a deleted one.
Sql SelectByKey(Connection& connection, const QString& table, const ColumnValues& key);

} // namespace vt
