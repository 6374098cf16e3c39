#include "data/sqlite_reader.h"

#include "data/db_error.h"
#include "data/sql.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <sqlite3.h>
#include <utility>

namespace vt {

namespace {

// The driver's engine and ours must be one library to share a connection handle; the same version
// is the check a program can make from outside.
bool sameEngineAsDriver(const QSqlDatabase& database)
{
    static const bool same = [database] {
        QSqlQuery query(database);
        return query.exec(QStringLiteral("select sqlite_version()")) && query.next() &&
               query.value(0).toString() == QString::fromUtf8(sqlite3_libversion());
    }();
    return same;
}

int bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

int bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (IsNullBinding(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime:
        return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        return bindText(statement, index, value.toString());
    }
}

// The field type the driver gives a column: from its declared type, else from the first value.
QMetaType columnType(sqlite3_stmt* statement, int column, bool hasRow)
{
    if (const char* declared = sqlite3_column_decltype(statement, column); declared && *declared) {
        const QString type = QString::fromUtf8(declared).toLower();
        if (type == QLatin1String("integer") || type == QLatin1String("int"))
            return QMetaType(QMetaType::Int);
        if (type == QLatin1String("double") || type == QLatin1String("float") ||
            type == QLatin1String("real") || type.startsWith(QLatin1String("numeric")))
            return QMetaType(QMetaType::Double);
        if (type == QLatin1String("blob"))
            return QMetaType(QMetaType::QByteArray);
        if (type == QLatin1String("boolean") || type == QLatin1String("bool"))
            return QMetaType(QMetaType::Bool);
        return QMetaType(QMetaType::QString);
    }
    switch (hasRow ? sqlite3_column_type(statement, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return QMetaType(QMetaType::Int);
    case SQLITE_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQLITE_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQLITE_TEXT:
        return QMetaType(QMetaType::QString);
    default:
        return QMetaType();
    }
}

bool everyColumnDeclared(sqlite3_stmt* statement)
{
    for (int column = 0, count = sqlite3_column_count(statement); column < count; ++column)
        if (const char* declared = sqlite3_column_decltype(statement, column); !declared || !*declared)
            return false;
    return true;
}

QSqlRecord layoutOf(sqlite3_stmt* statement, bool hasRow)
{
    QSqlRecord layout;
    for (int column = 0, count = sqlite3_column_count(statement); column < count; ++column) {
        QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
        name.remove(QLatin1Char('"'));
        const char* table = sqlite3_column_table_name(statement, column);
        layout.append(QSqlField(name, columnType(statement, column, hasRow),
                                table ? QString::fromUtf8(table) : QString()));
    }
    return layout;
}

QVariant valueOf(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                              sqlite3_column_bytes(statement, column)));
    }
}

} // namespace

sqlite3* SharedSqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection && sameEngineAsDriver(database) ? connection : nullptr;
}

std::unique_ptr<SqliteReader> SqliteReader::attach(const QSqlDatabase& database)
{
    sqlite3* connection = SharedSqliteHandle(database);
    if (!connection)
        return nullptr;
    return std::unique_ptr<SqliteReader>(new SqliteReader(connection));
}

bool SqliteFileLost(const QSqlDatabase& database)
{
    sqlite3* connection = SharedSqliteHandle(database);
    if (!connection)
        return false;
    const int code = sqlite3_extended_errcode(connection) & 0xFF;
    return code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
}

SqliteReader::~SqliteReader()
{
    for (const Prepared& prepared : std::as_const(statements_))
        sqlite3_finalize(prepared.statement);
}

void SqliteReader::fail(const QString& what) const
{
    throw DbError::fromSql(Engine::SQLite, QSqlError(what, QString::fromUtf8(sqlite3_errmsg(handle_)),
                                                     QSqlError::StatementError,
                                                     QString::number(sqlite3_extended_errcode(handle_))));
}

SqliteReader::Prepared& SqliteReader::prepared(const QString& text)
{
    if (const auto found = statements_.find(text); found != statements_.end())
        return *found;
    // A window runs a bounded set of statements; this only guards against an unbounded one.
    if (statements_.size() >= 256) {
        for (const Prepared& prepared : std::as_const(statements_))
            sqlite3_finalize(prepared.statement);
        statements_.clear();
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(QStringLiteral("Unable to execute statement"));
    }
    return *statements_.insert(text, {statement, nullptr});
}

Rows SqliteReader::read(const QString& text, const QList<std::pair<QString, QVariant>>& bindings)
{
    Prepared& kept = prepared(text);
    sqlite3_stmt* statement = kept.statement;
    // Reset even when a bind or a step fails, so the statement holds no lock afterwards.
    struct Reset
    {
        sqlite3_stmt* statement;
        ~Reset()
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{statement};

    for (const auto& [name, value] : bindings)
        if (const int index = sqlite3_bind_parameter_index(statement, name.toUtf8().constData()); index > 0)
            if (bind(statement, index, value) != SQLITE_OK)
                fail(QStringLiteral("Unable to bind parameters"));

    QVariantList cells;
    int step = sqlite3_step(statement);
    // Counted after the first step: a changed schema makes the engine prepare the statement again
    // there, perhaps with other columns.
    const int columns = sqlite3_column_count(statement);
    if (kept.layout && kept.layout->width() != columns)
        kept.layout.reset();
    if (!kept.layout && everyColumnDeclared(statement))
        kept.layout = std::make_shared<const RowLayout>(layoutOf(statement, false));
    std::shared_ptr<const RowLayout> layout =
        kept.layout ? kept.layout
                    : std::make_shared<const RowLayout>(layoutOf(statement, step == SQLITE_ROW));
    for (; step == SQLITE_ROW; step = sqlite3_step(statement))
        for (int column = 0; column < columns; ++column)
            cells.append(valueOf(statement, column));
    if (step != SQLITE_DONE)
        fail(QStringLiteral("Unable to fetch row"));
    return Rows::fromCells(std::move(layout), std::move(cells));
}

void SqliteReader::readBlocks(const QString& text, const QList<std::pair<QString, QVariant>>& bindings,
                              qsizetype blockRows, const QString& keyColumn,
                              const std::function<bool(Rows&& block)>& take)
{
    // A statement of its own, not one of the kept ones: `take` may read on this connection meanwhile.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(QStringLiteral("Unable to execute statement"));
    }
    struct Finalize
    {
        sqlite3_stmt* statement;
        ~Finalize() { sqlite3_finalize(statement); }
    } finalize{statement};
    for (const auto& [name, value] : bindings)
        if (const int index = sqlite3_bind_parameter_index(statement, name.toUtf8().constData()); index > 0)
            if (bind(statement, index, value) != SQLITE_OK)
                fail(QStringLiteral("Unable to bind parameters"));

    int step = sqlite3_step(statement);
    const int columns = sqlite3_column_count(statement);
    const auto layout = std::make_shared<const RowLayout>(
        layoutOf(statement, !everyColumnDeclared(statement) && step == SQLITE_ROW));
    int key = -1;
    for (int column = 0; column < columns && !keyColumn.isEmpty(); ++column)
        if (QString::fromUtf8(sqlite3_column_name(statement, column)).remove(QLatin1Char('"')).toLower() ==
            keyColumn) {
            key = column;
            break;
        }
    blockRows = std::max<qsizetype>(blockRows, 1);
    QVariantList cells;
    cells.reserve(blockRows * columns);
    qsizetype rows = 0;
    QVariant lastKey;
    bool sent = false;
    for (; step == SQLITE_ROW; step = sqlite3_step(statement)) {
        if (rows >= blockRows) {
            const QVariant next = key >= 0 ? valueOf(statement, key) : QVariant();
            // A block ends where the key changes, so that rows sharing it stay together.
            if (key < 0 || next != lastKey) {
                sent = true;
                if (!take(Rows::fromCells(layout, std::exchange(cells, QVariantList()))))
                    return;
                cells.reserve(blockRows * columns);
                rows = 0;
            }
        }
        for (int column = 0; column < columns; ++column)
            cells.append(valueOf(statement, column));
        if (key >= 0)
            lastKey = cells.at(cells.size() - columns + key);
        ++rows;
    }
    if (step != SQLITE_DONE)
        fail(QStringLiteral("Unable to fetch row"));
    // The last block, or the only one (perhaps empty, so that the reader still learns the columns).
    if (rows > 0 || !sent)
        take(Rows::fromCells(layout, std::move(cells)));
}

} // namespace vt
