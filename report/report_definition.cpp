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

QList<double> ReportCounts(const ReportDefinition& definition, const Rows& rows)
{
    QList<double> counts(definition.counted.size(), 0.0);
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const ReportCount& count = definition.counted.at(i);
        const qsizetype column = rows.columnIndex(count.column);
        for (qsizetype row = 0; row < rows.size(); ++row)
            if (rows.value(row, column).toString() == count.value)
                counts[i] += 1;
    }
    return counts;
}

qsizetype ColumnPosition(const ReportDefinition& definition, const QString& column)
{
    for (qsizetype i = 0; i < definition.columns.size(); ++i)
        if (definition.columns.at(i).column == column)
            return i;
    return -1;
}

} // namespace vt
