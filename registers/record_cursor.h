#pragma once

#include "data/keyed_order.h"

#include <QSqlRecord>

namespace vt {

// The record a register window shows, moved through the register in code order. Each move is one
// indexed query and only the shown record is held, however long the register.
class RecordCursor
{
public:
    // `table` and the columns come from the program, never from the user.
    RecordCursor(QString table, QString keyColumn);

    const KeyedOrder& order() const { return order_; }
    bool hasCurrent() const { return !record_.isEmpty(); }
    // The current record's column; empty when there is none.
    QVariant value(const QString& column) const { return record_.value(column); }
    QString text(const QString& column) const { return value(column).toString(); }
    const QSqlRecord& record() const { return record_; }

    // Past either end a move stays on the first or last record; prior and next also step from a
    // record removed meanwhile.
    void first(Connection& connection);
    void prior(Connection& connection);
    void next(Connection& connection);
    void last(Connection& connection);

    // Moves to the first record, in code order, whose column equals `text`, letter case ignored;
    // stays put when none.
    bool locateIgnoringCase(Connection& connection, const QString& column, const QString& text);
    // Moves to the first record whose column begins with `prefix`, letter case respected.
    bool locatePrefix(Connection& connection, const QString& column, const QString& prefix);

private:
    void moveTo(Connection& connection, const std::optional<QString>& key);
    bool moveToFirst(Connection& connection, const QString& condition, const QVariantList& values);

    QString table_;
    QString keyColumn_;
    KeyedOrder order_;
    QSqlRecord record_;
};

} // namespace vt
