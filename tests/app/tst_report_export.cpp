// Every registered report written by the program's command line, held against the same report in
// its window: CSV, XLSX read back cell by cell, PDF read back as text.
#include "app/report_list.h"
#include "data/connection.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "report/render.h"
#include "report/report_export.h"
#include "report/table_report.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/tax_reports.h"
#include "widgets/report_window.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QXmlStreamReader>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::ScriptedDialogs;

namespace {

struct Run
{
    int exitCode = -1; // -1: crashed or did not finish
    QString errors;
};

Run runProgram(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess program;
    program.setWorkingDirectory(workingDirectory);
    program.start(QStringLiteral(VT_PROGRAM), arguments);
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardError())};
}

QByteArray output(const QString& command, const QStringList& arguments)
{
    QProcess process;
    process.start(command, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Table = QList<QStringList>;

// RFC 4180 as the export writes it: fields quoted when they hold a comma, a quote or a line break.
Table parseCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes.mid(3));
    Table table;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row.append(field);
            table.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return table;
}

struct XlsxCell
{
    bool number = false;
    QString text;
    double value = 0;
    QString format; // the cell's number format code
};
using Sheet = QMap<std::pair<int, int>, XlsxCell>;

std::pair<int, int> cellPosition(const QString& reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i)
        column = column * 26 + (reference.at(i).unicode() - u'A' + 1);
    return {reference.mid(i).toInt() - 1, column - 1};
}

// The first sheet of a workbook as the unzip program hands out its parts.
Sheet readXlsx(const QString& path)
{
    const auto part = [&path](const char* name) {
        return output(u"unzip"_s, {u"-p"_s, path, QString::fromLatin1(name)});
    };
    QStringList strings;
    for (QXmlStreamReader xml(part("xl/sharedStrings.xml")); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t"_s)
            strings.append(xml.readElementText());
    QHash<QString, QString> formatCodes{{u"0"_s, u"General"_s}, {u"14"_s, u"mm-dd-yy"_s}};
    QStringList styleFormats;
    bool inCellStyles = false;
    for (QXmlStreamReader xml(part("xl/styles.xml")); !xml.atEnd();) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"numFmt"_s)
            formatCodes.insert(xml.attributes().value(u"numFmtId"_s).toString(),
                               xml.attributes().value(u"formatCode"_s).toString());
        else if (token == QXmlStreamReader::StartElement && xml.name() == u"cellXfs"_s)
            inCellStyles = true;
        else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs"_s)
            inCellStyles = false;
        else if (token == QXmlStreamReader::StartElement && inCellStyles && xml.name() == u"xf"_s)
            styleFormats.append(formatCodes.value(xml.attributes().value(u"numFmtId"_s).toString()));
    }
    Sheet sheet;
    QXmlStreamReader xml(part("xl/worksheets/sheet1.xml"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"c"_s)
            continue;
        const QString reference = xml.attributes().value(u"r"_s).toString();
        const QString type = xml.attributes().value(u"t"_s).toString();
        XlsxCell cell;
        cell.format = styleFormats.value(xml.attributes().value(u"s"_s).toInt());
        QString value;
        QString inlineText; // a string written in its cell rather than shared
        while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c"_s) && !xml.atEnd())
            if (xml.isStartElement() && xml.name() == u"v"_s)
                value = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == u"t"_s)
                inlineText = xml.readElementText();
        if (type == u"s"_s) {
            cell.text = strings.value(value.toInt());
        } else if (type == u"inlineStr"_s) {
            cell.text = inlineText;
        } else {
            cell.number = type.isEmpty() || type == u"n"_s;
            cell.value = value.toDouble();
            cell.text = value;
        }
        sheet.insert(cellPosition(reference), cell);
    }
    return sheet;
}

double numberOf(const QString& shown)
{
    return ReadNumber(QString(shown).remove(u',')).value_or(qQNaN());
}

// The documents every report finds something in: the demo lot, with VAT purchases and sales in
// March 2567 (one party's name needs quoting in CSV).
void addVatDocuments(Connection& connection)
{
    const QList<std::tuple<QString, QString, QString, QString, double, double>> documents = {
        {u"order0"_s, u"BUYA4000001"_s, u"01/03/2567"_s, u"ห้าง \"เอ\", บี"_s, 100000, 7000},
        {u"order0"_s, u"BUYA4000002"_s, u"31/03/2567"_s, u"กมล การค้า"_s, 1234.5678, 86.42},
        {u"invoice"_s, u"SALE2000001"_s, u"05/03/2567"_s, u"นายสมชาย ใจดี"_s, 200000, 14000},
        {u"invoice"_s, u"SALE2000002"_s, u"20/03/2567"_s, u"นางสาวสมศรี"_s, 0.3, 0.021},
    };
    for (const auto& [table, number, date, party, total, tax] : documents)
        Sql::insert(connection, table,
                    {{u"inv_no"_s, number},
                     {u"inv_date"_s, date},
                     {u"cust_no"_s, number.right(5)},
                     {u"cust_name"_s, party},
                     {u"total"_s, total},
                     {u"tax"_s, tax}});
    // The first supplier is a registered company trading from a branch.
    Sql::insert(connection, u"supply_tax"_s,
                {{u"cust_no"_s, u"00001"_s}, {u"tax_id"_s, u"0105559012342"_s}, {u"branch"_s, u"00002"_s}});
}

// The fixture's purchases fall due in their own month and are billed by supplier, so the creditor
// billing report of March 2567 lists them.
void addBillKeys(Connection& connection)
{
    Sql(connection)
        .add(u"update order0 set due_date = inv_date, "_s)
        .add(u" p_bill = '06703' || substr(inv_no, 5, 1) || cust_no where inv_no like 'BUYA%'"_s)
        .exec();
}

// The values a report is run with: the whole of time for a date range, the fixture's month, the
// vehicle of the first sale, and each choice of each choice in turn.
QList<ReportValues> valueSets(const ReportDefinition& definition, const QString& vehicle)
{
    ReportValues base;
    for (const ReportParameter& parameter : definition.parameters) {
        QString value = parameter.initial ? parameter.initial() : QString();
        if (parameter.kind == ReportParameter::Kind::Date)
            value = parameter.name == u"to"_s ? u"31/12/2600"_s : u"01/01/2500"_s;
        else if (parameter.kind == ReportParameter::Kind::Month)
            value = u"03/2567"_s;
        else if (parameter.kind == ReportParameter::Kind::Choice && value.isEmpty())
            value = parameter.choices.value(0);
        else if (parameter.name == u"vehicle"_s)
            value = vehicle;
        base.insert(parameter.name, value);
    }
    QList<ReportValues> sets{base};
    for (const ReportParameter& parameter : definition.parameters)
        if (parameter.kind == ReportParameter::Kind::Choice)
            for (const QString& choice : parameter.choices)
                if (choice != base.value(parameter.name)) {
                    ReportValues other = base;
                    other.insert(parameter.name, choice);
                    sets.append(other);
                }
    return sets;
}

QStringList arguments(const ReportDefinition& definition, const ReportValues& values, const QString& folder)
{
    QStringList list{u"--report"_s, definition.name, u"--data-folder"_s, folder};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        list << u"--"_s + it.key() << it.value();
    return list;
}

void setEditor(ReportWindow& window, const ReportParameter& parameter, const QString& value)
{
    if (parameter.kind == ReportParameter::Kind::Month) {
        window.findChild<QComboBox*>(u"monthBox"_s)->setCurrentText(MonthOf(value));
        window.findChild<QComboBox*>(u"yearBox"_s)->setCurrentText(YearOf(value));
    } else if (auto* box = window.findChild<QComboBox*>(parameter.name)) {
        box->setCurrentText(value);
    } else if (auto* field = window.findChild<QLineEdit*>(parameter.name)) {
        field->setText(value);
    } else {
        QFAIL(qPrintable(u"no editor for "_s + parameter.name));
    }
}

QString listing(const Table& table)
{
    QStringList lines;
    for (const QStringList& row : table)
        lines.append(row.join(u'|'));
    return lines.join(u'\n');
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every registered report's column heads stand whole on paper, however narrow the column: the
    // head is drawn inside its field at a readable size, and its PDF gives it back as written.
    void printedColumnHeadsAreWhole()
    {
        QTemporaryDir out;
        const double dotsPerMm = 300 / 25.4;
        static const QRegularExpression space(u"\\s+"_s);
        for (const ReportDefinition* definition : Reports()) {
            for (const ReportValues& values : valueSets(*definition, QString())) {
                const LaidOutDocument document = LayOutReport(*definition, Rows(), {values});
                const QString pdfPath = out.filePath(u"heads.pdf"_s);
                QVERIFY(!WritePdf(document, pdfPath));
                const QString pdf = QString::fromUtf8(output(u"pdftotext"_s, {pdfPath, u"-"_s})).remove(space);
                QImage image(1, 1, QImage::Format_RGB32);
                image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
                image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
                const QHash<QString, QString> captions =
                    definition->printCaptionsFor ? definition->printCaptionsFor(values) : QHash<QString, QString>();
                for (const GridColumn& column : PrintedColumns(*definition)) {
                    const QString caption = captions.value(
                        column.column, column.printCaption.isEmpty() ? column.caption : column.printCaption);
                    if (caption.trimmed().isEmpty())
                        continue;
                    const QString what = definition->name + u" "_s + caption;
                    const PageItem* item = document.pages.value(0).find(caption);
                    QVERIFY2(item, qPrintable(what));
                    const QRectF field(item->rect.topLeft() * dotsPerMm, item->rect.size() * dotsPerMm);
                    const QFont font = TextItemFont(*item, field, &image);
                    const QRectF needed =
                        QFontMetricsF(font, &image).boundingRect(field, TextItemFlags(*item), caption);
                    QVERIFY2(needed.width() <= field.width() + 1 && needed.height() <= field.height() + 1 &&
                                 font.pointSizeF() >= 7,
                             qPrintable(what + u" "_s + QString::number(font.pointSizeF())));
                    QVERIFY2(pdf.contains(QString(caption).remove(space)), qPrintable(what));
                }
            }
        }
    }

    // A report is covered by being registered: whatever Reports() holds is run here.
    void commandLineWritesWhatTheWindowShows_data() { test::addEngineRows(); }
    void commandLineWritesWhatTheWindowShows()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions demo;
        demo.demo = true;
        VT_TEST_DATABASE(database, engine, demo);
        QString vehicle;
        {
            Connection connection;
            addVatDocuments(connection);
            addBillKeys(connection);
            vehicle = Sql(connection)
                          .add(u"select pro_no from invoice1 order by inv_no limit 1"_s)
                          .open()
                          .text(0, u"pro_no"_s);
        }
        QTemporaryDir out;
        ScriptedDialogs dialogs;
        QVERIFY(!Reports().isEmpty());
        for (const ReportDefinition* definition : Reports()) {
            for (const ReportValues& values : valueSets(*definition, vehicle)) {
                const QString what = definition->name + u" "_s + QStringList(values.values()).join(u' ');
                const QString csvPath = out.filePath(definition->name + u".csv"_s);
                const QString xlsxPath = out.filePath(definition->name + u".xlsx"_s);
                const QString pdfPath = out.filePath(definition->name + u".pdf"_s);
                for (const auto& [option, path] :
                     {std::pair{u"--csv"_s, csvPath}, {u"--xlsx"_s, xlsxPath}, {u"--pdf"_s, pdfPath}}) {
                    const Run run = runProgram(
                        arguments(*definition, values, database.folder()) << option << path, out.path());
                    QVERIFY2(run.exitCode == 0, qPrintable(what + u": "_s + run.errors));
                }

                // Parameters the menu fixes have no editor; the window is given them as the menu gives them.
                ReportValues fixed;
                for (const ReportParameter& parameter : definition->parameters)
                    if (parameter.fixed)
                        fixed.insert(parameter.name, values.value(parameter.name));
                ReportWindow window(*definition, nullptr, fixed);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                for (const ReportParameter& parameter : definition->parameters)
                    if (!parameter.fixed)
                        setEditor(window, parameter, values.value(parameter.name));
                if (!definition->parameters.isEmpty())
                    QTest::mouseClick(window.findChild<QPushButton*>(u"runButton"_s), Qt::LeftButton);
                QVERIFY2(dialogs.texts().isEmpty(), qPrintable(what + dialogs.texts().join(u'|')));
                auto* grid = window.findChild<QTableView*>(u"grid"_s);
                test::reachRow(grid, std::numeric_limits<int>::max());
                const int rows = grid->model()->rowCount();

                const QByteArray csvBytes = bytesOf(csvPath);
                QVERIFY2(csvBytes.startsWith("\xEF\xBB\xBF"), qPrintable(what));
                const Table csv = parseCsv(csvBytes);
                // The export writes the columns the grid shows, in their order.
                GridColumns columns;
                QList<int> modelColumn;
                QStringList captions;
                for (int c = 0; c < definition->columns.size(); ++c)
                    if (definition->columns.at(c).showsInGrid()) {
                        columns.append(definition->columns.at(c));
                        modelColumn.append(c);
                        captions.append(definition->columns.at(c).caption);
                    }
                // First what the file covers: the title, the values it ran for, then the captions.
                const qsizetype header = csv.indexOf(captions);
                QVERIFY2(header > 0, qPrintable(what + u"\n"_s + listing(csv)));
                QCOMPARE(csv.at(0).value(0), ReportTitle(*definition, values).trimmed());
                const QString covered = listing(csv.mid(0, header));
                for (const ReportParameter& parameter : definition->parameters)
                    if (parameter.kind == ReportParameter::Kind::Date ||
                        parameter.kind == ReportParameter::Kind::Month)
                        QVERIFY2(covered.contains(parameter.caption.trimmed() + u" "_s +
                                                  values.value(parameter.name)),
                                 qPrintable(what + u"\n"_s + covered));
                QVERIFY2(csv.size() > header + rows, qPrintable(what + u"\n"_s + listing(csv)));
                for (int r = 0; r < rows; ++r) {
                    const QStringList& line = csv.at(header + 1 + r);
                    QCOMPARE(line.size(), columns.size());
                    for (int c = 0; c < columns.size(); ++c) {
                        const QString shown = test::cellText(grid, r, modelColumn.at(c));
                        const QString written = line.at(c);
                        if (columns.at(c).isNumber() && !shown.isEmpty()) {
                            // Plain, with the decimals the grid shows, no thousands separators.
                            QVERIFY2(!written.contains(u','), qPrintable(what + written));
                            QCOMPARE(numberOf(written), numberOf(shown));
                        } else {
                            QCOMPARE(written, shown);
                        }
                    }
                }
                const Table after = csv.mid(header + 1 + rows);
                if (!definition->summed.isEmpty())
                    QVERIFY(after.value(0).contains(definition->endCaption));

                // Every figure the window shows under its grid is in the file: a sum under the column it
                // sums, any other on a row of its own after its label.
                const QString pdf = QString::fromUtf8(output(u"pdftotext"_s, {pdfPath, u"-"_s}));
                QVERIFY2(pdf.size() > 0, qPrintable(what));
                for (const ReportFigure& figure : ReportFigures(*definition, Rows())) {
                    const QString where = what + u" figure "_s + figure.name;
                    auto* label = window.findChild<QLabel*>(figure.name);
                    QVERIFY2(label, qPrintable(where));
                    const double shown = numberOf(label->text());
                    if (!figure.column.isEmpty()) {
                        QCOMPARE(numberOf(after.value(0).value(ColumnPosition(columns, figure.column))),
                                 shown);
                        continue;
                    }
                    const auto labelled = after.cbegin() + (definition->summed.isEmpty() ? 0 : 1);
                    const auto row = std::find_if(labelled, after.cend(), [&figure](const QStringList& line) {
                        return line.value(0) == ReportFigureLabel(figure);
                    });
                    QVERIFY2(row != after.cend(), qPrintable(where + u"\n"_s + listing(after)));
                    QVERIFY2(std::any_of(row->cbegin() + 1, row->cend(),
                                         [shown](const QString& field) { return numberOf(field) == shown; }),
                             qPrintable(where + u" "_s + row->join(u'|')));
                    // Nor does the paper leave it out.
                    QVERIFY2(pdf.contains(label->text().trimmed()),
                             qPrintable(where + u" "_s + label->text()));
                }

                // The workbook holds the same cells, numbers as numbers and dates as dates.
                const Sheet sheet = readXlsx(xlsxPath);
                for (int r = 0; r < csv.size(); ++r)
                    for (int c = 0; c < csv.at(r).size(); ++c) {
                        const QString written = csv.at(r).at(c);
                        const XlsxCell cell = sheet.value({r, c});
                        const QString where = what + u" cell %1,%2 "_s.arg(r).arg(c) + written;
                        const bool numberColumn =
                            r > header && c < columns.size() && columns.at(c).isNumber();
                        if (written.isEmpty()) {
                            QVERIFY2(cell.text.isEmpty(), qPrintable(where));
                        } else if (cell.number && cell.format.contains(u"yyyy"_s)) {
                            const QDate date = QDate(1899, 12, 30).addDays(qint64(cell.value));
                            QCOMPARE(u"%1/%2/%3"_s.arg(date.day(), 2, 10, QLatin1Char('0'))
                                         .arg(date.month(), 2, 10, QLatin1Char('0'))
                                         .arg(date.year() + 543),
                                     written);
                        } else if (cell.number) {
                            QVERIFY2(ReadNumber(written), qPrintable(where));
                            QVERIFY2(qAbs(cell.value - *ReadNumber(written)) < 0.005, qPrintable(where));
                        } else {
                            QVERIFY2(!(numberColumn && ReadNumber(written)), qPrintable(where));
                            QCOMPARE(cell.text, written);
                        }
                    }

                // The PDF prints the same rows: its text holds the first row's plain Latin texts (Thai
                // comes back from a PDF with its marks out of order), of the columns it prints.
                const GridColumns printed = PrintedColumns(*definition);
                for (int c = 0; rows > 0 && c < columns.size(); ++c) {
                    // Some columns show on screen only.
                    if (ColumnPosition(printed, columns.at(c).column) < 0)
                        continue;
                    const QString written = csv.at(header + 1).at(c);
                    const bool latin = std::all_of(written.cbegin(), written.cend(),
                                                   [](QChar ch) { return ch.unicode() < 0x80; });
                    if (!columns.at(c).isNumber() && columns.at(c).isPrinted() && latin && !written.isEmpty())
                        QVERIFY2(pdf.contains(written), qPrintable(what + u" "_s + written));
                }
            }
        }
    }

    // The sales tax report of the fixture, as the accountant's spreadsheet program gets it.
    void csvIsPlainTextASpreadsheetReads()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        Connection connection;
        addVatDocuments(connection);
        Sql(connection).add(u"update velmosys set of_name = 'เต็นท์รถดี', of_taxid = '0105559012342'"_s).exec();
        const ReportDefinition& definition = PurchaseTaxReport();
        const QByteArray csv =
            ReportCsv(definition, RunReport(definition, connection, {{u"month"_s, u"03/2567"_s}}));
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(
            QString::fromUtf8(csv.mid(3)).split(u"\r\n"_s),
            (QStringList{
                u"รายงานภาษีซื้อ"_s, u"ภาษีซื้อเดือน 03/2567"_s, u"ชื่อสถานประกอบการ  เต็นท์รถดี"_s,
                u"เลขประจำตัวผู้เสียภาษี  0105559012342"_s, u"(ใช้อ้างอิงเท่านั้น ไม่สามารถยื่นหน่วยราชการโดยตรงได้)"_s,
                u""_s, u"วันที่,เลขที่,รายการ,มูลค่าสินค้า/บริการ,ภาษีมูลค่าเพิ่ม,เลขประจำตัวผู้เสียภาษี,สำนักงานใหญ่/สาขา"_s,
                u"31/03/2567,BUYA4000002,กมล การค้า,1234.57,86.42,,"_s,
                u"01/03/2567,BUYA4000001,\"ห้าง \"\"เอ\"\", บี\",100000.00,7000.00,0105559012342,สาขาที่ 00002"_s,
                u"รวม,,,101234.57,7086.42,,"_s,
                // The grand total sums no column: labelled, clear of the columns.
                u"ยอดรวมทั้งหมด,108320.99,,,,,"_s, QString()}));
    }

    void commandLineRefusals_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        const QString csv = u"--csv"_s;
        QTest::newRow("unknown report")
            << QStringList{u"--report"_s, u"TNoSuch"_s, csv, u"a.csv"_s} << u"ไม่รู้จักรายงาน \"TNoSuch\""_s;
        QTest::newRow("month missing")
            << QStringList{u"--report"_s, u"TsTax2"_s, csv, u"a.csv"_s} << u"รายงาน TsTax2 ต้องระบุ --month"_s;
        QTest::newRow("month 13") << QStringList{u"--report"_s, u"TbTax"_s, u"--month"_s,
                                                 u"13/2567"_s,  csv,        u"a.csv"_s}
                                  << u"--month ต้องเป็นเดือน"_s;
        QTest::newRow("two-digit year")
            << QStringList{u"--report"_s, u"TbTax"_s, u"--month"_s, u"03/67"_s, csv, u"a.csv"_s}
            << u"--month ต้องเป็นเดือน"_s;
        // A period that names no real day is refused, not read as another period.
        for (const auto& [row, from] :
             {std::pair{"day 00", u"00/12/2569"_s}, std::pair{"negative day", u"-1/12/2569"_s},
              std::pair{"year before 544", u"01/12/0543"_s}, std::pair{"31 November", u"31/11/2569"_s}})
            QTest::newRow(row) << QStringList{u"--report"_s, u"TP_Bill2"_s,   u"--from"_s, from,
                                              u"--to"_s,     u"31/12/2569"_s, csv,         u"a.csv"_s}
                               << u"--from ต้องเป็นวันที่ที่มีจริง"_s;
        QTest::newRow("month of year 0000")
            << QStringList{u"--report"_s, u"TbTax"_s, u"--month"_s, u"03/0000"_s, csv, u"a.csv"_s}
            << u"--month ต้องเป็นเดือน"_s;
        QTest::newRow("option of another report")
            << QStringList{u"--report"_s, u"Trep_cust"_s, u"--month"_s, u"03/2567"_s, csv, u"a.csv"_s}
            << u"รายงาน Trep_cust ไม่มีตัวเลือก --month"_s;
        QTest::newRow("no output") << QStringList{u"--report"_s, u"Trep_cust"_s} << u"ต้องระบุแฟ้มผลลัพธ์หนึ่งแฟ้ม"_s;
        QTest::newRow("two outputs") << QStringList{u"--report"_s, u"Trep_cust"_s, csv,
                                                    u"a.csv"_s,    u"--xlsx"_s,    u"a.xlsx"_s}
                                     << u"ต้องระบุแฟ้มผลลัพธ์หนึ่งแฟ้ม"_s;
        QTest::newRow("extension of another format")
            << QStringList{u"--report"_s, u"Trep_cust"_s, csv, u"a.xlsx"_s} << u"ต้องลงท้ายด้วย .csv"_s;
        QTest::newRow("the data folder's own file")
            << QStringList{u"--report"_s, u"Trep_cust"_s, csv, u"DATA/dat_rent.csv"_s}
            << u"เป็นแฟ้มของโฟลเดอร์ข้อมูล"_s;
        QTest::newRow("stray argument")
            << QStringList{u"--report"_s, u"Trep_cust"_s, csv, u"a.csv"_s, u"x"_s} << u"ไม่รู้จัก x"_s;
        for (const ReportDefinition* report : Reports())
            for (const ReportParameter& parameter : report->parameters)
                if (parameter.kind == ReportParameter::Kind::Choice && !parameter.choices.contains(u"9x"_s)) {
                    QStringList options{u"--report"_s, report->name, u"--"_s + parameter.name,
                                        u"9x"_s,       csv,          u"a.csv"_s};
                    for (const ReportParameter& other : report->parameters)
                        if (other.kind == ReportParameter::Kind::Date)
                            options << u"--"_s + other.name << u"01/01/2567"_s;
                        else if (other.kind == ReportParameter::Kind::Month)
                            options << u"--"_s + other.name << u"01/2567"_s;
                    QTest::addRow("choice of %s", qPrintable(report->name + u" "_s + parameter.name))
                        << options << u"--%1 ต้องเป็นค่าใดค่าหนึ่งใน"_s.arg(parameter.name);
                }
    }
    void commandLineRefusals()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        VT_TEST_DATABASE(database, Engine::SQLite);
        QTemporaryDir working;
        options.replaceInStrings(u"DATA/"_s, database.folder());
        const QStringList before = QDir(database.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Run run =
            runProgram(options + QStringList{u"--data-folder"_s, database.folder()}, working.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(database.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void windowExportsToTheFileChosen()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        {
            Connection connection;
            addVatDocuments(connection);
        }
        ScriptedDialogs dialogs;
        QTemporaryDir out;
        ReportWindow window(SalesTaxReport());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* exportButton = window.findChild<QPushButton*>(u"exportButton"_s);
        QCOMPARE(exportButton->text(), u"ส่งออก"_s);
        QVERIFY(!exportButton->isEnabled());
        setEditor(window, SalesTaxReport().parameters.first(), u"03/2567"_s);
        QTest::mouseClick(window.findChild<QPushButton*>(u"runButton"_s), Qt::LeftButton);

        const QString xlsx = out.filePath(u"ภาษีขาย.xlsx"_s);
        const QString text = out.filePath(u"ภาษีขาย.txt"_s);
        const QString inDataFolder = QDir(database.folder()).filePath(u"dat_rent.csv"_s);
        for (const QString& path : {xlsx, text, inDataFolder}) {
            dialogs.answerFileName(path);
            QTest::mouseClick(exportButton, Qt::LeftButton);
        }
        const Sheet sheet = readXlsx(xlsx);
        QCOMPARE(sheet.value({0, 0}).text, u"รายงานภาษีขาย"_s);
        QCOMPARE(sheet.value({1, 0}).text, u"ภาษีขายเดือน 03/2567"_s);
        QCOMPARE(sheet.value({8, 3}).value, 200000.0);
        QVERIFY(!QFile::exists(text));
        QVERIFY(!QFile::exists(inDataFolder));
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning), QStringList{kExportKindRefused});
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 1);
        QVERIFY(dialogs.texts(ScriptedDialogs::Kind::Error).first().contains(u"เป็นแฟ้มของโฟลเดอร์ข้อมูล"_s));
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
