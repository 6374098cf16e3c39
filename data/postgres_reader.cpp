#include "data/postgres_reader.h"

#include "data/db_error.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>
#include <utility>

namespace vt {

namespace {

// The server's numbers for the built-in types read here.
enum TypeNumber : Oid
{
    BoolType = 16,
    ByteaType = 17,
    Int8Type = 20,
    Int2Type = 21,
    Int4Type = 23,
    OidType = 26,
    Float4Type = 700,
    Float8Type = 701,
    DateType = 1082,
    TimeType = 1083,
    TimestampType = 1114,
    TimestampTzType = 1184,
    TimeTzType = 1266,
    NumericType = 1700,
};

QMetaType fieldType(Oid type)
{
    switch (type) {
    case BoolType:
        return QMetaType(QMetaType::Bool);
    case Int8Type:
        return QMetaType(QMetaType::LongLong);
    case Int2Type:
    case Int4Type:
    case OidType:
        return QMetaType(QMetaType::Int);
    case Float4Type:
    case Float8Type:
    case NumericType:
        return QMetaType(QMetaType::Double);
    case DateType:
        return QMetaType(QMetaType::QDate);
    case TimeType:
    case TimeTzType:
        return QMetaType(QMetaType::QTime);
    case TimestampType:
    case TimestampTzType:
        return QMetaType(QMetaType::QDateTime);
    case ByteaType:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// Reads `length` digits at `from`, or -1 when one of them is not a digit.
int digits(const char* text, int from, int length)
{
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "yyyy-MM-dd", as the server writes a date in its ISO style.
QDate dateOf(const char* text, int length)
{
    if (length >= 10 && text[4] == '-' && text[7] == '-' && (length == 10 || text[10] == ' '))
        return QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    return QDate::fromString(QString::fromLatin1(text, length).left(10), Qt::ISODate);
}

// "yyyy-MM-dd hh:mm:ss[.ffffff]" of a moment without a zone: the wall clock as it was stored,
// made in local time, as the driver does.
QDateTime momentOf(const char* text, int length)
{
    if (length >= 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':') {
        const QDate date = dateOf(text, 10);
        int milliseconds = 0;
        if (length > 20 && text[19] == '.') {
            for (int i = 20, scale = 100; i < length && i < 23; ++i, scale /= 10)
                milliseconds += (text[i] - '0') * scale;
        }
        const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2), milliseconds);
        if (date.isValid() && time.isValid() && (length == 19 || text[19] == '.'))
            return QDateTime(date, time);
    }
    // With a zone, or a form the fast path does not know.
    QString general = QString::fromLatin1(text, length);
    if (general.size() > 3 &&
        (general.at(general.size() - 3) == u'+' || general.at(general.size() - 3) == u'-'))
        general += QStringLiteral(":00");
    return QDateTime::fromString(general, Qt::ISODate).toLocalTime();
}

QVariant valueOf(const PGresult* result, int row, int column, Oid type)
{
    if (PQgetisnull(result, row, column))
        return QVariant(fieldType(type));
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (type) {
    case BoolType:
        return QVariant(text[0] == 't');
    case Int8Type:
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case Int2Type:
    case Int4Type:
    case OidType:
        return QVariant(QByteArray::fromRawData(text, length).toInt());
    case Float4Type:
    case Float8Type:
    case NumericType: {
        bool ok = false;
        const double number = QByteArray::fromRawData(text, length).toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case DateType:
        return QVariant(dateOf(text, length));
    case TimeType:
    case TimeTzType:
        return QVariant(QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case TimestampType:
    case TimestampTzType:
        return QVariant(momentOf(text, length));
    case ByteaType: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(data);
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// A value as the server reads a parameter's text. A moment is its wall clock, as it is stored.
QByteArray parameterText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool insideName(QChar c)
{
    // Thai names carry vowel and tone marks.
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

} // namespace

std::pair<QByteArray, QStringList> PostgresReader::numberedParameters(const QString& text)
{
    QString numbered;
    numbered.reserve(text.size() + 8);
    QStringList names;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            // A quoted text or name, to its closing quote; a doubled quote stays inside.
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() - 1 : end;
            numbered += QStringView(text).sliced(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == u'-' && i + 1 < text.size() && text.at(i + 1) == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? text.size() - 1 : end;
            numbered += QStringView(text).sliced(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == u':' && i + 1 < text.size() && text.at(i + 1) == u':') {
            numbered += QStringLiteral("::");
            ++i;
            continue;
        }
        if (c == u':' && i + 1 < text.size() && startsName(text.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < text.size() && insideName(text.at(end)))
                ++end;
            const QString name = text.sliced(i, end - i);
            qsizetype number = names.indexOf(name);
            if (number < 0) {
                names.append(name);
                number = names.size() - 1;
            }
            numbered += u'$' + QString::number(number + 1);
            i = end - 1;
            continue;
        }
        numbered += c;
    }
    return {numbered.toUtf8(), names};
}

namespace {

// The driver's libpq connection as it is now; null when it has none or cannot share it. Asked for
// afresh each time: the driver frees it on close and makes another on open.
PGconn* driverHandle(const QSqlDatabase& database, bool* shared = nullptr)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // The driver names the type by libpq's structure or by its alias, depending on how it was built.
    const bool ours = handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 ||
                                           qstrcmp(handle.typeName(), "PGconn*") == 0);
    if (shared)
        *shared = ours;
    return ours ? *static_cast<PGconn* const*>(handle.constData()) : nullptr;
}

} // namespace

bool PostgresSessionLost(const QSqlDatabase& database, bool probe)
{
    bool shared = false;
    PGconn* connection = driverHandle(database, &shared);
    if (!shared)
        return !database.isOpen();
    if (!connection)
        return true;
    // The server's last words and the end of the stream may come in two reads.
    for (int read = 0; probe && read < 2 && PQstatus(connection) == CONNECTION_OK && !PQisBusy(connection);
         ++read)
        PQconsumeInput(connection);
    return PQstatus(connection) != CONNECTION_OK;
}

std::unique_ptr<PostgresReader> PostgresReader::attach(const QSqlDatabase& database)
{
    PGconn* connection = driverHandle(database);
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return nullptr;
    return std::unique_ptr<PostgresReader>(new PostgresReader(connection));
}

PostgresReader::~PostgresReader() = default; // the server lets its statements go with the session

void PostgresReader::fail(const QString& what, const pg_result* result) const
{
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(handle_)).trimmed();
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A session that ended here is told apart by the connection (ClassifiedFailure), as the
    // driver's own failures are.
    throw DbError::fromSql(Engine::PostgreSQL, QSqlError(what, message, QSqlError::StatementError,
                                                         state ? QString::fromLatin1(state) : QString()));
}

PostgresReader::Prepared& PostgresReader::prepared(const QString& text)
{
    if (const auto found = statements_.find(text); found != statements_.end())
        return *found;
    // A window runs a bounded set of statements; this only guards against an unbounded one. The
    // server keeps the forgotten ones until the session ends; their names are never used again.
    if (statements_.size() >= 256)
        statements_.clear();
    auto [numbered, parameters] = numberedParameters(text);
    // Numbered across the process: two of our connections may share one server session.
    static QAtomicInt preparedCount;
    Prepared statement{QByteArrayLiteral("vt_read_") +
                           QByteArray::number(preparedCount.fetchAndAddRelaxed(1) + 1),
                       parameters,
                       {},
                       nullptr};
    PGresult* result =
        PQprepare(handle_, statement.name.constData(), numbered.constData(), int(parameters.size()), nullptr);
    const bool prepared = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!prepared) {
        struct Clear
        {
            PGresult* result;
            ~Clear() { PQclear(result); }
        } clear{result};
        fail(QStringLiteral("Unable to prepare statement"), result);
    }
    PQclear(result);
    return *statements_.insert(text, std::move(statement));
}

namespace {

// A statement's parameter values as the server's library takes them.
struct ParameterValues
{
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    int count() const { return int(values.size()); }
};

} // namespace

static ParameterValues parameterValues(const QStringList& parameters,
                                       const QList<std::pair<QString, QVariant>>& bindings);

Rows PostgresReader::read(const QString& text, const QList<std::pair<QString, QVariant>>& bindings)
{
    Prepared& kept = prepared(text);
    ParameterValues parameters = parameterValues(kept.parameters, bindings);
    const int count = parameters.count();
    const std::vector<const char*>& values = parameters.values;
    const std::vector<int>& lengths = parameters.lengths;
    const std::vector<int>& formats = parameters.formats;

    struct Result
    {
        PGresult* handle;
        ~Result() { PQclear(handle); }
    } result{PQexecPrepared(handle_, kept.name.constData(), count, values.data(), lengths.data(),
                            formats.data(), 0)};
    const ExecStatusType status = result.handle ? PQresultStatus(result.handle) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // Prepared again at the next run: a changed table can leave a kept statement unusable.
        statements_.remove(text);
        fail(QStringLiteral("Unable to create query"), result.handle);
    }
    keepLayout(kept, result.handle);

    const int rows = PQntuples(result.handle);
    const int columns = PQnfields(result.handle);
    QVariantList cells;
    cells.reserve(qsizetype(rows) * columns);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.append(valueOf(result.handle, row, column, kept.types[size_t(column)]));
    return Rows::fromCells(kept.layout, std::move(cells));
}

void PostgresReader::keepLayout(Prepared& kept, const pg_result* result)
{
    const int columns = PQnfields(result);
    bool sameColumns = kept.layout && kept.layout->width() == columns;
    for (int column = 0; sameColumns && column < columns; ++column)
        sameColumns = kept.types[size_t(column)] == PQftype(result, column);
    if (sameColumns)
        return;
    QSqlRecord fields;
    kept.types.assign(size_t(columns), 0);
    for (int column = 0; column < columns; ++column) {
        kept.types[size_t(column)] = PQftype(result, column);
        fields.append(
            QSqlField(QString::fromUtf8(PQfname(result, column)), fieldType(kept.types[size_t(column)])));
    }
    kept.layout = std::make_shared<const RowLayout>(fields);
}

void PostgresReader::readBlocks(const QString& text, const QList<std::pair<QString, QVariant>>& bindings,
                                qsizetype blockRows, const QString& keyColumn,
                                const std::function<bool(Rows&& block)>& take)
{
    Prepared& kept = prepared(text);
    const QByteArray name = kept.name;
    ParameterValues parameters = parameterValues(kept.parameters, bindings);
    // The server sends the rows one at a time as they are asked for, not the whole result at once.
    if (!PQsendQueryPrepared(handle_, name.constData(), parameters.count(), parameters.values.data(),
                             parameters.lengths.data(), parameters.formats.data(), 0) ||
        !PQsetSingleRowMode(handle_)) {
        while (PGresult* rest = PQgetResult(handle_))
            PQclear(rest);
        fail(QStringLiteral("Unable to create query"), nullptr);
    }
    blockRows = std::max<qsizetype>(blockRows, 1);
    QVariantList cells;
    qsizetype rows = 0;
    int key = -1;
    QVariant lastKey;
    bool going = true;
    bool sent = false;
    std::unique_ptr<PGresult, void (*)(PGresult*)> failure(nullptr, PQclear);
    std::shared_ptr<const RowLayout> layout;
    std::vector<unsigned int> types;
    while (PGresult* result = PQgetResult(handle_)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE && going && !failure) {
            if (!layout) {
                keepLayout(statements_[text], result);
                layout = statements_[text].layout;
                types = statements_[text].types;
                for (int column = 0; column < PQnfields(result) && !keyColumn.isEmpty(); ++column)
                    if (QString::fromUtf8(PQfname(result, column)).toLower() == keyColumn)
                        key = column;
            }
            const int columns = PQnfields(result);
            if (rows >= blockRows) {
                const QVariant next = key >= 0 ? valueOf(result, 0, key, types[size_t(key)]) : QVariant();
                // A block ends where the key changes, so that rows sharing it stay together.
                if (key < 0 || next != lastKey) {
                    sent = true;
                    going = take(Rows::fromCells(layout, std::exchange(cells, QVariantList())));
                    rows = 0;
                }
            }
            if (going) {
                for (int column = 0; column < columns; ++column)
                    cells.append(valueOf(result, 0, column, types[size_t(column)]));
                if (key >= 0)
                    lastKey = cells.at(cells.size() - columns + key);
                ++rows;
            }
        } else if (status == PGRES_TUPLES_OK && !layout) {
            // No rows: the columns come with the end of the result.
            keepLayout(statements_[text], result);
            layout = statements_[text].layout;
        } else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && !failure) {
            // Prepared again at the next run: a changed table can leave a kept statement unusable.
            statements_.remove(text);
            failure.reset(result);
            continue;
        }
        // Every result is read to the end, even after `take` stops, so the session stays usable.
        PQclear(result);
    }
    if (failure)
        fail(QStringLiteral("Unable to fetch row"), failure.get());
    if (going && layout && (rows > 0 || !sent))
        take(Rows::fromCells(layout, std::move(cells)));
}

static ParameterValues parameterValues(const QStringList& names,
                                       const QList<std::pair<QString, QVariant>>& bindings)
{
    const int count = int(names.size());
    ParameterValues parameters;
    parameters.texts.resize(count);
    parameters.values.assign(count, nullptr);
    parameters.lengths.assign(count, 0);
    parameters.formats.assign(count, 0);
    std::vector<QByteArray>& texts = parameters.texts;
    std::vector<const char*>& values = parameters.values;
    std::vector<int>& lengths = parameters.lengths;
    std::vector<int>& formats = parameters.formats;
    for (int i = 0; i < count; ++i) {
        const QString& name = names.at(i);
        for (const auto& [bound, value] : bindings) {
            if (bound != name)
                continue;
            if (IsNullBinding(value))
                break;
            if (value.typeId() == QMetaType::QByteArray) {
                texts[i] = value.toByteArray();
                formats[i] = 1; // the bytes themselves
            } else {
                texts[i] = parameterText(value);
            }
            values[i] = texts[i].constData();
            lengths[i] = int(texts[i].size());
            break;
        }
    }
    return parameters;
}

} // namespace vt
