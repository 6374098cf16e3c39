#pragma once

class QTableView;

namespace vt {

class GridModel;

enum class GridSorting
{
    Off,
    // A click on a header sorts by that column; the grid starts in the order the rows came.
    ByHeader
};

// Sets a view up as a grid over `model`: read-only, whole rows selected one at a time, column
// widths from the column list.
void SetUpGrid(QTableView& view, GridModel& model, GridSorting sorting = GridSorting::Off);

} // namespace vt
