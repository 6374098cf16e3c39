#include "data/table_statements.h"

#include "data/optimistic_update.h"
#include "data/schema.h"

#include <QSqlRecord>
#include <algorithm>

namespace vt {

namespace {

const TableDef& checkedTable(const QString& table)
{
    const TableDef* definition = SchemaTable(table);
    if (!definition)
        throw DbError(DbErrorKind::Other, QStringLiteral("ไม่มีตาราง %1").arg(table));
    return *definition;
}

void checkColumns(const TableDef& table, const ColumnValues& values)
{
    for (const auto& [column, value] : values)
        if (!table.column(column))
            throw DbError(DbErrorKind::Other, QStringLiteral("ไม่มีช่อง %1 ในตาราง %2").arg(column, table.name));
}

// " where a =:poa and b is null ", binding each value that is not null.
void addWhere(Sql& statement, const TableDef& table, const ColumnValues& where,
              const QString& joint = QStringLiteral(" where "))
{
    checkColumns(table, where);
    QStringList conditions;
    for (const auto& [column, value] : where)
        conditions.append(value.isNull() ? QString(column + QStringLiteral(" is null"))
                                         : QString(column + QStringLiteral(" =:po") + column));
    statement.add(joint + conditions.join(QStringLiteral(" and ")) + QLatin1Char(' '));
    for (const auto& [column, value] : where)
        if (!value.isNull())
            statement.bind(QStringLiteral("po") + column, value);
}

void bindValues(Sql& statement, const ColumnValues& values)
{
    for (const auto& [column, value] : values)
        statement.bind(QStringLiteral("p") + column, value);
}

} // namespace

Sql InsertStatement(Connection& connection, const QString& table, const ColumnValues& values)
{
    const TableDef& definition = checkedTable(table);
    checkColumns(definition, values);
    QStringList names;
    QStringList parameters;
    for (const auto& [column, value] : values) {
        names.append(column);
        parameters.append(QStringLiteral(":p") + column);
    }
    Sql statement(connection);
    statement.add(QStringLiteral(" insert into %1 ").arg(definition.name))
        .add(QStringLiteral(" (%1) ").arg(names.join(QLatin1Char(','))))
        .add(QStringLiteral(" values "))
        .add(QStringLiteral(" (%1) ").arg(parameters.join(QLatin1Char(','))));
    bindValues(statement, values);
    return statement;
}

Sql UpdateStatement(Connection& connection, const QString& table, const ColumnValues& values,
                    const ColumnValues& where)
{
    const TableDef& definition = checkedTable(table);
    checkColumns(definition, values);
    QStringList assignments;
    for (const auto& [column, value] : values)
        assignments.append(column + QStringLiteral("=:p") + column);
    Sql statement(connection);
    statement.add(QStringLiteral(" update %1 ").arg(definition.name))
        .add(QStringLiteral(" set "))
        .add(QLatin1Char(' ') + assignments.join(QLatin1Char(',')) + QLatin1Char(' '));
    addWhere(statement, definition, where);
    bindValues(statement, values);
    return statement;
}

Sql DeleteStatement(Connection& connection, const QString& table, const ColumnValues& where)
{
    const TableDef& definition = checkedTable(table);
    Sql statement(connection);
    statement.add(QStringLiteral(" delete from %1 ").arg(definition.name));
    addWhere(statement, definition, where);
    return statement;
}

void AddWhere(Sql& statement, const QString& table, const ColumnValues& where)
{
    addWhere(statement, checkedTable(table), where);
}

ColumnValues KeyAndReadValues(const ColumnValues& key, const ColumnValues& written, const QSqlRecord& read)
{
    ColumnValues where = key;
    for (const auto& [column, value] : written) {
        const bool inKey =
            std::any_of(key.cbegin(), key.cend(), [&](const auto& k) { return k.first == column; });
        if (!inKey && read.indexOf(column) >= 0)
            where.append({column, read.value(column)});
    }
    return where;
}

Sql SelectByKey(Connection& connection, const QString& table, const ColumnValues& key)
{
    const TableDef& definition = checkedTable(table);
    QStringList names;
    for (const auto& [column, value] : key)
        names.append(column);
    Sql statement(connection);
    statement.add(QStringLiteral(" select %1 from %2 ").arg(names.join(QLatin1Char(',')), definition.name));
    addWhere(statement, definition, key);
    return statement;
}

} // namespace vt
