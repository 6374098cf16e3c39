#pragma once

#include "data/sql.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace vt {

// Reads the rows of a select straight from the server connection the Qt driver opened. The driver
// sends each run of a prepared statement as a new "EXECUTE" text with the values written into it,
// which the server parses again, and works out the result's columns on every run; here a
// statement is prepared on the server once and run with its values apart from the text, in one
// round trip. Values come back as the driver gives them (whole numbers as 64-bit or 32-bit
// integers, numeric as doubles, dates and moments as Qt's, NULL as a null of the column's type).
class PostgresReader : public RowReader
{
public:
    // Null when the driver's connection cannot be shared.
    static std::unique_ptr<PostgresReader> attach(const QSqlDatabase& database);
    ~PostgresReader() override;
    PostgresReader(const PostgresReader&) = delete;
    PostgresReader& operator=(const PostgresReader&) = delete;

    // Runs the statement, prepared once on the server and kept, with :name parameters; throws
    // DbError.
    Rows read(const QString& text, const QList<std::pair<QString, QVariant>>& bindings) override;
    // The server sends the rows one at a time as they are read; nothing else may run on the session
    // until the last block is taken.
    void readBlocks(const QString& text, const QList<std::pair<QString, QVariant>>& bindings,
                    qsizetype blockRows, const QString& keyColumn,
                    const std::function<bool(Rows&& block)>& take) override;

    // The statement with its :name parameters written as $1, $2, ... (one number per name), and
    // the names in that order. Quoted texts, quoted names and "::" casts are left alone.
    static std::pair<QByteArray, QStringList> numberedParameters(const QString& text);

private:
    explicit PostgresReader(pg_conn* handle) : handle_(handle) {}
    struct Prepared
    {
        QByteArray name;
        QStringList parameters;          // with their leading ':'
        std::vector<unsigned int> types; // the columns' type numbers, from the first run
        std::shared_ptr<const RowLayout> layout;
    };
    Prepared& prepared(const QString& text);
    // The result's columns kept with the statement, worked out again when they changed.
    static void keepLayout(Prepared& kept, const pg_result* result);
    [[noreturn]] void fail(const QString& what, const pg_result* result) const;

    pg_conn* handle_;
    QHash<QString, Prepared> statements_;
};

// Whether the driver's session with the server has ended. With `probe`, what the server sent
// meanwhile is read first: a server that shuts down says goodbye before it goes.
bool PostgresSessionLost(const QSqlDatabase& database, bool probe);

} // namespace vt
