#pragma once

#include "data/sql.h"

#include <QTableView>
#include <functional>

namespace vt {

class GridModel;

// A read-only list of rows, whole-row selection, showing the given columns under their titles.
class RecordGrid : public QTableView
{
    Q_OBJECT

public:
    RecordGrid(const QStringList& columns, const QStringList& titles, QWidget* parent = nullptr);

    void setRows(const Rows& rows);
    // `rowCount` rows read by page from `source` as they are shown, in the source's order.
    void setPageSource(std::function<Rows(qsizetype offset, qsizetype count)> source, qsizetype rowCount);
    // The text of a shown column in a row.
    QString text(int row, const QString& column) const;
    void selectRow(int row);
    int currentRow() const;
    int rowCount() const;
    GridModel* gridModel() const { return model_; }

Q_SIGNALS:
    void cellClicked(int row, int column);
    void currentRowChanged(int row);

private:
    GridModel* model_;
};

} // namespace vt
