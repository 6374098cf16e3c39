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

bool RecordList::moveToFirst(const QString& column, const std::function<bool(const QVariant&)>& matches)
{
    const qsizetype index = rows_.columnIndex(column);
    for (int row = 0; row < size(); ++row) {
        if (matches(rows_.value(row, index))) {
            current_ = row;
            return true;
        }
    }
    return false;
}

bool RecordList::locateIgnoringCase(const QString& column, const QString& text)
{
    return moveToFirst(column, [&](const QVariant& value) {
        return value.toString().compare(text, Qt::CaseInsensitive) == 0;
    });
}

bool RecordList::locatePrefix(const QString& column, const QString& prefix)
{
    return moveToFirst(column, [&](const QVariant& value) {
        return value.toString().startsWith(prefix, Qt::CaseSensitive);
    });
}

bool RecordList::locateId(const QString& column, qlonglong id)
{
    return moveToFirst(column, [&](const QVariant& value) { return value.toLongLong() == id; });
}

} // namespace vt
