#include "report/grid_columns.h"

#include "data/decimal_text.h"

namespace vt {

GridColumn GridColumn::RowNumber(const QString& caption, int width)
{
    GridColumn column;
    column.caption = caption;
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    column.width = width;
    column.rowNumber = true;
    return column;
}

GridColumn GridColumn::Computed(const QString& caption,
                                std::function<QVariant(const Rows&, qsizetype)> compute, int width)
{
    GridColumn column;
    column.caption = caption;
    column.width = width;
    column.compute = std::move(compute);
    return column;
}

QVariant GridColumn::value(const Rows& rows, qsizetype row, qsizetype position) const
{
    if (rowNumber)
        return position + 1;
    if (compute)
        return compute(rows, row);
    return rows.value(row, column);
}

QString GridColumn::text(const QVariant& value) const
{
    if (value.isNull() || value.toString().isEmpty())
        return {};
    if (rowNumber)
        return value.toString();
    if (!isNumber())
        return value.toString();
    return MaskedNumberText(value.toDouble(), mask);
}

} // namespace vt
