#include "data/sql.h"

#include "data/database_failure.h"
#include "data/table_statements.h"

#include <QDateTime>
#include <QSqlQuery>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vt {

RowLayout::RowLayout(const QSqlRecord& fields) : fields_(fields)
{
    fields_.clearValues();
    columns_.reserve(fields.count());
    index_.reserve(fields.count());
    for (int i = 0; i < fields.count(); ++i) {
        const QString name = fields.fieldName(i).toLower();
        columns_.append(name);
        // The first of two equal names wins, as a record's own lookup does.
        index_.insert(name, index_.value(name, i));
    }
}

Rows::Rows(const QSqlRecord& layout, const QList<QVariantList>& values)
    : layout_(std::make_shared<const RowLayout>(layout)), width_(layout_->width()), rowCount_(values.size())
{
    cells_.reserve(rowCount_ * width_);
    for (const QVariantList& row : values)
        for (qsizetype column = 0; column < width_; ++column)
            cells_.append(column < row.size() ? row.at(column) : QVariant());
}

Rows Rows::fromCells(const QSqlRecord& layout, QVariantList cells)
{
    return fromCells(std::make_shared<const RowLayout>(layout), std::move(cells));
}

Rows Rows::fromCells(std::shared_ptr<const RowLayout> layout, QVariantList cells)
{
    Rows rows;
    rows.width_ = layout->width();
    rows.layout_ = std::move(layout);
    Q_ASSERT(rows.width_ > 0 || cells.isEmpty());
    rows.rowCount_ = rows.width_ > 0 ? cells.size() / rows.width_ : 0;
    rows.cells_ = std::move(cells);
    return rows;
}

const QStringList& Rows::columns() const
{
    static const QStringList none;
    return layout_ ? layout_->columns_ : none;
}

qsizetype Rows::columnIndex(const QString& column) const
{
    if (!layout_)
        return -1;
    const auto found = layout_->index_.constFind(column);
    if (found != layout_->index_.cend())
        return *found;
    return layout_->index_.value(column.toLower(), -1);
}

QVariant Rows::value(qsizetype row, qsizetype column) const
{
    Q_ASSERT(row >= 0 && row < rowCount_);
    return column >= 0 && column < width_ ? cells_.at(row * width_ + column) : QVariant();
}

QVariant Rows::value(qsizetype row, const QString& column) const
{
    return value(row, columnIndex(column));
}

QSqlRecord Rows::at(qsizetype row) const
{
    QSqlRecord record = layout_->fields_;
    for (qsizetype column = 0; column < width_; ++column)
        record.setValue(int(column), cells_.at(row * width_ + column));
    return record;
}

QList<QSqlRecord> Rows::records() const
{
    QList<QSqlRecord> records;
    records.reserve(rowCount_);
    for (qsizetype row = 0; row < rowCount_; ++row)
        records.append(at(row));
    return records;
}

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
        throw ClassifiedFailure(connection, error);
    }
    return query;
}

Rows readRows(Connection& connection, const QStringList& lines,
              const QList<std::pair<QString, QVariant>>& bindings)
{
    RowReader* reader = nullptr;
    try {
        reader = connection.rowReader();
        if (reader)
            return reader->read(lines.join(QLatin1Char('\n')), bindings);
    } catch (const DbError& error) {
        throw ClassifiedFailure(connection, error);
    }
    // Only when the engine's own library cannot share the driver's connection.
    QSqlQuery& query = executed(connection, lines, bindings);
    const QSqlRecord layout = query.record();
    const int columns = layout.count();
    QVariantList cells;
    if (const int known = query.size(); known > 0)
        cells.reserve(qsizetype(known) * columns);
    while (query.next())
        for (int column = 0; column < columns; ++column)
            cells.append(query.value(column));
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid())
        throw ClassifiedFailure(connection, DbError::fromSql(connection.engine(), error));
    return Rows::fromCells(layout, std::move(cells));
}

} // namespace

void Sql::openInBlocks(qsizetype blockRows, const QString& keyColumn,
                       const std::function<bool(Rows&& block)>& take)
{
    RowReader* reader = nullptr;
    try {
        reader = connection_.rowReader();
        if (reader) {
            reader->readBlocks(lines_.join(QLatin1Char('\n')), bindings_, blockRows, keyColumn, take);
            return;
        }
    } catch (const DbError& error) {
        throw ClassifiedFailure(connection_, error);
    }
    take(readRows(connection_, lines_, bindings_));
}

bool IsNullBinding(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    default:
        return false;
    }
}

void KeepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // Every block comes from the heap, even a year's rows in one piece, and up to 256 MB of freed
    // heap stays with the process for the next report.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

Rows Sql::open()
{
    try {
        return readRows(connection_, lines_, bindings_);
    } catch (const DbError& error) {
        // A read between transactions changes nothing, so one that found the session gone runs
        // again on a new one; a database still out of reach fails the same way again.
        if (error.kind() != DbErrorKind::MissingDatabase || connection_.transactionDepth() > 0)
            throw;
    }
    return readRows(connection_, lines_, bindings_);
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
        throw ClassifiedFailure(connection, DbError::fromSql(connection.engine(), query.lastError()));
}

void Sql::insert(Connection& connection, const QString& table,
                 const QList<std::pair<QString, QVariant>>& values)
{
    InsertStatement(connection, table, values).exec();
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    level_ = connection_.transactionDepth_ + 1;
    if (level_ == 1) {
        const QString begin = connection_.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                     : QStringLiteral("BEGIN");
        try {
            Sql::run(connection_, begin);
        } catch (const DbError& error) {
            // Nothing was begun on a session that had ended; a new one begins it.
            if (error.kind() != DbErrorKind::MissingDatabase)
                throw;
            Sql::run(connection_, begin);
        }
    } else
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
