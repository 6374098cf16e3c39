#include "data/keyed_order.h"

namespace vt {

KeyedOrder::KeyedOrder(QString table, QString column, Condition condition)
    : table_(std::move(table)), column_(std::move(column)), condition_(std::move(condition))
{
}

Sql KeyedOrder::select(Connection& connection, const QString& what, const QString& before) const
{
    Sql statement(connection);
    if (!before.isEmpty())
        statement.add(before);
    statement.add(QStringLiteral(" select %1 from %2 where ").arg(what, table_));
    if (condition_)
        condition_(statement);
    else
        statement.add(QStringLiteral(" 1 = 1 "));
    return statement;
}

std::optional<QString> KeyedOrder::oneKey(Sql& statement) const
{
    const Rows rows = statement.open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, column_);
}

std::optional<QString> KeyedOrder::first(Connection& connection) const
{
    return oneKey(select(connection, column_).add(QStringLiteral(" order by %1 limit 1 ").arg(column_)));
}

std::optional<QString> KeyedOrder::last(Connection& connection) const
{
    return oneKey(select(connection, column_).add(QStringLiteral(" order by %1 desc limit 1 ").arg(column_)));
}

std::optional<QString> KeyedOrder::after(Connection& connection, const QString& key) const
{
    return oneKey(select(connection, column_)
                      .add(QStringLiteral(" and %1 >:keyed_from order by %1 limit 1 ").arg(column_))
                      .bind(QStringLiteral("keyed_from"), key));
}

std::optional<QString> KeyedOrder::before(Connection& connection, const QString& key) const
{
    return oneKey(select(connection, column_)
                      .add(QStringLiteral(" and %1 <:keyed_from order by %1 desc limit 1 ").arg(column_))
                      .bind(QStringLiteral("keyed_from"), key));
}

std::optional<QString> KeyedOrder::nearest(Connection& connection, const QString& key) const
{
    if (const auto same =
            oneKey(select(connection, column_)
                       .add(QStringLiteral(" and %1 >=:keyed_from order by %1 limit 1 ").arg(column_))
                       .bind(QStringLiteral("keyed_from"), key)))
        return same;
    return last(connection);
}

bool KeyedOrder::contains(Connection& connection, const QString& key) const
{
    return oneKey(select(connection, column_)
                      .add(QStringLiteral(" and %1 =:keyed_key ").arg(column_))
                      .bind(QStringLiteral("keyed_key"), key))
        .has_value();
}

qsizetype KeyedOrder::count(Connection& connection) const
{
    return qsizetype(select(connection, QStringLiteral("count(*) as keyed_rows"))
                         .open()
                         .number(0, QStringLiteral("keyed_rows")));
}

qsizetype KeyedOrder::position(Connection& connection, const QString& key) const
{
    return qsizetype(select(connection, QStringLiteral("count(*) as keyed_rows"))
                         .add(QStringLiteral(" and %1 <:keyed_from ").arg(column_))
                         .bind(QStringLiteral("keyed_from"), key)
                         .open()
                         .number(0, QStringLiteral("keyed_rows")));
}

Rows KeyedOrder::page(Connection& connection, const QString& columns, qsizetype offset, qsizetype count,
                      qsizetype total) const
{
    if (total < 0 || offset <= total / 2) {
        return select(connection, columns)
            .add(QStringLiteral(" order by %1 limit :keyed_page offset :keyed_skipped ").arg(column_))
            .bind(QStringLiteral("keyed_page"), qlonglong(count))
            .bind(QStringLiteral("keyed_skipped"), qlonglong(offset))
            .open();
    }
    const qsizetype shown = std::max<qsizetype>(0, std::min(count, total - offset));
    return select(connection, columns, QStringLiteral(" select * from ( "))
        .add(QStringLiteral(" order by %1 desc limit :keyed_page offset :keyed_skipped ").arg(column_))
        .add(QStringLiteral(" ) keyed_tail order by %1 ").arg(column_))
        .bind(QStringLiteral("keyed_page"), qlonglong(shown))
        .bind(QStringLiteral("keyed_skipped"), qlonglong(std::max<qsizetype>(0, total - offset - count)))
        .open();
}

} // namespace vt
