#include "registers/record_list.h"

#include <algorithm>

namespace vt {

void RecordList::load(Rows rows)
{
    rows_ = std::move(rows);
    current_ = rows_.isEmpty() ? -1 : 0;
}

QVariant RecordList::value(const QString& column) const
{
    return hasCurrent() ? rows_.value(current_, column) : QVariant();
}

void RecordList::setCurrent(int row)
{
    current_ = rows_.isEmpty() ? -1 : std::clamp(row, 0, size() - 1);
}

bool RecordList::moveToFirst(const std::function<bool(const QSqlRecord&)>& matches)
{
    for (int row = 0; row < size(); ++row) {
        if (matches(rows_.at(row))) {
            current_ = row;
            return true;
        }
    }
    return false;
}

bool RecordList::locateIgnoringCase(const QString& column, const QString& text)
{
    return moveToFirst([&](const QSqlRecord& record) {
        return record.value(column).toString().compare(text, Qt::CaseInsensitive) == 0;
    });
}

bool RecordList::locatePrefix(const QString& column, const QString& prefix)
{
    return moveToFirst([&](const QSqlRecord& record) {
        return record.value(column).toString().startsWith(prefix, Qt::CaseSensitive);
    });
}

bool RecordList::locateId(const QString& column, qlonglong id)
{
    return moveToFirst([&](const QSqlRecord& record) { return record.value(column).toLongLong() == id; });
}

} // namespace vt
