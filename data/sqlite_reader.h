#pragma once

#include "data/sql.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace vt {

// Reads the rows of a select straight from the SQLite connection the Qt driver opened. The driver
// hands every text to us through a UTF-16 copy made inside the engine and keeps a second copy of
// each row; reading the engine's own UTF-8 once makes a long report about half as costly. Values
// come back as the driver gives them (whole numbers as 64-bit integers, reals as doubles, NULL as
// a null text), so callers cannot tell the two apart.
class SqliteReader : public RowReader
{
public:
    // Null when the driver's connection cannot be shared: its SQLite is not the one linked here.
    static std::unique_ptr<SqliteReader> attach(const QSqlDatabase& database);
    ~SqliteReader() override;
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    // Runs the statement, prepared once and kept, with :name parameters; throws DbError. The
    // statement is reset afterwards, so no read lock outlives the call.
    Rows read(const QString& text, const QList<std::pair<QString, QVariant>>& bindings) override;
    // The rows come from the engine as they are stepped through, on a statement of their own; the
    // read lock lasts until the last block is taken.
    void readBlocks(const QString& text, const QList<std::pair<QString, QVariant>>& bindings,
                    qsizetype blockRows, const QString& keyColumn,
                    const std::function<bool(Rows&& block)>& take) override;

private:
    explicit SqliteReader(sqlite3* handle) : handle_(handle) {}
    struct Prepared
    {
        sqlite3_stmt* statement = nullptr;
        // The columns' names and types, kept when every column has a declared type: then they do
        // not depend on the values read, and a short read need not work them out again.
        std::shared_ptr<const RowLayout> layout;
    };
    Prepared& prepared(const QString& text);
    [[noreturn]] void fail(const QString& what) const;

    sqlite3* handle_;
    QHash<QString, Prepared> statements_;
};

// Whether the last failure on the driver's connection was the file going away (an I/O error or a
// file that can no longer be opened), as when a shared folder drops off the network.
bool SqliteFileLost(const QSqlDatabase& database);

// The driver's own connection handle, or null when its SQLite is not the one linked here.
sqlite3* SharedSqliteHandle(const QSqlDatabase& database);

} // namespace vt
