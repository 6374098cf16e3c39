#include "trading/record_grid.h"

#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QHeaderView>

namespace vt {

namespace {

GridColumns ColumnsOf(const QStringList& columns, const QStringList& titles)
{
    GridColumns result;
    for (qsizetype column = 0; column < columns.size(); ++column)
        result.append(GridColumn(titles.value(column), columns.at(column)));
    return result;
}

} // namespace

RecordGrid::RecordGrid(const QStringList& columns, const QStringList& titles, QWidget* parent)
    : QTableView(parent), model_(new GridModel(ColumnsOf(columns, titles), this))
{
    SetUpGrid(*this, *model_);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellClicked(index.row(), index.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { Q_EMIT currentRowChanged(current.row()); });
}

void RecordGrid::setRows(const Rows& rows)
{
    model_->setRows(rows);
    // These lists are short; showing every row at once lets a row be chosen straight after.
    while (model_->canFetchMore())
        model_->fetchMore();
    resizeColumnToContents(0);
}

void RecordGrid::setPageSource(std::function<Rows(qsizetype offset, qsizetype count)> source,
                               qsizetype rowCount)
{
    // No fitting the column to its contents here: that would read pages the view never shows.
    model_->setCountedPageSource(std::move(source), rowCount);
}

QString RecordGrid::text(int row, const QString& column) const
{
    return model_->value(row, column).toString();
}

void RecordGrid::selectRow(int row)
{
    if (row >= 0 && row < rowCount())
        setCurrentIndex(model_->index(row, 0));
}

int RecordGrid::currentRow() const
{
    return currentIndex().row();
}

int RecordGrid::rowCount() const
{
    return model_->rowCount();
}

} // namespace vt
