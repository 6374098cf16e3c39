#include "report/report_export.h"

#include "data/connection_settings.h"
#include "data/decimal_text.h"
#include "data/output_file.h"
#include "data/tovifunc.h"
#include "report/render.h"
#include "report/table_report.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

namespace vt {

namespace {

struct Cell
{
    enum class Kind
    {
        Empty,
        Text,
        Number,
        Date
    };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    QString mask;
    // A date cell keeps the text it was read from, which is what the CSV writes.
    QDate date;
    bool bold = false;
};

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

int decimalsOf(const QString& mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(mask.size() - point - 1);
}

// A Thai date text as a calendar date; invalid for anything else. Read digit by digit: it runs for
// every cell of a date column, twice.
QDate dateOfText(QStringView text)
{
    if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/')
        return {};
    const auto number = [text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t digit = text.at(i).unicode();
            if (digit < u'0' || digit > u'9')
                return -1;
            value = value * 10 + (digit - u'0');
        }
        return value;
    };
    const int day = number(0, 2);
    const int month = number(3, 2);
    const int year = number(6, 4);
    if (day < 0 || month < 0 || year < 0)
        return {};
    return QDate(year - 543, month, day);
}

// An empty cell: no value, or an empty text. Numbers are never empty, and are not made into text to
// find that out.
bool isEmptyValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return false;
    default:
        return value.toString().isEmpty();
    }
}

// Reads one column's cells with the column's position in the rows found once, not by name per cell.
class ColumnCells
{
public:
    ColumnCells(const GridColumn& column, const Rows& rows)
        : column_(column),
          position_(column.rowNumber || column.compute ? -1 : rows.columnIndex(column.column))
    {
    }
    // Row `row` of `rows`, the `position`th of the report.
    QVariant value(const Rows& rows, qsizetype row, qsizetype position) const
    {
        return position_ >= 0 ? rows.value(row, position_) : column_.value(rows, row, position);
    }

private:
    const GridColumn& column_;
    qsizetype position_;
};

// Dates are stored as text; a column is taken for a date column when every filled cell of it is a
// date that exists, so a spreadsheet can sort and count by them. One pass over the rows for all
// the columns, ended once none can be one.
QList<bool> dateColumnsOf(const ReportDefinition& definition, const RowBlocks& rows)
{
    const GridColumns& columns = definition.columns;
    QList<bool> any(columns.size(), false);
    QList<bool> possible(columns.size(), false);
    qsizetype open = 0;
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (!columns.at(c).isNumber()) {
            possible[c] = true;
            ++open;
        }
    if (open == 0)
        return possible;
    qsizetype position = 0;
    rows([&](const Rows& block) {
        for (qsizetype c = 0; c < columns.size() && open > 0; ++c) {
            if (!possible.at(c))
                continue;
            const ColumnCells cells(columns.at(c), block);
            for (qsizetype row = 0; row < block.size(); ++row) {
                const QVariant value = cells.value(block, row, position + row);
                if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
                    any[c] = true;
                    continue;
                }
                const QString text = value.toString();
                if (text.trimmed().isEmpty() || text == QLatin1String("  /  /    "))
                    continue;
                if (!dateOfText(text).isValid()) {
                    possible[c] = false;
                    --open;
                    break;
                }
                any[c] = true;
            }
        }
        position += block.size();
        return open > 0;
    });
    for (qsizetype c = 0; c < columns.size(); ++c)
        possible[c] = possible.at(c) && any.at(c);
    return possible;
}

Cell textCell(const QString& text, bool bold = false)
{
    Cell cell;
    cell.kind = text.isEmpty() ? Cell::Kind::Empty : Cell::Kind::Text;
    cell.text = text;
    cell.bold = bold;
    return cell;
}

Cell numberCell(double number, const QString& mask, bool bold = false)
{
    Cell cell;
    cell.kind = Cell::Kind::Number;
    cell.number = number;
    cell.mask = mask;
    cell.bold = bold;
    return cell;
}

Cell valueCell(const GridColumn& column, const QVariant& value, bool dateColumn)
{
    if (isEmptyValue(value))
        return {};
    if (column.rowNumber)
        return numberCell(value.toDouble(), QStringLiteral("0"));
    if (column.isNumber())
        return numberCell(value.toDouble(), column.mask);
    if (dateColumn) {
        Cell cell;
        cell.kind = Cell::Kind::Date;
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            cell.date = value.toDate();
            cell.text = ThaiDateText(cell.date);
        } else {
            cell.text = value.toString();
            cell.date = dateOfText(cell.text);
            // The zero date is written blank, as everywhere else.
            if (cell.date == kZeroDate)
                cell.text = ThaiDateText(cell.date);
        }
        if (cell.date.isValid())
            return cell;
    }
    return textCell(value.toString());
}

// The sums of the report under their columns, the caption in the first column left free.
QList<Cell> sumsRow(const ReportDefinition& definition, const QString& caption, const QList<double>& sums)
{
    QList<Cell> row(definition.columns.size());
    for (qsizetype i = 0; i < sums.size(); ++i) {
        const qsizetype at = ColumnPosition(definition, definition.summed.at(i));
        if (at < 0)
            continue;
        const QString mask =
            definition.sumMask.isEmpty() ? definition.columns.at(at).mask : definition.sumMask;
        row[at] = numberCell(sums.at(i), mask.isEmpty() ? QStringLiteral("##,###,##0.00") : mask, true);
    }
    for (Cell& cell : row)
        if (cell.kind == Cell::Kind::Empty) {
            cell = textCell(caption, true);
            break;
        }
    return row;
}

// The definition with the columns its grid shows, as the export writes them.
ReportDefinition onScreen(const ReportDefinition& definition)
{
    ReportDefinition shown = definition;
    shown.columns.clear();
    for (const GridColumn& column : definition.columns)
        if (column.showsInGrid())
            shown.columns.append(column);
    return shown;
}

// The column a labelled figure's value stands in: the first after the label's own that sums
// nothing, so that a spreadsheet's sum of a column never takes it in; past the table when every
// column is summed.
qsizetype figureColumn(const ReportDefinition& definition)
{
    for (qsizetype c = 1; c < definition.columns.size(); ++c)
        if (!definition.summed.contains(definition.columns.at(c).column))
            return c;
    return std::max<qsizetype>(definition.columns.size(), 1);
}

// Hands the file's rows to `write` one at a time and in order, so that nothing but a block of the
// report's own rows is held whatever their number (the rows are read twice when they come from the
// database: once to find the date columns); stops at the first row `write` refuses.
template <typename Write>
bool forEachExportRow(const ReportDefinition& definition, const ReportRun& run, Write&& write)
{
    const RowBlocks rows = RowBlocksOf(run);
    // What the file covers comes first: the report, what it was run for and its heading.
    if (!write(QList<Cell>{textCell(ReportTitle(definition, run.values).trimmed(), true)}))
        return false;
    for (const QString& line : ReportChoiceLines(definition, run.values) + run.heading)
        if (!write(QList<Cell>{textCell(line)}))
            return false;
    if (!write(QList<Cell>()))
        return false;

    QList<Cell> header;
    for (const GridColumn& column : definition.columns)
        header.append(textCell(column.caption, true));
    const QList<bool> dateColumns = dateColumnsOf(definition, rows);
    if (!write(header))
        return false;
    ReportTally tally(definition);
    QList<Cell> cells(definition.columns.size());
    qsizetype position = 0;
    bool written = true;
    rows([&](const Rows& block) {
        tally.add(block);
        QList<ColumnCells> columns;
        for (const GridColumn& column : definition.columns)
            columns.append(ColumnCells(column, block));
        for (qsizetype row = 0; row < block.size(); ++row, ++position) {
            for (qsizetype c = 0; c < definition.columns.size(); ++c)
                cells[c] = valueCell(definition.columns.at(c), columns.at(c).value(block, row, position),
                                     dateColumns.at(c));
            if (!write(cells))
                return written = false;
        }
        return true;
    });
    if (!written)
        return false;
    if (!definition.summed.isEmpty() && !write(sumsRow(definition, definition.endCaption, tally.sums())))
        return false;
    // Every other figure under the grid on a row of its own, after its label.
    const qsizetype at = figureColumn(definition);
    for (const ReportFigure& figure : ReportFigures(definition, tally)) {
        if (!figure.column.isEmpty())
            continue;
        QList<Cell> row(std::max(definition.columns.size(), at + 1));
        row[0] = textCell(ReportFigureLabel(figure), true);
        row[at] = numberCell(figure.value,
                             figure.decimals > 0 ? QStringLiteral("#,##0.") + QString(figure.decimals, u'0')
                                                 : QStringLiteral("#,##0"),
                             true);
        if (!figure.unit.isEmpty())
            row.insert(at + 1, textCell(figure.unit));
        if (!write(row))
            return false;
    }
    return true;
}

void appendCsvField(QByteArray& out, const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return;
    case Cell::Kind::Number:
        // Digits, a sign and a point: nothing to quote.
        out += RoundedDecimalText(cell.number, decimalsOf(cell.mask)).toLatin1();
        return;
    case Cell::Kind::Text:
    case Cell::Kind::Date:
        break;
    }
    const QString& text = cell.text;
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        out += '"';
        out += QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")).toUtf8();
        out += '"';
        return;
    }
    out += text.toUtf8();
}

// Writes the CSV as its rows come, a block at a time.
class CsvWriter
{
public:
    explicit CsvWriter(QIODevice& out) : out_(out) { buffer_ = QByteArrayLiteral("\xEF\xBB\xBF"); }

    bool operator()(const QList<Cell>& row)
    {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                buffer_ += ',';
            appendCsvField(buffer_, row.at(c));
        }
        buffer_ += "\r\n";
        return buffer_.size() < kBlock || flush();
    }
    bool flush()
    {
        const bool written = out_.write(buffer_) == buffer_.size();
        buffer_.clear();
        return written;
    }

private:
    static constexpr qsizetype kBlock = 1 << 16;
    QIODevice& out_;
    QByteArray buffer_;
};

std::optional<QString> writeCsv(const ReportDefinition& definition, const ReportRun& run, const QString& path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        CsvWriter csv(file);
        if (forEachExportRow(definition, run, csv) && csv.flush() && file.commit())
            return std::nullopt;
    }
    return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
}

class Workbook
{
public:
    // Written with constant memory: each row goes to a temporary file in `scratch` as the next
    // begins, so a long report's cells never stand in memory (its strings are written in place
    // rather than shared).
    Workbook(const QString& path, const QString& scratch)
    {
        const QByteArray file = path.toUtf8();
        scratch_ = scratch.toUtf8();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = scratch_.data();
        book_ = workbook_new_opt(file.constData(), &options);
    }
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    // Closing writes the file.
    lxw_error close()
    {
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

    lxw_format* format(const QString& numberFormat, bool bold)
    {
        const QString key = numberFormat + (bold ? QStringLiteral("|b") : QString());
        if (lxw_format* known = formats_.value(key))
            return known;
        lxw_format* made = workbook_add_format(book_);
        if (!numberFormat.isEmpty())
            format_set_num_format(made, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(made);
        formats_.insert(key, made);
        return made;
    }

private:
    QByteArray scratch_;
    lxw_workbook* book_ = nullptr;
    QHash<QString, lxw_format*> formats_;
};

// Day, month and year as the accountant reads them: the Buddhist-era year (calendar 07).
const QString kXlsxDateFormat = QStringLiteral("[$-1070000]dd/mm/yyyy");

std::optional<QString> writeXlsx(const ReportDefinition& definition, const ReportRun& run,
                                 const QString& path)
{
    const QString failed = QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2");
    // The library writes a file by name; it is made aside and then put in place whole.
    QTemporaryDir aside;
    if (!aside.isValid())
        return failed.arg(path, aside.errorString());
    const QString made = aside.filePath(QStringLiteral("report.xlsx"));
    {
        Workbook book(made, aside.path());
        if (!book.get())
            return failed.arg(path, QStringLiteral("xlsxwriter"));
        lxw_worksheet* sheet =
            workbook_add_worksheet(book.get(), definition.name.left(31).toUtf8().constData());
        // The workbook's properties name the report and what it covers as well as its first rows.
        const QByteArray title = ReportTitle(definition, run.values).trimmed().toUtf8();
        const QByteArray subject =
            ReportChoiceLines(definition, run.values).join(QStringLiteral("  ")).toUtf8();
        const QByteArray keywords = definition.name.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.constData());
        properties.subject = const_cast<char*>(subject.constData());
        properties.keywords = const_cast<char*>(keywords.constData());
        workbook_set_properties(book.get(), &properties);

        for (qsizetype c = 0; c < definition.columns.size(); ++c) {
            const int width = definition.columns.at(c).width;
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width > 0 ? width + 2 : 16, nullptr);
        }
        lxw_row_t row = 0;
        QString error;
        forEachExportRow(definition, run, [&](const QList<Cell>& cells) {
            for (qsizetype c = 0; c < cells.size() && error.isEmpty(); ++c) {
                const Cell& cell = cells.at(c);
                const auto column = lxw_col_t(c);
                lxw_error written = LXW_NO_ERROR;
                switch (cell.kind) {
                case Cell::Kind::Empty:
                    break;
                case Cell::Kind::Text:
                    written = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(),
                                                     book.format(QString(), cell.bold));
                    break;
                case Cell::Kind::Number:
                    written = worksheet_write_number(sheet, row, column, cell.number,
                                                     book.format(cell.mask, cell.bold));
                    break;
                case Cell::Kind::Date: {
                    lxw_datetime date{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0.0};
                    written = worksheet_write_datetime(sheet, row, column, &date,
                                                       book.format(kXlsxDateFormat, cell.bold));
                    break;
                }
                }
                if (written != LXW_NO_ERROR)
                    error = QString::fromUtf8(lxw_strerror(written));
            }
            ++row;
            return error.isEmpty();
        });
        if (!error.isEmpty())
            return failed.arg(path, error);
        worksheet_freeze_panes(sheet, 1, 0);
        if (const lxw_error error = book.close(); error != LXW_NO_ERROR)
            return failed.arg(path, QString::fromUtf8(lxw_strerror(error)));
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return failed.arg(path, file.errorString());
    // Copied a block at a time into the file put in place whole.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return failed.arg(path, target.errorString());
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty() || target.write(block) != block.size())
            return failed.arg(path, block.isEmpty() ? file.errorString() : target.errorString());
    }
    if (!target.flush() || !target.commit())
        return failed.arg(path, target.errorString());
    return std::nullopt;
}

} // namespace

std::optional<ExportFormat> ExportFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("xlsx"))
        return ExportFormat::Xlsx;
    if (suffix == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    return std::nullopt;
}

QByteArray ReportCsv(const ReportDefinition& definition, const ReportRun& run)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    CsvWriter csv(out);
    forEachExportRow(onScreen(definition), run, csv);
    csv.flush();
    return bytes;
}

std::optional<QString> ExportReport(const ReportDefinition& definition, const ReportRun& run,
                                    const QString& path)
{
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refusal;
    switch (ExportFormatOf(path).value_or(ExportFormat::Csv)) {
    case ExportFormat::Csv:
        return writeCsv(onScreen(definition), run, path);
    case ExportFormat::Xlsx:
        return writeXlsx(onScreen(definition), run, path);
    case ExportFormat::Pdf:
        return WritePdf(ReportDocument(definition, RowBlocksOf(run),
                                       {run.values, ReportStyle::Detailed, run.heading, {}, {}, run.chart}),
                        path);
    }
    return std::nullopt;
}

QString ExportFileFilter()
{
    return QStringLiteral("CSV (*.csv);;Excel (*.xlsx);;PDF (*.pdf)");
}

} // namespace vt
