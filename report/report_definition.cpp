#include "report/report_definition.h"

#include "data/decimal_text.h"
#include "data/tovifunc.h"

#include <cmath>

namespace vt {

namespace {

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// The decimals a shown number has after its point.
int decimalsOf(const QString& shown)
{
    const qsizetype point = shown.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(shown.size() - point - 1);
}

// A period must name real days: day 00, a negative day or year 0000 would still make a date key,
// and the report would cover another period.
bool isDate(const QString& text)
{
    return ThaiDateFromText(text).has_value();
}

} // namespace

ReportTally::ReportTally(const ReportDefinition& definition)
    : definition_(definition), whole_(definition.summed.size(), 0), sums_(definition.summed.size(), 0.0),
      counts_(definition.counted.size(), 0.0)
{
}

void ReportTally::add(const Rows& rows)
{
    const qsizetype summed = sums_.size();
    QList<qsizetype> columns(summed);
    for (qsizetype i = 0; i < summed; ++i)
        columns[i] = rows.columnIndex(definition_.summed.at(i));
    if (definition_.sumDecimals >= 0) {
        // Whole units of the last decimal, added as integers: no error piles up over many rows.
        const double scale = std::pow(10.0, definition_.sumDecimals);
        for (qsizetype row = 0; row < rows.size(); ++row)
            for (qsizetype i = 0; i < summed; ++i)
                whole_[i] += std::llround(rows.value(row, columns.at(i)).toDouble() * scale);
    } else {
        for (qsizetype row = 0; row < rows.size(); ++row)
            for (qsizetype i = 0; i < summed; ++i)
                sums_[i] += rows.value(row, columns.at(i)).toDouble();
    }
    for (qsizetype i = 0; i < counts_.size(); ++i) {
        const ReportCount& count = definition_.counted.at(i);
        const qsizetype column = rows.columnIndex(count.column);
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (count.value.isEmpty())
                counts_[i] += rows.value(row, column).toDouble();
            else if (rows.value(row, column).toString() == count.value)
                counts_[i] += 1;
        }
    }
}

QList<double> ReportTally::sums() const
{
    if (definition_.sumDecimals < 0)
        return sums_;
    const double scale = std::pow(10.0, definition_.sumDecimals);
    QList<double> sums(whole_.size());
    for (qsizetype i = 0; i < whole_.size(); ++i)
        sums[i] = double(whole_.at(i)) / scale;
    return sums;
}

QList<double> ReportSums(const ReportDefinition& definition, const Rows& rows)
{
    ReportTally tally(definition);
    tally.add(rows);
    return tally.sums();
}

double ReportGrandTotal(const ReportDefinition& definition, const QList<double>& sums)
{
    if (definition.sumDecimals >= 0) {
        const double scale = std::pow(10.0, definition.sumDecimals);
        qint64 whole = 0;
        for (double sum : sums)
            whole += std::llround(sum * scale);
        return double(whole) / scale;
    }
    double total = 0;
    for (double sum : sums)
        total += sum;
    return total;
}

QString ReportSumText(const ReportDefinition& definition, qsizetype index, double sum)
{
    if (!definition.sumMask.isEmpty())
        return MaskedNumberText(sum, definition.sumMask);
    const qsizetype at = ColumnPosition(definition, definition.summed.value(index));
    if (at >= 0 && !definition.columns.at(at).mask.isEmpty())
        return definition.columns.at(at).text(sum);
    return AmountText(sum);
}

qsizetype ColumnPosition(const GridColumns& columns, const QString& column)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).column == column)
            return i;
    return -1;
}

ReportRun RunReport(const ReportDefinition& definition, Connection& connection, const ReportValues& values)
{
    ReportRun run;
    run.values = values;
    run.rows = definition.query(connection, values);
    if (definition.heading)
        run.heading = definition.heading(connection);
    if (definition.headingFromRows)
        run.heading += definition.headingFromRows(run.rows);
    if (definition.note) {
        run.note = definition.note(connection);
        if (!run.note.isEmpty())
            run.heading.append(run.note);
    }
    return run;
}

ReportRun RunReportForFile(const ReportDefinition& definition, Connection& connection,
                           const ReportValues& values, bool withChart)
{
    // A chart is drawn from all the rows at once.
    if (!definition.queryBlocks || (withChart && definition.chart))
        return RunReport(definition, connection, values);
    ReportRun run;
    run.values = values;
    run.blocks = [&definition, &connection, values](const std::function<bool(const Rows& block)>& take) {
        definition.queryBlocks(connection, values, [&take](Rows&& block) { return take(block); });
    };
    if (definition.heading)
        run.heading = definition.heading(connection);
    if (definition.headingFromRows) {
        // Made from the first rows: the first block, read and let go.
        Rows first;
        run.blocks([&first](const Rows& block) {
            first = block;
            return false;
        });
        run.heading += definition.headingFromRows(first);
    }
    if (definition.note) {
        run.note = definition.note(connection);
        if (!run.note.isEmpty())
            run.heading.append(run.note);
    }
    return run;
}

RowBlocks RowBlocksOf(const Rows& rows)
{
    return [rows](const std::function<bool(const Rows& block)>& take) { take(rows); };
}

RowBlocks RowBlocksOf(const ReportRun& run)
{
    return run.blocks ? run.blocks : RowBlocksOf(run.rows);
}

QStringList ReportChoiceLines(const ReportDefinition& definition, const ReportValues& values)
{
    QStringList lines;
    for (const ReportParameter& parameter : definition.parameters) {
        const QString value = values.value(parameter.name).trimmed();
        // A fixed choice is named by the title already.
        if (!value.isEmpty() && !parameter.fixed)
            lines.append(parameter.caption.trimmed() + QLatin1Char(' ') + value);
    }
    return lines;
}

QList<ReportFigure> ReportFigures(const ReportDefinition& definition, const Rows& rows)
{
    ReportTally tally(definition);
    tally.add(rows);
    return ReportFigures(definition, tally);
}

QList<ReportFigure> ReportFigures(const ReportDefinition& definition, const ReportTally& tally)
{
    QList<ReportFigure> figures;
    const QList<double> sums = tally.sums();
    if (!definition.windowTotals.isEmpty()) {
        for (const ReportTotal& total : definition.windowTotals) {
            const double value = total.value(sums);
            figures.append({total.name, total.panel, total.caption, value, AmountText(value), 2});
        }
    } else {
        for (qsizetype i = 0; i < sums.size(); ++i) {
            const QString& column = definition.summed.at(i);
            const qsizetype at = ColumnPosition(definition, column);
            const QString text = ReportSumText(definition, i, sums.at(i));
            figures.append({QStringLiteral("sum_") + column,
                            QString(),
                            at >= 0 ? definition.columns.at(at).caption : column,
                            sums.at(i),
                            text,
                            decimalsOf(text),
                            {},
                            column});
        }
        if (!definition.grandTotalCaption.isEmpty() && !sums.isEmpty()) {
            const double total = ReportGrandTotal(definition, sums);
            const QString text = ReportSumText(definition, -1, total);
            figures.append({QStringLiteral("grandTotal"), QString(), definition.grandTotalCaption, total,
                            text, decimalsOf(text)});
        }
    }
    const QList<double> counts = tally.counts();
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const ReportCount& count = definition.counted.at(i);
        const QString text = MaskedNumberText(counts.at(i), count.mask);
        figures.append({QStringLiteral("count_%1").arg(i), QString(), count.caption, counts.at(i), text,
                        decimalsOf(text), count.unit});
    }
    return figures;
}

QString ReportFigureLabel(const ReportFigure& figure)
{
    return figure.panel.isEmpty() ? figure.caption : figure.panel + QLatin1Char(' ') + figure.caption;
}

bool IsReportValue(const ReportParameter& parameter, const QString& text)
{
    switch (parameter.kind) {
    case ReportParameter::Kind::Date:
        return isDate(text);
    case ReportParameter::Kind::Month:
        return text.size() == 7 && ReportMonth(MonthOf(text), YearOf(text)) == text;
    case ReportParameter::Kind::Choice:
        return parameter.choices.contains(text);
    case ReportParameter::Kind::Text:
        return true;
    }
    return false;
}

QString ReportMonth(const QString& month, const QString& year)
{
    const QString m = month.trimmed();
    const QString y = year.trimmed();
    if (m.size() > 2 || !allDigits(m) || m.toInt() < 1 || m.toInt() > 12 || y.size() != 4 || !allDigits(y) ||
        y.toInt() <= kBuddhistEraOffset)
        return {};
    return QStringLiteral("%1/%2").arg(m.toInt(), 2, 10, QLatin1Char('0')).arg(y);
}

qsizetype ColumnPosition(const ReportDefinition& definition, const QString& column)
{
    return ColumnPosition(definition.columns, column);
}

QString ReportTitle(const ReportDefinition& definition, const ReportValues& values)
{
    return definition.titleFor ? definition.titleFor(values) : definition.title;
}

GridColumns PrintedColumns(const ReportDefinition& definition)
{
    GridColumns printed;
    for (const GridColumn& column :
         definition.printedColumns ? *definition.printedColumns : definition.columns)
        if (column.isPrinted())
            printed.append(column);
    return printed;
}

QList<double> ReportCounts(const ReportDefinition& definition, const Rows& rows)
{
    ReportTally tally(definition);
    tally.add(rows);
    return tally.counts();
}

} // namespace vt
