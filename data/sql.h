#pragma once

#include "data/connection.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace vt {

// The rows a select returned, read completely so that no statement stays open on the engine.
class Rows
{
public:
    Rows() = default;
    explicit Rows(QList<QSqlRecord> records) : records_(std::move(records)) {}

    qsizetype size() const { return records_.size(); }
    bool isEmpty() const { return records_.isEmpty(); }
    const QSqlRecord& at(qsizetype row) const { return records_.at(row); }
    // Columns are read by their lower-case name.
    QVariant value(qsizetype row, const QString& column) const { return records_.at(row).value(column); }
    QString text(qsizetype row, const QString& column) const { return value(row, column).toString(); }
    double number(qsizetype row, const QString& column) const { return value(row, column).toDouble(); }
    const QList<QSqlRecord>& records() const { return records_; }

private:
    QList<QSqlRecord> records_;
};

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
