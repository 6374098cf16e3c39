#include "widgets/grid_view.h"

#include "widgets/grid_model.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace vt {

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

    if (sorting == GridSorting::ByHeader) {
        // Without this, enabling sorting would at once sort by the first column.
        view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view.setSortingEnabled(true);
    }
}

} // namespace vt
