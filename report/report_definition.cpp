#include "report/report_definition.h"

namespace vt {

QList<double> ReportSums(const ReportDefinition& definition, const Rows& rows)
{
    QList<double> sums(definition.summed.size(), 0.0);
    for (qsizetype row = 0; row < rows.size(); ++row)
        for (qsizetype i = 0; i < sums.size(); ++i)
            sums[i] += rows.number(row, definition.summed.at(i));
    return sums;
}

qsizetype ColumnPosition(const GridColumns& columns, const QString& column)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).column == column)
            return i;
    return -1;
}

qsizetype ColumnPosition(const ReportDefinition& definition, const QString& column)
{
    return ColumnPosition(definition.columns, column);
}

QString ReportTitle(const ReportDefinition& definition, const ReportValues& values)
{
    return definition.titleFor ? definition.titleFor(values) : definition.title;
}

const GridColumns& PrintedColumns(const ReportDefinition& definition)
{
    return definition.printedColumns ? *definition.printedColumns : definition.columns;
}

} // namespace vt
