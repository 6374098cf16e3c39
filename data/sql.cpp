#include "data/sql.h"

#include "data/schema.h"

#include <QSqlQuery>

namespace vt {

Sql& Sql::add(const QString& line)
{
    lines_.append(line);
    return *this;
}

Sql& Sql::bind(const QString& name, const QVariant& value)
{
    bindings_.append({name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value});
    return *this;
}

namespace {

// Runs the statement; the caller reads its rows and then lets it go with finish(), so that no
// statement keeps a read lock on the engine between commands.
QSqlQuery& executed(Connection& connection, const QStringList& lines,
                    const QList<std::pair<QString, QVariant>>& bindings)
{
    QSqlQuery& query = connection.preparedStatement(lines.join(QLatin1Char('\n')));
    for (const auto& [name, value] : bindings)
        query.bindValue(name, value);
    if (!query.exec()) {
        const DbError error = DbError::fromSql(connection.engine(), query.lastError());
        query.finish();
        throw error;
    }
    return query;
}

} // namespace

Rows Sql::open()
{
    QSqlQuery& query = executed(connection_, lines_, bindings_);
    QList<QSqlRecord> records;
    while (query.next())
        records.append(query.record());
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid())
        throw DbError::fromSql(connection_.engine(), error);
    return Rows(std::move(records));
}

int Sql::exec()
{
    QSqlQuery& query = executed(connection_, lines_, bindings_);
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

void Sql::run(Connection& connection, const QString& statement)
{
    QSqlQuery query(connection.database());
    if (!query.exec(statement))
        throw DbError::fromSql(connection.engine(), query.lastError());
}

void Sql::insert(Connection& connection, const QString& table,
                 const QList<std::pair<QString, QVariant>>& values)
{
    const TableDef* definition = schemaTable(table);
    QStringList names;
    QStringList parameters;
    for (const auto& [column, value] : values) {
        if (!definition || !definition->column(column))
            throw DbError(DbErrorKind::Other, QStringLiteral("ไม่มีช่อง %1 ในตาราง %2").arg(column, table));
        names.append(column);
        parameters.append(QLatin1Char(':') + column);
    }
    Sql statement(connection);
    statement.add(QStringLiteral(" insert into %1 (%2) ").arg(table, names.join(QLatin1Char(','))))
        .add(QStringLiteral(" values (%1) ").arg(parameters.join(QLatin1Char(','))));
    for (const auto& [column, value] : values)
        statement.bind(column, value);
    statement.exec();
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    level_ = connection_.transactionDepth_ + 1;
    if (level_ == 1)
        Sql::run(connection_, connection_.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                     : QStringLiteral("BEGIN"));
    else
        Sql::run(connection_, QStringLiteral("SAVEPOINT vt_%1").arg(level_));
    connection_.transactionDepth_ = level_;
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_)
        return;
    try {
        if (level_ == 1) {
            Sql::run(connection_, QStringLiteral("ROLLBACK"));
        } else {
            Sql::run(connection_, QStringLiteral("ROLLBACK TO SAVEPOINT vt_%1").arg(level_));
            Sql::run(connection_, QStringLiteral("RELEASE SAVEPOINT vt_%1").arg(level_));
        }
    } catch (const DbError&) {
        // The engine already ended the transaction with the failure that brought us here.
    }
    connection_.transactionDepth_ = level_ - 1;
}

void Transaction::commit()
{
    Sql::run(connection_,
             level_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT vt_%1").arg(level_));
    active_ = false;
    connection_.transactionDepth_ = level_ - 1;
}

} // namespace vt
