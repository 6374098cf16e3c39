#include "report/report_export.h"

#include "data/connection_settings.h"
#include "data/decimal_text.h"
#include "data/output_file.h"
#include "data/tovifunc.h"
#include "report/render.h"
#include "report/table_report.h"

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
    QDate date;
    bool bold = false;
};

using Table = QList<QList<Cell>>;

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

int decimalsOf(const QString& mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(mask.size() - point - 1);
}

// A Thai date text as a calendar date; invalid for anything else.
QDate dateOfText(const QString& text)
{
    if (text.size() != 10 || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/'))
        return {};
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = text.left(2).toInt(&dayOk);
    const int month = text.mid(3, 2).toInt(&monthOk);
    const int year = text.mid(6, 4).toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk)
        return {};
    return QDate(year - 543, month, day);
}

// Dates are stored as text; a column is taken for a date column when every filled cell of it is a
// date that exists, so a spreadsheet can sort and count by them.
bool isDateColumn(const GridColumn& column, const Rows& rows)
{
    if (column.isNumber())
        return false;
    bool any = false;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QVariant value = column.value(rows, row, row);
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            any = true;
            continue;
        }
        const QString text = value.toString();
        if (text.trimmed().isEmpty() || text == QLatin1String("  /  /    "))
            continue;
        if (!dateOfText(text).isValid())
            return false;
        any = true;
    }
    return any;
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
    if (value.isNull() || value.toString().isEmpty())
        return {};
    if (column.rowNumber)
        return numberCell(value.toDouble(), QStringLiteral("0"));
    if (column.isNumber())
        return numberCell(value.toDouble(), column.mask);
    if (dateColumn) {
        Cell cell;
        cell.kind = Cell::Kind::Date;
        cell.date = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime
                        ? value.toDate()
                        : dateOfText(value.toString());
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

Table exportTable(const ReportDefinition& definition, const ReportRun& run)
{
    const Rows& rows = run.rows;
    Table table;
    // What the file covers comes first: the report, what it was run for and its heading.
    table.append({textCell(ReportTitle(definition, run.values).trimmed(), true)});
    for (const QString& line : ReportChoiceLines(definition, run.values) + run.heading)
        table.append({textCell(line)});
    table.append(QList<Cell>());

    QList<Cell> header;
    QList<bool> dateColumns;
    for (const GridColumn& column : definition.columns) {
        header.append(textCell(column.caption, true));
        dateColumns.append(isDateColumn(column, rows));
    }
    table.append(header);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        QList<Cell> cells;
        for (qsizetype c = 0; c < definition.columns.size(); ++c) {
            const GridColumn& column = definition.columns.at(c);
            cells.append(valueCell(column, column.value(rows, row, row), dateColumns.at(c)));
        }
        table.append(cells);
    }
    if (!definition.summed.isEmpty())
        table.append(sumsRow(definition, definition.endCaption, ReportSums(definition, rows)));
    // Every other figure under the grid on a row of its own, after its label.
    const qsizetype at = figureColumn(definition);
    for (const ReportFigure& figure : ReportFigures(definition, rows)) {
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
        table.append(row);
    }
    return table;
}

QString csvField(const Cell& cell)
{
    QString text;
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Text:
        text = cell.text;
        break;
    case Cell::Kind::Number:
        text = RoundedDecimalText(cell.number, decimalsOf(cell.mask));
        break;
    case Cell::Kind::Date:
        text = ThaiDateText(cell.date);
        break;
    }
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    return text;
}

// A finished file takes the place of the old one only whole: a full disk or a crash leaves the old
// file as it was.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

class Workbook
{
public:
    explicit Workbook(const QString& path) : book_(workbook_new(path.toUtf8().constData())) {}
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
    lxw_workbook* book_;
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
        Workbook book(made);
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
        const Table table = exportTable(definition, run);
        for (qsizetype r = 0; r < table.size(); ++r) {
            for (qsizetype c = 0; c < table.at(r).size(); ++c) {
                const Cell& cell = table.at(r).at(c);
                const auto row = lxw_row_t(r);
                const auto column = lxw_col_t(c);
                lxw_error error = LXW_NO_ERROR;
                switch (cell.kind) {
                case Cell::Kind::Empty:
                    break;
                case Cell::Kind::Text:
                    error = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(),
                                                   book.format(QString(), cell.bold));
                    break;
                case Cell::Kind::Number:
                    error = worksheet_write_number(sheet, row, column, cell.number,
                                                   book.format(cell.mask, cell.bold));
                    break;
                case Cell::Kind::Date: {
                    lxw_datetime date{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0.0};
                    error = worksheet_write_datetime(sheet, row, column, &date,
                                                     book.format(kXlsxDateFormat, cell.bold));
                    break;
                }
                }
                if (error != LXW_NO_ERROR)
                    return failed.arg(path, QString::fromUtf8(lxw_strerror(error)));
            }
        }
        worksheet_freeze_panes(sheet, 1, 0);
        if (const lxw_error error = book.close(); error != LXW_NO_ERROR)
            return failed.arg(path, QString::fromUtf8(lxw_strerror(error)));
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return failed.arg(path, file.errorString());
    return writeWhole(path, file.readAll());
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
    QString text;
    for (const QList<Cell>& row : exportTable(onScreen(definition), run)) {
        QStringList fields;
        for (const Cell& cell : row)
            fields.append(csvField(cell));
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QString> ExportReport(const ReportDefinition& definition, const ReportRun& run,
                                    const QString& path)
{
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refusal;
    switch (ExportFormatOf(path).value_or(ExportFormat::Csv)) {
    case ExportFormat::Csv:
        return writeWhole(path, ReportCsv(definition, run));
    case ExportFormat::Xlsx:
        return writeXlsx(onScreen(definition), run, path);
    case ExportFormat::Pdf:
        return WritePdf(LayOutReport(definition, run.rows,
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
