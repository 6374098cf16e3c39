#pragma once

#include "report/grid_columns.h"

#include <QString>

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QWidget;

namespace vt {

// A titled group of radio buttons, the first checked, laid out in a row or a column.
QGroupBox* MakeChoiceBox(const QString& title, const QString& objectName, const QStringList& choices,
                         QButtonGroup* group, bool sideBySide, QWidget* parent);

// A label showing an amount as the billing windows show their totals.
void ShowAmount(QLabel* label, double amount);

// A total under a grid: its caption and amount at the right of a line added to `under`.
void AddTotalLine(QBoxLayout* under, const QString& caption, QLabel* amount);

class GridModel;
class Rows;

// Puts the rows in the grid with their first batch shown at once, so a row can be made current.
void ShowRows(GridModel& model, const Rows& rows);

// The columns of a report's list that a window's grid shows.
GridColumns ShownInGrid(const GridColumns& columns);

// The columns of a bill's documents grid.
GridColumns BillDocumentColumns(const QString& numberCaption, const QString& dateCaption,
                                const QString& totalCaption);

} // namespace vt
