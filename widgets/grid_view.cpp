#include "widgets/grid_view.h"

#include "widgets/grid_model.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace vt {

namespace {

constexpr int kMeasuredRows = 200;

} // namespace

void SetUpGrid(QTableView& view, GridModel& model, GridSorting sorting)
{
    view.setModel(&model);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);

    // Widths count characters; a digit is as wide as a typical character of either script.
    const int characterWidth = view.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int padding = 2 * view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 8;
    const GridColumns& columns = model.columns();
    for (int column = 0; column < columns.size(); ++column)
        if (columns.at(column).width > 0)
            view.setColumnWidth(column, columns.at(column).width * characterWidth + padding);

    // The widths above are the least a column gets: it widens to its caption, and to its rows as they
    // arrive, so no caption or value is cut. A bounded number of rows is measured, so a long list
    // costs no more than a short one; a column is never narrowed, so the clerk's own widths stay.
    view.verticalHeader()->setResizeContentsPrecision(kMeasuredRows);
    view.horizontalHeader()->setResizeContentsPrecision(kMeasuredRows);
    const auto widen = [&view] {
        const QAbstractItemView& asView = view;
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            if (view.isColumnHidden(column))
                continue;
            const int wanted =
                std::max(view.horizontalHeader()->sectionSizeHint(column), asView.sizeHintForColumn(column));
            if (view.columnWidth(column) < wanted)
                view.setColumnWidth(column, wanted);
        }
    };
    widen();
    QObject::connect(&model, &QAbstractItemModel::modelReset, &view, widen);
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &view, widen);

    if (sorting == GridSorting::ByHeader) {
        // Without this, enabling sorting would at once sort by the first column.
        view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view.setSortingEnabled(true);
    }
}

} // namespace vt
