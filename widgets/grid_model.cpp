#include "widgets/grid_model.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace vt {

namespace {

// How many held rows the view is given at a time; a page source gives its own page size.
constexpr qsizetype kBatch = 256;
// Pages of a counted source kept for a view scrolling back and forth over a screenful or two.
constexpr qsizetype kKeptPages = 4;

} // namespace

GridModel::GridModel(GridColumns columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void GridModel::setRows(const Rows& rows)
{
    reset({rows}, {}, kBatch);
}

void GridModel::setPageSource(PageSource source, qsizetype pageSize)
{
    reset({}, std::move(source), std::max<qsizetype>(pageSize, 1));
}

void GridModel::setCountedPageSource(PageSource source, qsizetype rowCount, qsizetype pageSize)
{
    reset({}, std::move(source), std::max<qsizetype>(pageSize, 1), std::max<qsizetype>(rowCount, 0));
}

void GridModel::clear()
{
    reset({}, {}, kBatch);
}

void GridModel::reset(const QList<Rows>& pages, PageSource source, qsizetype pageSize, qsizetype counted)
{
    beginResetModel();
    counted_ = counted;
    kept_.clear();
    pages_ = pages;
    order_.clear();
    for (qsizetype page = 0; page < pages_.size(); ++page)
        for (qsizetype row = 0; row < pages_[page].size(); ++row)
            order_.append({page, row, order_.size()});
    shown_ = 0;
    source_ = std::move(source);
    pageSize_ = pageSize;
    sourceAtEnd_ = !source_ || counted_ >= 0;
    // Rows inserted while the reset is still being announced would reach some listeners before
    // they heard of the reset; the view asks for the first batch once it has laid itself out.
    const QScopedValueRollback guard(fetching_, true);
    endResetModel();
}

bool GridModel::readPage()
{
    if (sourceAtEnd_)
        return false;
    const Rows rows = source_(order_.size(), pageSize_);
    sourceAtEnd_ = rows.size() < pageSize_;
    const qsizetype page = pages_.size();
    pages_.append(rows);
    for (qsizetype row = 0; row < rows.size(); ++row)
        order_.append({page, row, order_.size()});
    return !rows.isEmpty();
}

void GridModel::readAllPages()
{
    while (readPage()) {
    }
}

const Rows& GridModel::keptPage(qsizetype row) const
{
    const qsizetype page = row / pageSize_;
    for (qsizetype i = 0; i < kept_.size(); ++i) {
        if (kept_.at(i).first == page) {
            kept_.move(i, 0);
            return kept_.first().second;
        }
    }
    if (kept_.size() == kKeptPages)
        kept_.removeLast();
    kept_.prepend({page, source_(page * pageSize_, pageSize_)});
    return kept_.first().second;
}

GridModel::RowRef GridModel::refAt(int row) const
{
    return counted() ? RowRef{0, row, row} : order_.at(row);
}

QVariant GridModel::cellValue(const RowRef& ref, const GridColumn& column) const
{
    if (counted()) {
        // Rows deleted since the count leave the last page short; those places show empty.
        const Rows& page = keptPage(ref.row);
        return ref.row % pageSize_ < page.size() ? column.value(page, ref.row % pageSize_, ref.row)
                                                 : QVariant();
    }
    return column.value(pages_.at(ref.page), ref.row, ref.arrival);
}

QVariant GridModel::value(int row, const QString& column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (counted()) {
        const Rows& page = keptPage(row);
        return row % pageSize_ < page.size() ? page.value(row % pageSize_, column) : QVariant();
    }
    const RowRef& ref = order_.at(row);
    return pages_.at(ref.page).value(ref.row, column);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(counted() ? counted_ : shown_);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GridColumn& column = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.text(cellValue(refAt(index.row()), column));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case RawValueRole:
        return cellValue(refAt(index.row()), column);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !fetching_ && (shown_ < order_.size() || !sourceAtEnd_);
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    // A view asks again while it hears of the rows just inserted; one batch at a time.
    if (parent.isValid() || fetching_)
        return;
    const QScopedValueRollback guard(fetching_, true);
    if (shown_ == order_.size())
        readPage();
    const qsizetype shownNow = std::min(order_.size(), shown_ + (source_ ? pageSize_ : kBatch));
    if (shownNow == shown_)
        return;
    beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(shownNow - 1));
    shown_ = shownNow;
    endInsertRows();
}

bool GridModel::lessThan(const RowRef& a, const RowRef& b, int column) const
{
    if (column < 0 || column >= columns_.size())
        return a.arrival < b.arrival;
    const GridColumn& shown = columns_.at(column);
    const QVariant left = cellValue(a, shown);
    const QVariant right = cellValue(b, shown);
    // Empty cells first, as an empty text sorts before any other.
    if (left.isNull() != right.isNull())
        return left.isNull();
    if (shown.isNumber())
        return left.toDouble() < right.toDouble();
    return left.toString() < right.toString();
}

void GridModel::showAll()
{
    readAllPages();
    if (shown_ == order_.size())
        return;
    const QScopedValueRollback guard(fetching_, true);
    beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(order_.size() - 1));
    shown_ = order_.size();
    endInsertRows();
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    if (counted())
        return;
    const auto arrivalOrder = [](const RowRef& a, const RowRef& b) { return a.arrival < b.arrival; };
    // A grid that starts unsorted need not read a page source to its end.
    if (column < 0 && std::is_sorted(order_.cbegin(), order_.cend(), arrivalOrder))
        return;
    // Sorting needs every row; showing them all first keeps the sort a plain reordering.
    showAll();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<RowRef> beforeRefs;
    for (const QModelIndex& index : before)
        beforeRefs.append(order_.at(index.row()));

    // Stable, so equal keys keep the order they came in, descending too.
    std::stable_sort(order_.begin(), order_.end(), [&](const RowRef& a, const RowRef& b) {
        return order == Qt::AscendingOrder || column < 0 ? lessThan(a, b, column) : lessThan(b, a, column);
    });

    QList<qsizetype> positionOf(order_.size());
    for (qsizetype position = 0; position < order_.size(); ++position)
        positionOf[order_.at(position).arrival] = position;
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(static_cast<int>(positionOf.at(beforeRefs.at(i).arrival)), before.at(i).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace vt
