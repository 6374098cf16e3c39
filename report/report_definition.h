#pragma once

#include "report/grid_columns.h"
#include "report/output.h"

#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <functional>
#include <optional>

namespace vt {

class Connection;

using ReportValues = QHash<QString, QString>;

// A report's rows handed on a block at a time, in order, and read again on every call: a long
// report written to a file holds one block at a time. `take` returns false to stop.
using RowBlocks = std::function<void(const std::function<bool(const Rows& block)>& take)>;
// Rows already read, as one block.
RowBlocks RowBlocksOf(const Rows& rows);

// A list a text parameter's value is picked from, shown in the report window under a button beside
// the parameter: clicking a row copies its `column` into the parameter; `backCaption` copies the
// current row's, hides the list and runs the report.
struct ReportPickList
{
    QString buttonCaption;
    QString backCaption;
    std::function<Rows(Connection& connection)> rows;
    GridColumns columns;
    QString column;
};

// What the user chooses before a report runs.
struct ReportParameter
{
    enum class Kind
    {
        Text,
        // A Thai date text, dd/mm/yyyy with the Buddhist-era year.
        Date,
        // One of `choices`.
        Choice,
        // A month, "MM/YYYY" with the Buddhist-era year.
        Month
    };
    // The key in ReportValues, and the editor's object name.
    QString name;
    QString caption;
    Kind kind = Kind::Text;
    QStringList choices;
    // The value the window starts with (today's date, say); empty when not set.
    std::function<QString()> initial;
    // The window shows no editor: the value is the menu's (OpenReport's `fixed`), else `initial`,
    // else the first choice; the command line may give it.
    bool fixed = false;
    // A new choice, or Enter in a text, runs the report at once.
    bool runsOnChange = false;
    // When set, the caption follows the values chosen (a search text labelled by its search mode).
    std::function<QString(const ReportValues& values)> captionFor = {};
    // A new choice empties this text parameter (a search text that meant the old choice).
    QString clears = {};
    // When set, a valid value the user enters here sets the parameters named in what it gives (an
    // end date following its start date).
    std::function<ReportValues(const QString& value)> sets = {};
    std::optional<ReportPickList> pickList = {};
    // When set, the editor and its caption show only while it holds for the values chosen (a search
    // text that a choice of "everything" ignores).
    std::function<bool(const ReportValues& values)> shownWhen = {};
};

// Rows that share a key are followed by a footer with their sums.
struct ReportGroup
{
    QString keyColumn;
    QString caption;
    // Columns whose value the footer repeats from the group's last row (a document number, say).
    QStringList repeatedColumns;
    // Columns the summary style's footer prints, each after its caption, so that the summary reads
    // one line per group.
    QStringList summaryColumns = {};
};

// Detailed prints every row; Summary prints only the group footers, and only the summed columns'
// captions in the column header.
enum class ReportStyle
{
    Detailed,
    Summary
};

// A button of the report window that hands the laid-out rows to output.
struct ReportButton
{
    // The button's object name.
    QString name;
    QString caption;
    OutputMode mode = OutputMode::Preview;
    ReportStyle style = ReportStyle::Detailed;
    // A layout of its own: the printed table's columns and title, when they differ from the report's.
    std::optional<GridColumns> printedColumns = {};
    QString printTitle = {};
};

// A figure under the grid made from the sums of the summed columns, in their order.
struct ReportTotal
{
    // The label's object name.
    QString name;
    QString caption;
    std::function<double(const QList<double>& sums)> value;
    // Figures with a panel caption stand on a line of their own under it, one line per panel, in
    // the order they come.
    QString panel = {};
};

// Rows whose `column` holds `value`, counted at the report's end and under the grid. Without a
// value the column's numbers are added up instead (a quantity that counts, a sum of money).
struct ReportCount
{
    QString caption;
    QString column;
    QString value;
    QString mask = QStringLiteral("#,##0");
    // Shown and printed after the figure ("รายการ", "บาท").
    QString unit = {};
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
    // When set, the column a click copies for the values chosen, whatever cell was clicked; an
    // empty column copies nothing.
    std::function<QString(const ReportValues& values)> columnFor = {};
};

// A chart of the report's rows: the categories along its axis (vehicles, months) and one series of
// values per figure, each series as long as the categories.
struct ReportChartSeries
{
    QString name;
    QList<double> values;
};
struct ReportChartData
{
    QStringList categories;
    QList<ReportChartSeries> series;
};
// Shown beside the grid and printed after the table. The window draws it; the core only says what
// it shows, so the figures can be tested without a window.
struct ReportChart
{
    enum class Kind
    {
        Bar,
        Line
    };
    Kind kind = Kind::Bar;
    QString title;
    std::function<ReportChartData(const Rows& rows, const ReportValues& values)> data;
};

// A report is this definition and nothing more: the window, the printed table and the totals all
// come from it.
struct ReportDefinition
{
    // The name the report is found by.
    QString name;
    // The window's caption and the printed page header.
    QString title;
    // When set, the title for the values the report runs with (a title naming a fixed parameter).
    std::function<QString(const ReportValues& values)> titleFor;
    // When set, the window's caption while the query runs (the wait cursor shows too) and after it.
    QString busyTitle;
    QString titleAfterRun;
    QList<ReportParameter> parameters;
    // Reads the rows, in the order they print.
    std::function<Rows(Connection& connection, const ReportValues& values)> query;
    // When set, reads the same rows as `query` a block at a time, handing each on as it is read
    // (whole groups to a block), so that a long report goes to a file without all its rows in memory.
    std::function<void(Connection& connection, const ReportValues& values,
                       const std::function<bool(Rows&& block)>& take)>
        queryBlocks;
    // The grid's columns and the printed table's.
    GridColumns columns;
    // The printed table's columns, when they differ from the grid's.
    std::optional<GridColumns> printedColumns;
    // Printed column heads that follow the values chosen (a wording the company set), by column.
    std::function<QHash<QString, QString>(const ReportValues& values)> printCaptionsFor;

    // Columns summed in group footers, at the report's end, on page footers and under the grid.
    QStringList summed;
    std::optional<ReportGroup> group;
    QString endCaption = QStringLiteral("รวมทั้งสิ้น");
    // When set, every page footer carries the running sums up to the end of its page.
    QString pageTotalCaption;
    // With pageTotalCaption: every page footer carries the sums of the whole report instead, and the
    // report's end does not repeat them.
    bool pageTotalsAreReportTotals = false;
    // When set, the sum of all the sums is shown under the grid with this caption, and exported.
    QString grandTotalCaption;
    // With grandTotalCaption: a line under the page totals, "{total}" becoming the grand total.
    QString pageGrandTotal;
    // The mask the sums are shown with, under the grid and on paper; empty for each column's own.
    QString sumMask;
    // When 0 or more, every amount is rounded to this many decimals before it is added, so the sums
    // are exact (whole ten-thousandths for 4).
    int sumDecimals = -1;
    // "{page}" becomes the page number, "{pages}" the page count.
    QString pageFooter = QStringLiteral("หน้า {page}");
    // Printed at the right under the title on every page, with the same replacements; empty for none.
    QString pageHeader;
    // The printed title when it differs from the window's caption.
    QString printTitle;
    // Lines printed under the title on every page, read when the report runs (the company's name
    // and tax number, say).
    std::function<QStringList(Connection& connection)> heading;
    // Lines after those, made from the rows the report read (the month of the first row's bill, say).
    std::function<QStringList(const Rows& rows)> headingFromRows;
    // A remark read when the report runs (that the figures are before VAT, say): shown under the
    // grid, printed with the heading and written in the files' first rows; empty for none.
    std::function<QString(Connection& connection)> note;
    // Once the report has run, a new choice in a parameter runs it again.
    bool rerunOnChange = false;
    // The page header also carries the date and time of printing.
    bool printedAt = false;
    // The page header also carries "วันที่" and the date of printing.
    bool printsDate = false;
    // A line under the grid and in every page footer (what a status code means, say).
    QString legend;
    // Rows counted by a column's value, under the grid and at the report's end.
    QList<ReportCount> counted;
    std::optional<CellCopy> cellCopy;

    QSizeF paper{215.9, 279.4};
    QMarginsF margins{10, 10, 10, 10};
    // The menu shows the print preview at once instead of a report window.
    bool straightToPreview = false;

    QString runCaption = QStringLiteral("ประมวลผล");
    QString closeCaption = QStringLiteral("เลิก");
    QList<ReportButton> buttons = {
        {QStringLiteral("previewButton"), QStringLiteral("แสดงก่อนพิมพ์"), OutputMode::Preview},
        {QStringLiteral("printButton"), QStringLiteral("พิมพ์"), OutputMode::Print},
    };
    // The buttons show only while the result has rows, rather than being enabled after the first run.
    bool buttonsNeedRows = false;
    // Under the grid in place of the summed columns' sums, when set.
    QList<ReportTotal> windowTotals;
    std::optional<ReportChart> chart;
};

// One printing of a report: the values it ran with, its style and the lines under its title.
struct ReportPrint
{
    ReportValues values;
    ReportStyle style = ReportStyle::Detailed;
    QStringList heading = {};
    // The button's own layout, when it has one.
    std::optional<GridColumns> columns = {};
    QString title = {};
    // The report's chart as a picture, printed after the table; null for none.
    QImage chart = {};
};

// The definition's title for these values.
QString ReportTitle(const ReportDefinition& definition, const ReportValues& values);

// The columns the printed table shows, in their order.
GridColumns PrintedColumns(const ReportDefinition& definition);

// The counts of the definition's `counted`, in their order.
QList<double> ReportCounts(const ReportDefinition& definition, const Rows& rows);

// The sums of the definition's summed columns over `rows`, in the order they are listed.
QList<double> ReportSums(const ReportDefinition& definition, const Rows& rows);

// The sums and counts of a report's rows taken a block at a time, as they are read: the same
// figures as ReportSums and ReportCounts over all the rows at once.
class ReportTally
{
public:
    explicit ReportTally(const ReportDefinition& definition);
    void add(const Rows& rows);
    QList<double> sums() const;
    QList<double> counts() const { return counts_; }

private:
    const ReportDefinition& definition_;
    QList<qint64> whole_; // in units of the last decimal, with sumDecimals
    QList<double> sums_;
    QList<double> counts_;
};
// The sum of `sums`, exact in the same way as they are.
double ReportGrandTotal(const ReportDefinition& definition, const QList<double>& sums);
// The `index`th sum as the window and the paper show it; index -1 for the grand total.
QString ReportSumText(const ReportDefinition& definition, qsizetype index, double sum);

// A figure the report shows under its grid, as the window shows it and the paper and the files
// carry it.
struct ReportFigure
{
    // The label's object name in the window.
    QString name;
    // The caption of the panel it stands in, or empty.
    QString panel;
    QString caption;
    double value = 0;
    // As the window shows it.
    QString text;
    // The decimals its text shows, which the files keep.
    int decimals = 2;
    // Shown after the figure ("รายการ", "บาท").
    QString unit = {};
    // The summed column whose sum it is, which the files and the paper put it under; empty for a
    // figure of its own, which they write in a labelled row.
    QString column = {};
};
// Every figure the report shows under its grid for these rows, in the order shown: its window
// totals when it has them, else the sums of its summed columns and the grand total; then its counts.
QList<ReportFigure> ReportFigures(const ReportDefinition& definition, const Rows& rows);
QList<ReportFigure> ReportFigures(const ReportDefinition& definition, const ReportTally& tally);
// A figure's caption with its panel's, as a labelled row reads it ("รายรับ รวม").
QString ReportFigureLabel(const ReportFigure& figure);

// What a report prints and exports beside its rows, read on the same connection as they are.
struct ReportRun
{
    ReportValues values;
    Rows rows;
    // The lines under the title, the note included.
    QStringList heading = {};
    QString note = {};
    // The chart drawn from the rows, for the printed form; null until a window draws it.
    QImage chart = {};
    // When set, the rows are not in `rows`: they are read from the database a block at a time on
    // every call, on the connection the run was opened with.
    RowBlocks blocks = {};
};
// The run's rows a block at a time: its blocks, or its rows as one.
RowBlocks RowBlocksOf(const ReportRun& run);
// Reads the rows and the heading for these values. Throws DbError.
ReportRun RunReport(const ReportDefinition& definition, Connection& connection, const ReportValues& values);
// The same, for writing to a file: a definition that reads its rows in blocks leaves them in the
// database, to be read as the file is written, on `connection`, which must stay open meanwhile.
// A file with the chart (`withChart`, of a report that has one) needs every row at once.
ReportRun RunReportForFile(const ReportDefinition& definition, Connection& connection,
                           const ReportValues& values, bool withChart);

// What the values choose, a line for each parameter the user chooses or the command line gives
// ("ตั้งแต่วันที่ 01/03/2567", "เดือนภาษี 03/2567"), for the files to name the period they cover.
QStringList ReportChoiceLines(const ReportDefinition& definition, const ReportValues& values);

// Whether `text` is a value the parameter accepts: a date that exists (ThaiDateFromText), a month
// "MM/YYYY" (the month 01 … 12, a Buddhist year of four digits from 544), one of the choices; any
// text for a text parameter.
bool IsReportValue(const ReportParameter& parameter, const QString& text);
// A month as "MM/YYYY" from the month and year as typed ("3", "2567"); empty when either is wrong.
QString ReportMonth(const QString& month, const QString& year);
// The month and the year of a month value.
inline QString MonthOf(const QString& monthValue)
{
    return monthValue.section(QLatin1Char('/'), 0, 0);
}
inline QString YearOf(const QString& monthValue)
{
    return monthValue.section(QLatin1Char('/'), 1, 1);
}

// The position of `column` in `columns`, or -1.
qsizetype ColumnPosition(const GridColumns& columns, const QString& column);
// The position of `column` in the definition's (grid) column list, or -1.
qsizetype ColumnPosition(const ReportDefinition& definition, const QString& column);

} // namespace vt
