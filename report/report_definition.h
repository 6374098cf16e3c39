#pragma once

#include "report/grid_columns.h"

#include <QHash>
#include <QMarginsF>
#include <QSizeF>
#include <optional>

namespace vt {

class Connection;

using ReportValues = QHash<QString, QString>;

// What the user chooses before a report runs.
struct ReportParameter
{
    enum class Kind
    {
        Text,
        // A Thai date text, dd/mm/yyyy with the Buddhist-era year.
        Date,
        // One of `choices`.
        Choice
    };
    // The key in ReportValues, and the editor's object name.
    QString name;
    QString caption;
    Kind kind = Kind::Text;
    QStringList choices;
    // The value the window starts with (today's date, say); empty when not set.
    std::function<QString()> initial;
    // Not offered in the window, which runs with `initial`; the command line may still give it.
    bool hidden = false;
    // A new choice, or Enter in a text, runs the report at once.
    bool runsOnChange = false;
    // When set, the caption follows the values chosen (a search text labelled by its search mode).
    std::function<QString(const ReportValues& values)> captionFor = {};
};

// Rows that share a key are followed by a footer with their sums.
struct ReportGroup
{
    QString keyColumn;
    QString caption;
    // Columns whose value the footer repeats from the group's last row (a document number, say).
    QStringList repeatedColumns;
};

// Rows whose `column` holds `value`, counted at the report's end and under the grid.
struct ReportCount
{
    QString caption;
    QString column;
    QString value;
    QString mask = QStringLiteral("#,##0");
};

// Clicking a cell copies a value of its row into a parameter (a search text): the value of
// `copiedFor` for the clicked column when listed there, otherwise of `column`. A double click
// copies `doubleClickColumn` and runs the report.
struct CellCopy
{
    QString parameter;
    QString column;
    QHash<QString, QString> copiedFor;
    QString doubleClickColumn;
};

// A report is this definition and nothing more: the window, the printed table and the totals all
// come from it.
struct ReportDefinition
{
    // The name the report is found by.
    QString name;
    // The window's caption and the printed page header.
    QString title;
    // The printed page header's title when it differs from the window's caption.
    QString printedTitle;
    // Today's date (the print date) printed at the right of the page header.
    bool printsDate = false;
    QList<ReportParameter> parameters;
    // Reads the rows, in the order they print.
    std::function<Rows(Connection& connection, const ReportValues& values)> query;
    // The grid's columns and the printed table's.
    GridColumns columns;

    // Columns summed in group footers, at the report's end, on page footers and under the grid.
    QStringList summed;
    // Shown under the grid and printed in the summary.
    QList<ReportCount> counted;
    // A note on the columns' codes, shown under the grid and printed in every page footer.
    QString legend;
    std::optional<CellCopy> cellCopy;
    std::optional<ReportGroup> group;
    QString endCaption = QStringLiteral("รวมทั้งสิ้น");
    // When set, every page footer carries the running sums up to the end of its page.
    QString pageTotalCaption;
    // "{page}" becomes the page number, "{pages}" the page count.
    QString pageFooter = QStringLiteral("หน้า {page}");

    QSizeF paper{215.9, 279.4};
    QMarginsF margins{10, 10, 10, 10};
    // The menu shows the print preview at once instead of a report window.
    bool straightToPreview = false;
};

// The sums of the definition's summed columns over `rows`, in the order they are listed.
QList<double> ReportSums(const ReportDefinition& definition, const Rows& rows);

// The number of rows each of the definition's counts counts, in the order they are listed.
QList<double> ReportCounts(const ReportDefinition& definition, const Rows& rows);

// The position of `column` in the definition's column list, or -1.
qsizetype ColumnPosition(const ReportDefinition& definition, const QString& column);

} // namespace vt
