#pragma once

#include "data/sql.h"

#include <functional>

namespace vt {

// The rows a register window shows and which of them is current, as its navigator moves.
class RecordList
{
public:
    // Takes freshly read rows; the current row is the first one (none when empty).
    void load(Rows rows);

    const Rows& rows() const { return rows_; }
    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int current() const { return current_; }
    bool hasCurrent() const { return current_ >= 0; }
    // The current row's column; empty when the list is empty.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }

    void setCurrent(int row);
    void first() { setCurrent(0); }
    void prior() { setCurrent(current_ - 1); }
    void next() { setCurrent(current_ + 1); }
    void last() { setCurrent(size() - 1); }

    // Moves to the first row whose column equals `text`, letter case ignored; stays put when none.
    bool locateIgnoringCase(const QString& column, const QString& text);
    // Moves to the first row whose column begins with `prefix`, letter case respected.
    bool locatePrefix(const QString& column, const QString& prefix);
    // Moves to the row whose integer identity column holds `id`.
    bool locateId(const QString& column, qlonglong id);

private:
    bool moveToFirst(const QString& column, const std::function<bool(const QVariant&)>& matches);

    Rows rows_;
    int current_ = -1;
};

} // namespace vt
