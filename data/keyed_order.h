#pragma once

#include "data/sql.h"

#include <functional>
#include <optional>

namespace vt {

// Rows of a table in the order of one unique column, walked and paged by indexed queries instead of
// a list of every key held in memory: each step reads one key, each page only its own rows.
// `condition` (added after "where") narrows the rows, such as to one number series.
class KeyedOrder
{
public:
    using Condition = std::function<void(Sql& statement)>;

    KeyedOrder(QString table, QString column, Condition condition = {});

    std::optional<QString> first(Connection& connection) const;
    std::optional<QString> last(Connection& connection) const;
    // The nearest key above or below `key`, which itself need not exist (any more).
    std::optional<QString> after(Connection& connection, const QString& key) const;
    std::optional<QString> before(Connection& connection, const QString& key) const;
    // `key` when it is there; otherwise the row that took its place (the next key), or the last.
    std::optional<QString> nearest(Connection& connection, const QString& key) const;
    bool contains(Connection& connection, const QString& key) const;

    qsizetype count(Connection& connection) const;
    // How many rows come before `key`: its place in a list of the rows, when it is there.
    qsizetype position(Connection& connection, const QString& key) const;
    // `count` rows from `offset` on with the given columns (fixed text, never user input). Given the
    // number of rows, a page in the back half is read from the end, so the engine need not step
    // over every row before it.
    Rows page(Connection& connection, const QString& columns, qsizetype offset, qsizetype count,
              qsizetype total = -1) const;

private:
    // `before` opens an outer statement around this one.
    Sql select(Connection& connection, const QString& what, const QString& before = {}) const;
    std::optional<QString> oneKey(Sql& statement) const;

    QString table_;
    QString column_;
    Condition condition_;
};

} // namespace vt
