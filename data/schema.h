#pragma once

#include "data/db_error.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vt {

class Connection;

enum class ColumnType
{
    Text,     // fixed maximum width in characters
    Float,    // money, prices, quantities, rates
    SmallInt, // flags and small codes
    Integer,
    Identity, // row identity assigned by the engine
    Memo,     // free text of any length
    Picture,
    Date,
    DateTime,
};

struct ColumnDef
{
    QString name;
    ColumnType type;
    int width = 0;
};

struct IndexDef
{
    QString name;
    QString columns; // column list or expression, e.g. "pro_no, stk_post" or "lower(usrname)"
    bool unique = false;
    QString where; // partial index condition, empty for all rows
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;

    const ColumnDef* column(const QString& columnName) const;
};

// Every table of the database with its columns in stored order, its keys and its indexes.
const QList<TableDef>& SchemaTables();
const TableDef* SchemaTable(const QString& tableName);

// The statements that create the whole schema on the given engine.
QStringList SchemaStatements(Engine engine);

// Creates every table and index in one transaction; throws DbError.
void CreateSchema(Connection& connection);

// Gives a database made by an earlier version the indexes it lacks, in one transaction, and returns
// how many it made; a database that has them all is only read. Throws DbError.
int AddMissingIndexes(Connection& connection);

// Gives a database made by an earlier version the tables it lacks, in one transaction. An empty
// database (one without the settings tables, about to be made) is left alone: false. Throws DbError.
bool AddMissingTables(Connection& connection);

// On PostgreSQL, makes the database refuse overlapping held bookings of one vehicle by itself, as
// the last line of defence behind the locked check; needs btree_gist. False where the server cannot
// (no extension, no right to make it) or on SQLite: the locked check then stands alone.
bool AddBookingExclusion(Connection& connection);
// Whether the database refuses overlapping held bookings of one vehicle by itself (PostgreSQL with
// btree_gist).
bool HasBookingExclusion(Connection& connection);

} // namespace vt
