#pragma once

#include "report/report_definition.h"

#include <QWidget>

class QTableView;

namespace vt {

class GridModel;

// The list a report parameter's value is picked from (ReportPickList), with its way back.
class ReportPickPanel : public QWidget
{
    Q_OBJECT

public:
    ReportPickPanel(const ReportPickList& list, const QString& parameter, QWidget* parent = nullptr);

    void setRows(const Rows& rows);
    // The picked column of the current row; empty without one.
    QString currentValue() const;
    QTableView* grid() const { return grid_; }

Q_SIGNALS:
    // A row was clicked: its value.
    void clicked(const QString& value);
    // The way back was taken with the current row's value.
    void back(const QString& value);

private:
    const ReportPickList& list_;
    GridModel* model_;
    QTableView* grid_;
};

} // namespace vt
