#include "report/table_report.h"

#include "data/clock.h"
#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "report/render.h"
#include "report/report_layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <optional>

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

// The printed caption of a column.
QString captionOf(const GridColumn& column)
{
    return column.printCaption.isEmpty() ? column.caption : column.printCaption;
}

// How wide a caption stands on paper in the table's bold type, in millimetres, insets included.
double captionWidth(const QString& caption)
{
    static const QImage paper = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(300 / 0.0254));
        image.setDotsPerMeterY(qRound(300 / 0.0254));
        return image;
    }();
    QFont font;
    font.setFamilies(DocumentFontFamilies());
    font.setPointSizeF(kTableFont);
    font.setBold(true);
    double widest = 0;
    for (const QString& line : caption.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetricsF(font, &paper).horizontalAdvance(line));
    return widest / (300 / 25.4) + 2 * kCellInset;
}

// Columns with a width get it, or their caption's width when that is more; those without share
// what is left, each at least as wide as its caption where the page allows. A table wider than the
// page is narrowed evenly; a caption that then does not fit goes on two lines or is set smaller.
QList<Span> spansFor(const GridColumns& columns, double pageWidth)
{
    QList<double> wanted;
    double fixed = 0;
    int flexible = 0;
    for (const GridColumn& column : columns) {
        const double caption = captionWidth(captionOf(column));
        if (column.width > 0) {
            wanted.append(std::max(column.width * kCharacterWidth + 2 * kCellInset, caption));
            fixed += wanted.last();
        } else {
            wanted.append(std::max(caption, 15.0));
            ++flexible;
        }
    }
    // What is left is shared evenly, a caption wider than the share keeping its width.
    double share = 0;
    if (flexible > 0) {
        QList<double> flexibleWanted;
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns.at(i).width <= 0)
                flexibleWanted.append(wanted.at(i));
        std::sort(flexibleWanted.begin(), flexibleWanted.end(), std::greater<>());
        double left = pageWidth - fixed;
        int sharing = flexible;
        for (double width : flexibleWanted) {
            share = std::max(left / sharing, 15.0);
            if (width <= share)
                break;
            left -= width;
            --sharing;
        }
    }
    QList<double> widths;
    double total = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        widths.append(columns.at(i).width > 0 ? wanted.at(i) : std::max(wanted.at(i), share));
        total += widths.last();
    }
    const double scale = total > pageWidth ? pageWidth / total : 1.0;
    QList<Span> spans;
    double x = 0;
    for (const double width : widths) {
        spans.append({x, width * scale});
        x += width * scale;
    }
    return spans;
}

class TablePrinter
{
public:
    TablePrinter(const ReportDefinition& definition, RowBlocks rows, const ReportPrint& print)
        : d_(definition), rows_(std::move(rows)), heading_(print.heading),
          columns_(columnsFor(definition, print)),
          summary_(print.style == ReportStyle::Summary && definition.group),
          title_(!print.title.isEmpty()            ? print.title
                 : definition.printTitle.isEmpty() ? ReportTitle(definition, print.values)
                                                   : definition.printTitle),
          chart_(print.chart), report_(title_, definition.paper, definition.margins),
          spans_(spansFor(columns_, report_.contentWidth()))
    {
        for (const QString& summed : d_.summed)
            summedAt_.append(ColumnPosition(columns_, summed));
    }

    // The bands that repeat and the chart are made at once; the details and the summary after them
    // as the pages are laid out, on every pass.
    void build()
    {
        pageHeader();
        columnHeader();
        report_.detailFeed = [this](const ReportLayout::DetailSink& add) { details(add); };
        // The sums at the end are those of the rows just laid out.
        report_.summaryAfterDetails = [this] { return summary(); };
        chart();
        pageFooter();
    }

    const ReportLayout& layout() const { return report_; }
    const QString& title() const { return title_; }

private:
    static GridColumns columnsFor(const ReportDefinition& definition, const ReportPrint& print)
    {
        GridColumns printed;
        if (!print.columns) {
            printed = PrintedColumns(definition);
        } else {
            for (const GridColumn& column : *print.columns)
                if (column.isPrinted())
                    printed.append(column);
        }
        if (definition.printCaptionsFor) {
            const QHash<QString, QString> captions = definition.printCaptionsFor(print.values);
            for (GridColumn& column : printed)
                if (const auto caption = captions.constFind(column.column); caption != captions.cend())
                    column.printCaption = *caption;
        }
        return printed;
    }

    // The whole width of the table, as tall as the picture's shape asks, after a gap.
    void chart()
    {
        if (chart_.isNull())
            return;
        constexpr double kGap = 4;
        const double width = report_.contentWidth();
        const double height = width * chart_.height() / std::max(chart_.width(), 1);
        Band band(kGap + height);
        band.picture(0, kGap, width, height, chart_);
        report_.closing.append(band);
    }

    void cell(Band& band, qsizetype column, double y, const QString& text, bool bold = false)
    {
        const Span& span = spans_.at(column);
        TextStyle shown = style(kTableFont, bold, columns_.at(column).alignment);
        // Figures stand to the right; a long name may be cut, an amount never.
        shown.whole = columns_.at(column).alignment.testFlag(Qt::AlignRight);
        band.text(span.x + kCellInset, y, span.width - 2 * kCellInset, kRowHeight, text, shown);
    }

    // The cell of a row of a block, the row being the `position`th of the report.
    QString cellText(qsizetype column, const Rows& rows, qsizetype row, qsizetype position) const
    {
        const GridColumn& shown = columns_.at(column);
        return shown.text(shown.value(rows, row, position));
    }

    // The last row of the group that has just ended.
    struct GroupEnd
    {
        Rows rows;
        qsizetype row = -1;
        qsizetype position = -1;
    };

    // The sums in their columns, each with a line above it; `taken` marks those columns.
    Band sumsBand(const QList<double>& sums, QList<bool>& taken)
    {
        Band band(kRowHeight + 1);
        taken = QList<bool>(columns_.size(), false);
        for (qsizetype i = 0; i < sums.size(); ++i) {
            const qsizetype at = summedAt_.at(i);
            if (at < 0)
                continue;
            cell(band, at, 1, ReportSumText(d_, i, sums.at(i)), true);
            taken[at] = true;
            band.line(spans_.at(at).x, 0.5, spans_.at(at).x + spans_.at(at).width, 0.5);
        }
        return band;
    }

    // A sums line: the caption in the first column that shows neither a sum nor a repeated value.
    Band sumsLine(const QString& caption, const QList<double>& sums)
    {
        return sumsLine(caption, sums, GroupEnd());
    }
    Band sumsLine(const QString& caption, const QList<double>& sums, const GroupEnd& last)
    {
        QList<bool> taken;
        Band band = sumsBand(sums, taken);
        if (last.row >= 0 && d_.group) {
            for (const QString& repeated : d_.group->repeatedColumns) {
                const qsizetype at = ColumnPosition(columns_, repeated);
                if (at < 0)
                    continue;
                cell(band, at, 1, cellText(at, last.rows, last.row, last.position), true);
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

    // The summary's line for a group: from the left, each summary column's caption and value, then
    // the group's caption, then the sums in their columns.
    Band summaryLine(const QList<double>& sums, const GroupEnd& last)
    {
        QList<bool> taken;
        Band band = sumsBand(sums, taken);
        double x = 0;
        auto put = [&](const QString& text, int characters, bool bold) {
            const double width = characters * kCharacterWidth + 2 * kCellInset;
            band.text(x + kCellInset, 1, width - 2 * kCellInset, kRowHeight, text, style(kTableFont, bold));
            x += width;
        };
        for (const QString& shown : d_.group->summaryColumns) {
            const qsizetype at = ColumnPosition(columns_, shown);
            if (at < 0)
                continue;
            const GridColumn& column = columns_.at(at);
            put(column.caption, int(column.caption.size()), true);
            put(cellText(at, last.rows, last.row, last.position), column.width > 0 ? column.width : 12,
                false);
        }
        put(d_.group->caption, int(d_.group->caption.size()), true);
        return band;
    }

    void pageHeader()
    {
        Band& band = report_.pageHeader;
        band.text(0, 0, report_.contentWidth(), 9, title_,
                  style(14, true, Qt::AlignHCenter | Qt::AlignVCenter));
        if (d_.printedAt) {
            const QDateTime now = Clock::now();
            constexpr double kStampWidth = 40;
            band.text(report_.contentWidth() - kStampWidth, 0, kStampWidth, 9,
                      ThaiDateText(now.date()) + QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm")),
                      style(9, false, Qt::AlignRight | Qt::AlignVCenter));
        }
        if (d_.printsDate)
            band.text(report_.contentWidth() - 40, 0, 40, 9,
                      QStringLiteral("วันที่ ") + ThaiDateText(Clock::today()),
                      style(9, false, Qt::AlignRight | Qt::AlignVCenter));
        double y = 9;
        for (const QString& line : heading_) {
            band.text(0, y, report_.contentWidth(), kRowHeight, line, style(kTableFont, false));
            y += kRowHeight;
        }
        if (!d_.pageHeader.isEmpty()) {
            // Beside the first heading line, or on a line of its own.
            const double at = heading_.isEmpty() ? y : 9;
            band.text(0, at, report_.contentWidth(), kRowHeight, d_.pageHeader,
                      style(kTableFont, false, Qt::AlignRight | Qt::AlignVCenter));
            y = std::max(y, at + kRowHeight);
        }
        band.setHeight(y + 3);
    }

    // A caption is printed whole: one that is wider than its column goes on two lines (the heads
    // then take two lines' height) and is set smaller until it fits.
    void columnHeader()
    {
        Band& band = report_.columnHeader;
        QList<qsizetype> shown;
        bool twoLines = false;
        for (qsizetype column = 0; column < columns_.size(); ++column)
            if (!summary_ || summedAt_.contains(column)) {
                shown.append(column);
                twoLines = twoLines || captionWidth(captionOf(columns_.at(column))) > spans_.at(column).width + 0.1;
            }
        const double height = twoLines ? 2 * kRowHeight - 1 : kRowHeight;
        band.setHeight(height + 2);
        for (const qsizetype column : shown) {
            const Span& span = spans_.at(column);
            TextStyle caption = style(kTableFont, true, columns_.at(column).alignment);
            caption.wrap = true;
            band.text(span.x + kCellInset, 0.5, span.width - 2 * kCellInset, height, captionOf(columns_.at(column)),
                      caption);
        }
        band.line(0, 0, report_.contentWidth(), 0);
        band.line(0, height + 1, report_.contentWidth(), height + 1);
    }

    // One detail line per row (none in the summary style) and a footer after each group, the
    // rows coming a block at a time; the rows' sums are taken on the way for the summary.
    void details(const ReportLayout::DetailSink& add)
    {
        tally_.emplace(d_);
        QList<double> groupSums(d_.summed.size(), 0.0);
        GroupEnd last;
        QString lastKey;
        qsizetype position = 0;
        bool going = true;
        // The group that ended at `last`: its footer, and its sums begin again.
        const auto endGroup = [&] {
            // The summary's page totals come from its group lines, the only lines it prints.
            going = summary_ ? add(summaryLine(groupSums, last), groupSums)
                             : add(sumsLine(d_.group->caption, groupSums, last), {});
            groupSums.fill(0.0);
            return going;
        };
        rows_([&](const Rows& rows) {
            tally_->add(rows);
            QList<qsizetype> summed;
            for (const QString& column : d_.summed)
                summed.append(rows.columnIndex(column));
            const qsizetype key = d_.group ? rows.columnIndex(d_.group->keyColumn) : -1;
            for (qsizetype row = 0; row < rows.size(); ++row, ++position) {
                QString rowKey;
                if (d_.group) {
                    rowKey = rows.value(row, key).toString();
                    if (last.row >= 0 && rowKey != lastKey && !endGroup())
                        return false;
                }
                QList<double> amounts;
                for (const qsizetype column : summed)
                    amounts.append(rows.value(row, column).toDouble());
                if (!summary_) {
                    Band band(kRowHeight);
                    for (qsizetype column = 0; column < columns_.size(); ++column)
                        cell(band, column, 0, cellText(column, rows, row, position));
                    if (!(going = add(band, amounts)))
                        return false;
                }
                if (!d_.group)
                    continue;
                for (qsizetype i = 0; i < amounts.size(); ++i)
                    groupSums[i] += amounts.at(i);
                lastKey = rowKey;
                if (last.row < 0 || row == 0)
                    last.rows = rows;
                last.row = row;
                last.position = position;
            }
            return true;
        });
        if (going && d_.group && last.row >= 0)
            endGroup();
    }

    Band summary()
    {
        Band band;
        const ReportTally& tally = *tally_;
        if (!d_.summed.isEmpty() && !reportTotalsOnEveryPage()) {
            band = sumsLine(d_.endCaption, tally.sums());
            band.line(0, 0, report_.contentWidth(), 0);
        }
        // Every other figure the window shows under the grid, on a line of its own after its label.
        bool first = true;
        for (const ReportFigure& figure : ReportFigures(d_, tally)) {
            if (!figure.column.isEmpty() ||
                (figure.name == QLatin1String("grandTotal") && grandTotalInFooter()))
                continue;
            const double y = band.height() + (first ? 1 : 0);
            first = false;
            band.text(0, y, 70, kRowHeight, ReportFigureLabel(figure), style(kTableFont, true));
            band.text(70, y, 35, kRowHeight, figure.text,
                      style(kTableFont, true, Qt::AlignRight | Qt::AlignVCenter));
            if (!figure.unit.isEmpty())
                band.text(107, y, 30, kRowHeight, figure.unit, style(kTableFont, true));
            band.setHeight(y + kRowHeight);
        }
        return band;
    }

    // The page footer carries the grand total on every page.
    bool grandTotalInFooter() const
    {
        return reportTotalsOnEveryPage() && !d_.summed.isEmpty() && !d_.grandTotalCaption.isEmpty() &&
               !d_.pageGrandTotal.isEmpty();
    }

    bool reportTotalsOnEveryPage() const
    {
        return d_.pageTotalsAreReportTotals && !d_.pageTotalCaption.isEmpty();
    }

    void pageFooter()
    {
        const bool withTotals = !d_.pageTotalCaption.isEmpty() && !d_.summed.isEmpty();
        const bool withGrandTotal =
            withTotals && !d_.grandTotalCaption.isEmpty() && !d_.pageGrandTotal.isEmpty();
        const double pageLineAt = (withTotals ? kRowHeight + 2 : 0) + (withGrandTotal ? kRowHeight : 0);
        report_.pageFooter.setHeight(pageLineAt + (d_.pageFooter.isEmpty() ? 0 : kRowHeight));
        report_.pageFooter.text(0, pageLineAt, report_.contentWidth(), kRowHeight, d_.pageFooter,
                                style(9, false, Qt::AlignRight | Qt::AlignVCenter));
        if (!d_.legend.isEmpty())
            report_.pageFooter.text(0, pageLineAt, report_.contentWidth() * 0.7, kRowHeight, d_.legend,
                                    style(9, false));
        if (reportTotalsOnEveryPage()) {
            // The same for every page, so the footer is fixed once: the rows are summed first.
            ReportTally tally(d_);
            rows_([&tally](const Rows& rows) {
                tally.add(rows);
                return true;
            });
            const QList<double> sums = tally.sums();
            report_.pageFooter.add(sumsLine(d_.pageTotalCaption, sums));
            if (withGrandTotal) {
                QString total = d_.pageGrandTotal;
                total.replace(QLatin1String("{total}"),
                              ReportSumText(d_, -1, ReportGrandTotal(d_, sums)).trimmed());
                report_.pageFooter.text(0, kRowHeight + 1, report_.contentWidth(), kRowHeight, total,
                                        style(kTableFont, true, Qt::AlignRight | Qt::AlignVCenter));
            }
        } else if (withTotals)
            report_.fillPageFooter = [this](Band& footer, const PageTotals& totals) {
                QList<double> running = totals.running;
                running.resize(d_.summed.size(), 0.0);
                footer.add(sumsLine(d_.pageTotalCaption, running));
            };
    }

    const ReportDefinition& d_;
    const RowBlocks rows_;
    const QStringList heading_;
    const GridColumns columns_;
    const bool summary_;
    const QString title_;
    const QImage chart_;
    ReportLayout report_;
    QList<Span> spans_;
    QList<qsizetype> summedAt_;
    // The sums of the rows laid out so far.
    std::optional<ReportTally> tally_;
};

// The report's pages, made again from its rows on every pass; holds its own copy of what it prints,
// so a preview may outlive the window that ran the report.
class TableSource : public PageSource
{
public:
    TableSource(const ReportDefinition& definition, RowBlocks rows, const ReportPrint& print)
        : definition_(definition), printer_(definition_, std::move(rows), print)
    {
        printer_.build();
    }
    int makePages(const std::function<bool(LaidOutPage& page)>& take) const override
    {
        return printer_.layout().layOutPages(take);
    }
    const TablePrinter& printer() const { return printer_; }

private:
    const ReportDefinition definition_;
    TablePrinter printer_;
};

} // namespace

LaidOutDocument ReportDocument(const ReportDefinition& definition, RowBlocks rows, const ReportPrint& print)
{
    auto source = std::make_shared<TableSource>(definition, std::move(rows), print);
    LaidOutDocument document;
    document.title = source->printer().title();
    document.pageSize = definition.paper;
    document.source = std::move(source);
    return document;
}

LaidOutDocument ReportDocument(const ReportDefinition& definition, const Rows& rows, const ReportPrint& print)
{
    return ReportDocument(definition, RowBlocksOf(rows), print);
}

LaidOutDocument LayOutReport(const ReportDefinition& definition, const Rows& rows, const ReportPrint& print)
{
    return ReportDocument(definition, rows, print).whole();
}

} // namespace vt
