#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace vt::bench {

// The engine's own C interface, without our layer: the yardstick our timings are held against,
// and the fast path the generator fills the large database through.
class RawEngine
{
public:
    virtual ~RawEngine() = default;
    virtual void execute(const QString& sql) = 0;
    // Prepares a statement with positional parameters ?1 … (SQLite) or $1 … (PostgreSQL).
    virtual void prepare(const QString& sql) = 0;
    // Runs the prepared statement with these parameters and returns the first column of the first row.
    virtual QString run(const QStringList& parameters) = 0;
    // Runs the prepared statement and reads every column of every row, as a report does; returns
    // how many rows there were.
    virtual qsizetype runAll(const QStringList& parameters) = 0;
    virtual QString placeholder(int index) const = 0;
    // Loads many rows into one table as fast as the engine can take them.
    virtual void bulkInsert(const QString& table, const QStringList& columns,
                            const std::function<bool(QStringList& row)>& nextRow) = 0;

    static std::unique_ptr<RawEngine> open(const QString& dataFolder);
};

} // namespace vt::bench
