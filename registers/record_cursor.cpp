#include "registers/record_cursor.h"

#include "data/sql.h"

namespace vt {

RecordCursor::RecordCursor(QString table, QString keyColumn)
    : table_(std::move(table)), keyColumn_(std::move(keyColumn)), order_(table_, keyColumn_)
{
}

void RecordCursor::moveTo(Connection& connection, const std::optional<QString>& key)
{
    if (!key) {
        record_ = QSqlRecord();
        return;
    }
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select * from %1 where %2 =:cursor_key ").arg(table_, keyColumn_))
            .bind(QStringLiteral("cursor_key"), *key)
            .open();
    record_ = rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

void RecordCursor::first(Connection& connection)
{
    moveTo(connection, order_.first(connection));
}

void RecordCursor::prior(Connection& connection)
{
    const auto key = order_.before(connection, text(keyColumn_));
    moveTo(connection, key ? key : order_.first(connection));
}

void RecordCursor::next(Connection& connection)
{
    const auto key = order_.after(connection, text(keyColumn_));
    moveTo(connection, key ? key : order_.last(connection));
}

void RecordCursor::last(Connection& connection)
{
    moveTo(connection, order_.last(connection));
}

bool RecordCursor::moveToFirst(Connection& connection, const QString& condition, const QVariantList& values)
{
    Sql statement(connection);
    statement.add(QStringLiteral(" select * from %1 where %2 ").arg(table_, condition))
        .add(QStringLiteral(" order by %1 limit 1 ").arg(keyColumn_));
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(QStringLiteral("cursor_%1").arg(i), values.at(i));
    const Rows rows = statement.open();
    if (rows.isEmpty())
        return false;
    record_ = rows.at(0);
    return true;
}

bool RecordCursor::locateIgnoringCase(Connection& connection, const QString& column, const QString& text)
{
    return moveToFirst(connection, QStringLiteral(" upper(%1) = upper(:cursor_0) ").arg(column), {text});
}

bool RecordCursor::locatePrefix(Connection& connection, const QString& column, const QString& prefix)
{
    // substr keeps letter case significant on both engines, where SQLite's like would not.
    return moveToFirst(connection, QStringLiteral(" substr(%1, 1, :cursor_0) =:cursor_1 ").arg(column),
                       {qlonglong(prefix.size()), prefix});
}

} // namespace vt
