#pragma once

#include "data/table_statements.h"

#include <QSqlRecord>

namespace vt {

// "Changed by another user" is found optimistically: an update carries, beside the key, the values
// the record held when editing began, and touches no row when another workstation changed it since.

// The where-clause of such an update: the key, then each written column with the value `read`
// held. Columns `read` lacks, and the key's own, are left out, so an empty `read` gives the key.
ColumnValues KeyAndReadValues(const ColumnValues& key, const ColumnValues& written, const QSqlRecord& read);

// Adds " where a =:poa and b is null " to a statement written by hand; the names are checked
// against the schema as in the built statements.
void AddWhere(Sql& statement, const QString& table, const ColumnValues& where);

} // namespace vt
