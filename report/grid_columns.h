#pragma once

#include "data/sql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace vt {

// One column of a grid or of a printed table: the same list drives both, so a report shows on
// screen what it prints.
struct GridColumn
{
    GridColumn() = default;
    GridColumn(QString caption, QString column, QString mask = {},
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, int width = 0)
        : caption(std::move(caption)), column(std::move(column)), mask(std::move(mask)), alignment(alignment),
          width(width)
    {
    }

    QString caption;
    // The column header on paper when it differs from the grid's.
    QString printCaption;
    // The lower-case column name in the rows.
    QString column;
    // A number mask such as "##,###,##0.00" or "#,##0"; empty for text shown as it is.
    QString mask;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Width in characters; 0 leaves it to the grid or the page.
    int width = 0;
    // For a column the rows do not hold, made from the row's other columns (an address line).
    std::function<QVariant(const Rows& rows, qsizetype row)> compute;
    // The row's place in the list as the rows came, from 1.
    bool rowNumber = false;

    enum class Showing
    {
        GridAndPrint,
        GridOnly,
        PrintOnly,
        // Held by the grid's model, shown nowhere.
        Hidden
    };
    Showing showing = Showing::GridAndPrint;

    static GridColumn RowNumber(const QString& caption, int width);
    static GridColumn Computed(const QString& caption,
                               std::function<QVariant(const Rows&, qsizetype)> compute, int width = 0);

    bool showsInGrid() const { return showing == Showing::GridAndPrint || showing == Showing::GridOnly; }
    bool isPrinted() const { return showing == Showing::GridAndPrint || showing == Showing::PrintOnly; }
    bool isNumber() const { return !mask.isEmpty() || rowNumber; }
    // The cell of row `row` of `rows`, which is the `position`th row of the whole list (from 0).
    QVariant value(const Rows& rows, qsizetype row, qsizetype position) const;
    // A cell's value as this column shows it. An empty value stays empty even under a mask.
    QString text(const QVariant& value) const;
};

using GridColumns = QList<GridColumn>;

} // namespace vt
