#include "report/table_report.h"

#include "data/clock.h"
#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "report/report_layout.h"

#include <algorithm>

namespace vt {

namespace {

// About the width of one character of the table's font, in millimetres.
constexpr double kCharacterWidth = 1.9;
constexpr double kCellInset = 1.0;
constexpr double kRowHeight = 6.0;
constexpr double kTableFont = 10.0;

TextStyle style(double pointSize, bool bold, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextStyle style;
    style.pointSize = pointSize;
    style.bold = bold;
    style.alignment = alignment;
    return style;
}

struct Span
{
    double x = 0;
    double width = 0;
};

// Columns with a width get it; those without share what is left. A table wider than the page is
// narrowed evenly.
QList<Span> spansFor(const GridColumns& columns, double pageWidth)
{
    double fixed = 0;
    int flexible = 0;
    for (const GridColumn& column : columns) {
        fixed += column.width * kCharacterWidth + 2 * kCellInset;
        flexible += column.width > 0 ? 0 : 1;
    }
    const double share = flexible > 0 ? std::max((pageWidth - fixed) / flexible, 15.0) : 0;
    const double total = fixed + share * flexible;
    const double scale = total > pageWidth ? pageWidth / total : 1.0;
    QList<Span> spans;
    double x = 0;
    for (const GridColumn& column : columns) {
        const double width =
            (column.width > 0 ? column.width * kCharacterWidth + 2 * kCellInset : share) * scale;
        spans.append({x, width});
        x += width;
    }
    return spans;
}

// The definition as it prints: its printed columns under their printed headings, its printed title.
ReportDefinition printedForm(const ReportDefinition& definition)
{
    ReportDefinition printed = definition;
    printed.columns.clear();
    for (GridColumn column : definition.columns) {
        if (!column.isPrinted())
            continue;
        if (!column.printedCaption.isEmpty())
            column.caption = column.printedCaption;
        printed.columns.append(column);
    }
    if (!definition.printedTitle.isEmpty())
        printed.title = definition.printedTitle;
    return printed;
}

class TablePrinter
{
public:
    TablePrinter(const ReportDefinition& definition, const Rows& rows)
        : d_(printedForm(definition)), rows_(rows), report_(d_.title, d_.paper, d_.margins),
          spans_(spansFor(d_.columns, report_.contentWidth()))
    {
        for (const QString& summed : d_.summed)
            summedAt_.append(ColumnPosition(d_, summed));
    }

    LaidOutDocument build()
    {
        pageHeader();
        columnHeader();
        details();
        summary();
        pageFooter();
        return report_.layout();
    }

private:
    void cell(Band& band, qsizetype column, double y, const QString& text, bool bold = false)
    {
        const Span& span = spans_.at(column);
        band.text(span.x + kCellInset, y, span.width - 2 * kCellInset, kRowHeight, text,
                  style(kTableFont, bold, d_.columns.at(column).alignment));
    }

    // A sums line: the caption in the first column that shows neither a sum nor a repeated value.
    Band sumsLine(const QString& caption, const QList<double>& sums, qsizetype lastRowOfGroup = -1)
    {
        Band band(kRowHeight + 1);
        QList<bool> taken(d_.columns.size(), false);
        for (qsizetype i = 0; i < sums.size(); ++i) {
            const qsizetype at = summedAt_.at(i);
            if (at < 0)
                continue;
            const GridColumn& column = d_.columns.at(at);
            cell(band, at, 1, column.isNumber() ? column.text(sums.at(i)) : AmountText(sums.at(i)), true);
            taken[at] = true;
            band.line(spans_.at(at).x, 0.5, spans_.at(at).x + spans_.at(at).width, 0.5);
        }
        if (lastRowOfGroup >= 0 && d_.group) {
            for (const QString& repeated : d_.group->repeatedColumns) {
                const qsizetype at = ColumnPosition(d_, repeated);
                if (at < 0)
                    continue;
                const GridColumn& column = d_.columns.at(at);
                cell(band, at, 1, column.text(column.value(rows_, lastRowOfGroup, lastRowOfGroup)), true);
                taken[at] = true;
            }
        }
        // The caption may run on over the free columns after its own (a narrow running number).
        const auto free = std::find(taken.cbegin(), taken.cend(), false);
        if (free != taken.cend() && !caption.isEmpty()) {
            const auto end = std::find(free, taken.cend(), true);
            const Span& first = spans_.at(free - taken.cbegin());
            const Span& last = spans_.at(end - taken.cbegin() - 1);
            band.text(first.x + kCellInset, 1, last.x + last.width - first.x - 2 * kCellInset, kRowHeight,
                      caption, style(kTableFont, true));
        }
        return band;
    }

    void pageHeader()
    {
        report_.pageHeader.setHeight(12);
        report_.pageHeader.text(0, 0, report_.contentWidth(), 9, d_.title,
                                style(14, true, Qt::AlignHCenter | Qt::AlignVCenter));
        if (d_.printsDate)
            report_.pageHeader.text(report_.contentWidth() - 40, 0, 40, 9,
                                    QStringLiteral("วันที่ ") + ThaiDateText(Clock::today()),
                                    style(9, false, Qt::AlignRight | Qt::AlignVCenter));
    }

    void columnHeader()
    {
        Band& band = report_.columnHeader;
        band.setHeight(kRowHeight + 2);
        for (qsizetype column = 0; column < d_.columns.size(); ++column)
            cell(band, column, 0, d_.columns.at(column).caption, true);
        band.line(0, 0, report_.contentWidth(), 0);
        band.line(0, kRowHeight + 1, report_.contentWidth(), kRowHeight + 1);
    }

    void details()
    {
        QList<double> groupSums(d_.summed.size(), 0.0);
        for (qsizetype row = 0; row < rows_.size(); ++row) {
            Band band(kRowHeight);
            for (qsizetype column = 0; column < d_.columns.size(); ++column) {
                const GridColumn& shown = d_.columns.at(column);
                cell(band, column, 0, shown.text(shown.value(rows_, row, row)));
            }
            QList<double> amounts;
            for (const QString& summed : d_.summed)
                amounts.append(rows_.number(row, summed));
            report_.addDetail(band, amounts);

            if (!d_.group)
                continue;
            for (qsizetype i = 0; i < amounts.size(); ++i)
                groupSums[i] += amounts.at(i);
            const bool groupEnds = row + 1 == rows_.size() || rows_.text(row + 1, d_.group->keyColumn) !=
                                                                  rows_.text(row, d_.group->keyColumn);
            if (groupEnds) {
                report_.addDetail(sumsLine(d_.group->caption, groupSums, row));
                groupSums.fill(0.0);
            }
        }
    }

    void summary()
    {
        if (!d_.summed.isEmpty()) {
            report_.summary = sumsLine(d_.endCaption, ReportSums(d_, rows_));
            report_.summary.line(0, 0, report_.contentWidth(), 0);
        }
        const QList<double> counts = ReportCounts(d_, rows_);
        for (qsizetype i = 0; i < counts.size(); ++i) {
            const ReportCount& count = d_.counted.at(i);
            const double y = report_.summary.height() + (i == 0 ? 1 : 0);
            report_.summary.text(0, y, 40, kRowHeight, count.caption, style(kTableFont, true));
            report_.summary.text(40, y, 35, kRowHeight, MaskedNumberText(counts.at(i), count.mask),
                                 style(kTableFont, true, Qt::AlignRight | Qt::AlignVCenter));
            report_.summary.setHeight(y + kRowHeight);
        }
    }

    void pageFooter()
    {
        const bool withTotals = !d_.pageTotalCaption.isEmpty() && !d_.summed.isEmpty();
        const double pageLineAt = withTotals ? kRowHeight + 2 : 0;
        report_.pageFooter.setHeight(pageLineAt + kRowHeight);
        report_.pageFooter.text(0, pageLineAt, report_.contentWidth(), kRowHeight, d_.pageFooter,
                                style(9, false, Qt::AlignRight | Qt::AlignVCenter));
        if (!d_.legend.isEmpty())
            report_.pageFooter.text(0, pageLineAt, report_.contentWidth() * 0.7, kRowHeight, d_.legend,
                                    style(9, false));
        if (withTotals)
            report_.fillPageFooter = [this](Band& footer, const PageTotals& totals) {
                QList<double> running = totals.running;
                running.resize(d_.summed.size(), 0.0);
                footer.add(sumsLine(d_.pageTotalCaption, running));
            };
    }

    const ReportDefinition d_;
    const Rows& rows_;
    ReportLayout report_;
    QList<Span> spans_;
    QList<qsizetype> summedAt_;
};

} // namespace

LaidOutDocument LayOutReport(const ReportDefinition& definition, const Rows& rows)
{
    return TablePrinter(definition, rows).build();
}

} // namespace vt
