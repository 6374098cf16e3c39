#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace vt {

enum class Engine
{
    SQLite,
    PostgreSQL
};

// The kinds of engine failure the windows answer differently.
enum class DbErrorKind
{
    MissingDatabase,
    TableLocked,
    RecordLocked,
    ChangedByOtherUser,
    DeletedByOtherUser,
    ConstraintViolated,
    Other,
};

class DbError : public std::runtime_error
{
public:
    DbError(DbErrorKind kind, const QString& engineText, bool uniqueViolation = false);

    DbErrorKind kind() const { return kind_; }
    // The engine's own message, shown to the user as it is.
    const QString& engineText() const { return engineText_; }
    bool isLock() const { return kind_ == DbErrorKind::TableLocked || kind_ == DbErrorKind::RecordLocked; }
    // A unique key refused the row (a document number or code taken meanwhile).
    bool isUniqueViolation() const { return uniqueViolation_; }

    static DbError fromSql(Engine engine, const QSqlError& error);

private:
    DbErrorKind kind_;
    QString engineText_;
    bool uniqueViolation_;
};

} // namespace vt
