#pragma once

#include <QList>
#include <utility>

namespace vt {

// The left edge and width of each column of a printed table `total` wide: a width of 0 takes what
// the fixed widths leave (the description column, say).
inline QList<std::pair<double, double>> ColumnEdges(const QList<double>& widths, double total)
{
    double fixed = 0;
    for (const double width : widths)
        fixed += width;
    QList<std::pair<double, double>> edges;
    double x = 0;
    for (const double width : widths) {
        const double w = width > 0 ? width : total - fixed;
        edges.append({x, w});
        x += w;
    }
    return edges;
}

} // namespace vt
