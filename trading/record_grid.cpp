#include "trading/record_grid.h"

#include <QHeaderView>

namespace vt {

RecordGrid::RecordGrid(const QStringList& columns, const QStringList& titles, QWidget* parent)
    : QTableWidget(0, int(columns.size()), parent), columns_(columns)
{
    setHorizontalHeaderLabels(titles);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void RecordGrid::setRows(const Rows& rows)
{
    setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < columns_.size(); ++column)
            setItem(row, column, new QTableWidgetItem(rows.text(row, columns_.at(column))));
    resizeColumnToContents(0);
}

QString RecordGrid::text(int row, const QString& column) const
{
    const QTableWidgetItem* cell = item(row, int(columns_.indexOf(column)));
    return cell ? cell->text() : QString();
}

void RecordGrid::selectRow(int row)
{
    if (row >= 0 && row < rowCount())
        setCurrentCell(row, 0);
}

} // namespace vt
