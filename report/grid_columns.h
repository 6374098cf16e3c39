#pragma once

#include "data/sql.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vt {

// One column of a grid or of a printed table: the same list drives both, so a report shows on
// screen what it prints.
struct GridColumn
{
    QString caption;
    // The lower-case column name in the rows.
    QString column;
    // A number mask such as "##,###,##0.00" or "#,##0"; empty for text shown as it is.
    QString mask;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Width in characters; 0 leaves it to the grid or the page.
    int width = 0;

    bool isNumber() const { return !mask.isEmpty(); }
    // A cell's value as this column shows it. An empty value stays empty even under a mask.
    QString text(const QVariant& value) const;
};

using GridColumns = QList<GridColumn>;

} // namespace vt
