#pragma once

#include "data/connection.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace vt {

// The columns' names and types of a result, and the index by name. A statement run again and
// again keeps one and shares it with every read: working it out costs more than a short read.
class RowLayout
{
public:
    explicit RowLayout(const QSqlRecord& fields);
    qsizetype width() const { return columns_.size(); }

private:
    friend class Rows;
    QSqlRecord fields_; // names and types, no values
    QStringList columns_;
    QHash<QString, qsizetype> index_;
};

// The rows a select returned, read completely so that no statement stays open on the engine.
// Only the values are kept per row; the column names and the field layout are held once for all
// rows (a driver's record carries its own copy of the field metadata, which for a large list costs
// many times the values themselves).
class Rows
{
public:
    Rows() = default;
    Rows(const QSqlRecord& layout, const QList<QVariantList>& values);
    // The values row after row, as many to a row as the layout has fields: the form a long result
    // is read in, one block instead of one allocation per row.
    static Rows fromCells(const QSqlRecord& layout, QVariantList cells);
    static Rows fromCells(std::shared_ptr<const RowLayout> layout, QVariantList cells);

    qsizetype size() const { return rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }

    // Columns are named in lower case.
    const QStringList& columns() const;
    // The position of a column for value(row, index), or -1 when the rows have no such column.
    qsizetype columnIndex(const QString& column) const;

    QVariant value(qsizetype row, qsizetype column) const;
    // Columns are read by their lower-case name; a column the rows do not have reads as invalid.
    QVariant value(qsizetype row, const QString& column) const;
    QString text(qsizetype row, const QString& column) const { return value(row, column).toString(); }
    double number(qsizetype row, const QString& column) const { return value(row, column).toDouble(); }

    // One row as a record, built on demand; meant for the single rows a window shows or edits.
    QSqlRecord at(qsizetype row) const;
    QList<QSqlRecord> records() const;
    // The values row after row, columns in the statement's order, for a caller that builds new
    // rows from them by moving instead of copying.
    QVariantList takeCells() && { return std::move(cells_); }

private:
    std::shared_ptr<const RowLayout> layout_;
    qsizetype width_ = 0;
    qsizetype rowCount_ = 0;
    QVariantList cells_;
};

// Reads the rows of a select through the engine's own library, on the connection the Qt driver
// opened: quicker than the driver for the short reads a window makes again and again.
class RowReader
{
public:
    virtual ~RowReader() = default;
    // Runs the statement with :name parameters; throws DbError.
    virtual Rows read(const QString& text, const QList<std::pair<QString, QVariant>>& bindings) = 0;
    // Runs the statement and hands its rows to `take` in blocks of about `blockRows`, each block
    // ending only where the value of `keyColumn` (lower case; empty for none) changes, and keeps
    // none; stops when `take` returns false. This one reads every row first, as one block.
    virtual void readBlocks(const QString& text, const QList<std::pair<QString, QVariant>>& bindings,
                            qsizetype blockRows, const QString& keyColumn,
                            const std::function<bool(Rows&& block)>& take)
    {
        Q_UNUSED(blockRows);
        Q_UNUSED(keyColumn);
        take(read(text, bindings));
    }
};

// The rows a report reads at a time when it reads in blocks: enough that the cost of each block
// vanishes, few enough that a block stays small.
inline constexpr qsizetype kReportBlockRows = 4096;

// Whether the engine is to see a bound value as NULL: a null variant, or a null text, date or
// byte array inside one.
bool IsNullBinding(const QVariant& value);

// Called once at the start of the process. A long report reads millions of values; without this
// the allocator hands their blocks back to the system when the rows go, and the next run pays for
// every page again, which costs more than reading the rows.
void KeepFreedMemoryForReuse();

// A statement built from fixed text lines with named parameters; user values never enter the text.
// Failures throw DbError.
class Sql
{
public:
    explicit Sql(Connection& connection) : connection_(connection) {}

    Sql& add(const QString& line);
    Sql& bind(const QString& name, const QVariant& value);
    // Runs a statement that returns rows.
    Rows open();
    // Runs a statement that returns rows and hands them on in blocks of about `blockRows`, a block
    // ending only where the column `keyColumn` changes (so a document's lines stay together; empty
    // for none), so that a long report's rows never stand in memory all at once; stops when `take`
    // returns false. On SQLite the rows come from the engine as they are read; elsewhere they are
    // read whole first.
    void openInBlocks(qsizetype blockRows, const QString& keyColumn,
                      const std::function<bool(Rows&& block)>& take);
    // Runs an insert, update or delete; returns the number of rows it touched.
    int exec();

    // Runs one fixed statement without parameters.
    static void run(Connection& connection, const QString& statement);
    // Inserts one row; every column name is checked against the schema before it enters the text.
    static void insert(Connection& connection, const QString& table,
                       const QList<std::pair<QString, QVariant>>& values);

private:
    Connection& connection_;
    QStringList lines_;
    QList<std::pair<QString, QVariant>> bindings_;
};

// A write transaction: opened at once (SQLite takes the write lock immediately), rolled back
// unless committed. Inside another transaction it is a savepoint, so a failed inner step undoes
// only itself.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool active_ = false;
    int level_ = 0;
};

} // namespace vt
