#pragma once

#include "data/sql.h"
#include "report/grid_columns.h"

#include <QAbstractTableModel>
#include <functional>

namespace vt {

// The one table model behind every grid: rows as the core returns them, shown through a column
// list. Rows come held in memory, from a page source read as the view scrolls (reaching the view a
// batch at a time through canFetchMore/fetchMore), or from a counted page source: the view knows
// every row at once and reads only the pages it shows, so a list of any length costs a few pages
// of memory and a jump to its far end reads one page. Sorting by a column reorders the rows held;
// column -1 gives back the order they came in.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The cell's value as the rows hold it, before the mask.
        RawValueRole = Qt::UserRole + 1
    };

    // Returns up to `count` rows starting at `offset`, in a fixed order; fewer means the end.
    using PageSource = std::function<Rows(qsizetype offset, qsizetype count)>;

    explicit GridModel(GridColumns columns, QObject* parent = nullptr);

    const GridColumns& columns() const { return columns_; }

    void setRows(const Rows& rows);
    void setPageSource(PageSource source, qsizetype pageSize = 200);
    // `rowCount` rows, read by page as they are shown; only the last few pages read are kept.
    // The source's order is the grid's: such a grid is not sorted by header clicks.
    void setCountedPageSource(PageSource source, qsizetype rowCount, qsizetype pageSize = 200);
    void clear();

    // Any column of a shown row, also one the column list does not show (a key, say).
    QVariant value(int row, const QString& column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Sorting needs every row, so a page source is read to its end and every row shown first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct RowRef
    {
        qsizetype page = 0;
        qsizetype row = 0;
        // Place in the order the rows came.
        qsizetype arrival = 0;
    };

    void reset(const QList<Rows>& pages, PageSource source, qsizetype pageSize, qsizetype counted = -1);
    bool counted() const { return counted_ >= 0; }
    // The rows of the counted page holding `row`, read when not kept.
    const Rows& keptPage(qsizetype row) const;
    bool readPage();
    void readAllPages();
    void showAll();
    RowRef refAt(int row) const;
    QVariant cellValue(const RowRef& ref, const GridColumn& column) const;
    bool lessThan(const RowRef& a, const RowRef& b, int column) const;

    GridColumns columns_;
    QList<Rows> pages_;
    // Every row read so far, in the order shown; the first shown_ of them are in the view.
    QList<RowRef> order_;
    qsizetype shown_ = 0;
    PageSource source_;
    qsizetype pageSize_ = 200;
    bool sourceAtEnd_ = true;
    bool fetching_ = false;
    // Rows of a counted source, -1 for the other kinds; its recently read pages, latest first.
    qsizetype counted_ = -1;
    mutable QList<std::pair<qsizetype, Rows>> kept_;
};

} // namespace vt
