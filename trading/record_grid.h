#pragma once

#include "data/sql.h"

#include <QTableWidget>

namespace vt {

// A read-only list of rows, whole-row selection, showing the given columns under their titles.
class RecordGrid : public QTableWidget
{
    Q_OBJECT

public:
    RecordGrid(const QStringList& columns, const QStringList& titles, QWidget* parent = nullptr);

    void setRows(const Rows& rows);
    // The text of a shown column in a row.
    QString text(int row, const QString& column) const;
    void selectRow(int row);

private:
    QStringList columns_;
};

} // namespace vt
