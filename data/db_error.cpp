#include "data/db_error.h"

namespace vt {

DbError::DbError(DbErrorKind kind, const QString& engineText, bool uniqueViolation)
    : std::runtime_error(engineText.toStdString()), kind_(kind), engineText_(engineText),
      uniqueViolation_(uniqueViolation)
{
}

namespace {

QString messageOf(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

DbError fromSQLite(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString text = messageOf(error);
    if (!ok)
        return {error.type() == QSqlError::ConnectionError ? DbErrorKind::MissingDatabase
                                                           : DbErrorKind::Other,
                text};
    switch (code & 0xFF) {
    case 5: // SQLITE_BUSY: another connection holds the file
    case 6: // SQLITE_LOCKED
        return {DbErrorKind::TableLocked, text};
    case 19: // SQLITE_CONSTRAINT; 2067 unique, 1555 primary key
        return {DbErrorKind::ConstraintViolated, text, code == 2067 || code == 1555};
    case 10: // SQLITE_IOERR: the file went away, as a shared folder off the network does
    case 14: // SQLITE_CANTOPEN
    case 26: // SQLITE_NOTADB
        return {DbErrorKind::MissingDatabase, text};
    default:
        return {DbErrorKind::Other, text};
    }
}

DbError fromPostgres(const QSqlError& error)
{
    const QString state = error.nativeErrorCode();
    const QString text = messageOf(error);
    if (state == QLatin1String("55P03") || state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return {DbErrorKind::RecordLocked, text};
    if (state.startsWith(QLatin1String("23")) || state == QLatin1String("22001"))
        return {DbErrorKind::ConstraintViolated, text, state == QLatin1String("23505")};
    if (state == QLatin1String("3D000") || error.type() == QSqlError::ConnectionError)
        return {DbErrorKind::MissingDatabase, text};
    return {DbErrorKind::Other, text};
}

} // namespace

DbError DbError::fromSql(Engine engine, const QSqlError& error)
{
    return engine == Engine::SQLite ? fromSQLite(error) : fromPostgres(error);
}

} // namespace vt
