/*
 * Tests the purchase and sale line report on SQLite and PostgreSQL: the rows that BuySaleLines
 * returns for a date range, how those rows are laid out as a detailed or a summary page, and the
 * window the menu opens for them. Each test fills a fresh test database by inserting headers and
 * lines straight into the tables, sets the VAT mode in velmosys, and then reads either the query's
 * rows or the texts of a laid-out page. The page helpers rebuild printed lines from the positions
 * of the text items. Tests that fix the clock rely on cleanup to release it before the next test.
 */
#include "app/main_window.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "report/table_report.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/working_folder.h"
#include "trading/buy_sale_report.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::CapturedOutput;
using test::ScriptedDialogs;

namespace {

// One document line for addDocument; every line is written with quantity 1 and no line discount,
// so its price is its whole amount.
struct Line
{
    QString code;
    double price;
    // Defaults to 7 so each line carries a rate; the expectations for kinds 1 and 3 still show no
    // VAT, so the rate alone does not decide whether VAT is charged.
    double taxRate = 7;
};

// One document with its lines; the table pair follows from the kind digit in its number.
void addDocument(Connection& connection, const QString& number, const QString& date, const QList<Line>& lines,
                 double documentDiscount = 0)
{
    // The fifth character is the kind digit: "IV001000001" gives "1" and "PO004000001" gives "4".
    // Kinds 1 and 2 go to invoice/invoice1 and every other kind goes to order0/order1.
    const bool sale = number.mid(4, 1) == u"1"_s || number.mid(4, 1) == u"2"_s;
    const QString header = sale ? u"invoice"_s : u"order0"_s;
    Sql::insert(connection, header,
                {{u"inv_no"_s, number},
                 {u"inv_type"_s, number.mid(4, 1)},
                 {u"inv_date"_s, date},
                 {u"cust_disc"_s, documentDiscount}});
    // Each line repeats the header's number and date, because the report reads its date range from
    // the line table.
    for (const Line& line : lines)
        Sql::insert(connection, header == u"invoice"_s ? u"invoice1"_s : u"order1"_s,
                    {{u"inv_no"_s, number},
                     {u"inv_date"_s, date},
                     {u"pro_no"_s, line.code},
                     {u"pro_name"_s, QString(u"รถ "_s + line.code)},
                     {u"pro_qty"_s, 1.0},
                     {u"discount"_s, 0.0},
                     {u"price"_s, line.price},
                     {u"tax_rate"_s, line.taxRate}});
}

// Updates every row of velmosys, so this works whether the settings table holds one row or
// several.
void setTypeVat(Connection& connection, const QString& typeVat)
{
    Sql(connection).add(u"update velmosys set type_vat = :t"_s).bind(u"t"_s, typeVat).exec();
}

// Collects one column's text over all rows, in the query's order, so the tests can compare the
// order and the content in a single step.
QStringList column(const Rows& rows, const QString& name)
{
    QStringList texts;
    for (qsizetype row = 0; row < rows.size(); ++row)
        texts.append(rows.text(row, name));
    return texts;
}

// The amounts of a row as the report shows them; an empty amount stays empty.
QStringList amounts(const Rows& rows, qsizetype row)
{
    QStringList texts;
    // These are the three report amounts: before VAT, VAT, and net.
    for (const QString& name : {u"total_price"_s, u"total_rate_vat"_s, u"total_vat"_s})
        texts.append(rows.value(row, name).isNull() ? QString() : AmountText(rows.number(row, name)));
    return texts;
}

// The texts of the line of `page` that holds `item`, left to right.
QStringList lineOf(const LaidOutPage& page, const PageItem* item)
{
    // Items count as one printed line when their tops are less than half a unit apart, which
    // allows for rounding in the layout.
    QList<const PageItem*> line;
    for (const PageItem& each : page.items)
        if (each.kind == PageItem::Kind::Text && qAbs(each.rect.top() - item->rect.top()) < 0.5)
            line.append(&each);
    // Sorting by the left edge gives reading order, whatever order the layout emitted the items
    // in.
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    QStringList texts;
    for (const PageItem* each : line)
        texts.append(each->text);
    return texts;
}

// The lines of `page` that start with `caption`.
QList<QStringList> linesStartingWith(const LaidOutPage& page, const QString& caption)
{
    QList<QStringList> lines;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text == caption) {
            const QStringList line = lineOf(page, &item);
            // The caption must be the first text on its line. In the summary, "รวม " also appears
            // in the middle of each document's line, and those lines must not be counted as total
            // lines.
            if (line.first() == caption)
                lines.append(line);
        }
    return lines;
}

// Two purchases in January 2567 and one on each side of it; a sale on the same days.
void addJanuaryDocuments(Connection& connection)
{
    // Numbered against the order of their dates: the report orders by date first.
    addDocument(connection, u"PO004000001"_s, u"31/01/2567"_s, {{u"V4"_s, 107000}});
    // The only document with a discount. Its 1,000 is shared as 600 and 400 over lines of 30,000
    // and 20,000, which gives the 49,000 net the report tests expect.
    addDocument(connection, u"PO003000002"_s, u"01/01/2567"_s, {{u"V1"_s, 30000}, {u"V2"_s, 20000}}, 1000);
    // This one and the next document sit one day outside January on either side, so they show that
    // both ends of the range are inclusive and nothing beyond them is.
    addDocument(connection, u"PO003000001"_s, u"31/12/2566"_s, {{u"V0"_s, 1000}});
    addDocument(connection, u"PO003000003"_s, u"01/02/2567"_s, {{u"V5"_s, 1000}});
    // A sale dated inside the range. Purchase queries must not return it, and a sales query over
    // the same dates returns only it.
    addDocument(connection, u"IV001000001"_s, u"15/01/2567"_s, {{u"V9"_s, 5000}});
}

} // namespace

class TestBuySaleReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function. A clock fixed by Clock::fix would otherwise leak into the
    // next test.
    void cleanup() { Clock::release(); }

    void vatLinesFollowTheCurrentTypeVat_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QStringList>("expected");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            // Kind 2 with VAT included: 107,000 splits into 100,000 before VAT and 7,000 VAT, with
            // a net of 107,000.
            QTest::addRow("%s prices include VAT", tag)
                << engine << u"1"_s << QStringList{u"100,000.00"_s, u"7,000.00"_s, u"107,000.00"_s};
            // VAT excluded: 7% is added on top of 107,000, giving 7,490 VAT and 114,490 net.
            QTest::addRow("%s prices exclude VAT", tag)
                << engine << u"0"_s << QStringList{u"107,000.00"_s, u"7,490.00"_s, u"114,490.00"_s};
            // An unknown mode leaves all three amounts null, which amounts() shows as empty
            // strings.
            QTest::addRow("%s no such option", tag) << engine << u"2"_s << QStringList{{}, {}, {}};
        }
    }
    void vatLinesFollowTheCurrentTypeVat()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, typeVat);
        QFETCH(QStringList, expected);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addDocument(connection, u"IV002000001"_s, u"10/03/2567"_s, {{u"V1"_s, 107000}});
        // A document without VAT beside it keeps its plain amount whatever the setting.
        addDocument(connection, u"IV001000001"_s, u"10/03/2567"_s, {{u"V2"_s, 5000}});
        setTypeVat(connection, typeVat);

        const Rows rows = BuySaleLines(connection, BuySaleSide::Sales, u"10/03/2567"_s, u"10/03/2567"_s);
        // Both documents share one date, so the number decides the order and IV001000001 comes
        // first.
        QCOMPARE(column(rows, u"inv_no"_s), (QStringList{u"IV001000001"_s, u"IV002000001"_s}));
        QCOMPARE(amounts(rows, 1), expected);
        QCOMPARE(amounts(rows, 0), (QStringList{u"5,000.00"_s, u"0.00"_s, u"5,000.00"_s}));
    }

    void rangeIncludesBothEndsInDateOrder_data() { test::addEngineRows(); }
    void rangeIncludesBothEndsInDateOrder()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addJanuaryDocuments(connection);

        // Purchases with and without VAT alike, from the first day to the last, none of the sales.
        const Rows rows = BuySaleLines(connection, BuySaleSide::Purchases, u"01/01/2567"_s, u"31/01/2567"_s);
        // PO003000002 appears twice because there is one row per line. It comes before PO004000001
        // because its date (01/01) is earlier, even though its number is lower only by chance.
        QCOMPARE(column(rows, u"inv_no"_s),
                 (QStringList{u"PO003000002"_s, u"PO003000002"_s, u"PO004000001"_s}));
        QCOMPARE(column(rows, u"pro_no"_s), (QStringList{u"V1"_s, u"V2"_s, u"V4"_s}));

        // The year changes between the two dates: the key compares them in calendar order.
        QCOMPARE(column(BuySaleLines(connection, BuySaleSide::Purchases, u"31/12/2566"_s, u"01/01/2567"_s),
                        u"pro_no"_s),
                 (QStringList{u"V0"_s, u"V1"_s, u"V2"_s}));
        QCOMPARE(column(BuySaleLines(connection, BuySaleSide::Sales, u"01/01/2567"_s, u"31/01/2567"_s),
                        u"inv_no"_s),
                 QStringList{u"IV001000001"_s});
        // A start after the end is no error, only nothing.
        QCOMPARE(BuySaleLines(connection, BuySaleSide::Purchases, u"31/01/2567"_s, u"01/01/2567"_s).size(),
                 0);
    }

    void documentDiscountIsSharedOverItsLines_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("nets");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            // The 1,000 is shared in proportion to the prices: 1,000 × 30,000/50,000 = 600 and
            // 1,000 × 20,000/50,000 = 400.
            QTest::addRow("%s in proportion", tag) << engine << QList<double>{30000, 20000} << 1000.0
                                                   << QStringList{u"29,400.00"_s, u"19,600.00"_s};
            // Thirds that do not come out even: to the satang, adding up to the document's 200.00.
            QTest::addRow("%s thirds", tag) << engine << QList<double>{100, 100, 100} << 100.0
                                            << QStringList{u"66.67"_s, u"66.67"_s, u"66.66"_s};
            // Nothing to be in proportion to: the lines share the document's net equally.
            QTest::addRow("%s no amounts", tag)
                << engine << QList<double>{0, 0} << 50.0 << QStringList{u"-25.00"_s, u"-25.00"_s};
            QTest::addRow("%s no discount", tag)
                << engine << QList<double>{100, 200} << 0.0 << QStringList{u"100.00"_s, u"200.00"_s};
        }
    }
    void documentDiscountIsSharedOverItsLines()
    {
        QFETCH(Engine, engine);
        QFETCH(QList<double>, prices);
        QFETCH(double, discount);
        QFETCH(QStringList, nets);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        QList<Line> lines;
        for (qsizetype i = 0; i < prices.size(); ++i)
            lines.append({u"V%1"_s.arg(i), prices.at(i)});
        addDocument(connection, u"IV001000007"_s, u"05/05/2567"_s, lines, discount);

        const Rows rows = BuySaleLines(connection, BuySaleSide::Sales, u"05/05/2567"_s, u"05/05/2567"_s);
        QCOMPARE(rows.size(), prices.size());
        double sum = 0;
        double amount = 0;
        QStringList shown;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            // The discount changes only total_vat. total_price keeps each line's own price, and
            // these kind 1 lines carry no VAT amount.
            QCOMPARE(rows.number(row, u"total_price"_s), prices.at(row));
            QCOMPARE(rows.number(row, u"total_rate_vat"_s), 0.0);
            shown.append(AmountText(rows.number(row, u"total_vat"_s)));
            sum += rows.number(row, u"total_vat"_s);
            amount += prices.at(row);
        }
        QCOMPARE(shown, nets);
        // The lines add up to the document, less its discount.
        QVERIFY2(qAbs(sum - (amount - discount)) < 1e-9, qPrintable(QString::number(sum, 'g', 17)));
    }

    void rangeSeeksTheDateKeyIndex_data() { test::addEngineRows(); }
    void rangeSeeksTheDateKeyIndex()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        const bool sqlite = engine == Engine::SQLite;
        // The server would rather scan a table this small; told not to, it must find the index.
        if (!sqlite)
            Sql::run(connection, u"set enable_seqscan = off"_s);
        // Run as it stands: the server explains no prepared statement.
        QSqlQuery plan(connection.database());
        // The literal bounds are date keys as year, month and day in the calendar of the stored
        // dates. The check passes only if the plan text names the invoice_date_key index.
        QVERIFY(
            plan.exec((sqlite ? u"explain query plan "_s : u"explain "_s) +
                      u"select invoice.inv_no from invoice where %1 between '25670101' and '25671231'"_s.arg(
                          DateKeyExpression(u"invoice.inv_date"_s))));
        QString text;
        while (plan.next())
            text += plan.value(plan.record().count() - 1).toString() + u'\n';
        QVERIFY2(text.contains(u"invoice_date_key"_s), qPrintable(text));
    }

    void printsAFooterPerDocumentOrOneLineEach_data() { test::addEngineRows(); }
    void printsAFooterPerDocumentOrOneLineEach()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        // The fixed time shows on the page as 05/02/2567 09:30, because the report prints the year
        // 2024 as 2567.
        Clock::fix(QDateTime(QDate(2024, 2, 5), QTime(9, 30)));
        Connection connection;
        addJanuaryDocuments(connection);
        setTypeVat(connection, u"1"_s);
        const ReportDefinition& report = BuySaleReport();
        const ReportValues values{
            {u"kind"_s, u"0"_s}, {u"from"_s, u"01/01/2567"_s}, {u"to"_s, u"31/01/2567"_s}};
        const Rows rows = report.query(connection, values);

        const LaidOutDocument detailed = LayOutReport(report, rows, {values, ReportStyle::Detailed});
        QCOMPARE(detailed.pages.size(), 1);
        const LaidOutPage& page = detailed.pages.first();
        // The first ten texts are the title, the print time and the eight column headings, in the
        // order the layout emits them.
        QCOMPARE(page.texts().mid(0, 10),
                 (QStringList{u"รายการซื้อ-นำเข้า"_s, u"05/02/2567 09:30"_s, u"เลขใบสำคัญ"_s, u"วันที่"_s,
                              u"รายการ"_s, u"จำนวน"_s, u"ลด %"_s, u"รวม"_s, u"ภาษี"_s, u"รวมสุทธิ"_s}));
        // The line for V1 shows its net after its share of the discount: 30,000 less 600 gives
        // 29,400.
        QCOMPARE(lineOf(page, page.find(u"รถ V1"_s)),
                 (QStringList{u"PO003000002"_s, u"01/01/2567"_s, u"รถ V1"_s, u"1.00"_s, u"0.00"_s,
                              u"30,000.00"_s, u"0.00"_s, u"29,400.00"_s}));
        // There is one footer per document. PO003000002 totals 50,000 with a 49,000 net, and
        // PO004000001 (VAT included) totals 100,000, 7,000 and 107,000.
        QCOMPARE(linesStartingWith(page, u"รวม "_s),
                 (QList<QStringList>{
                     {u"รวม "_s, u"50,000.00"_s, u"0.00"_s, u"49,000.00"_s},
                     {u"รวม "_s, u"100,000.00"_s, u"7,000.00"_s, u"107,000.00"_s},
                 }));
        // The grand total adds up the footers: 50,000 + 100,000, 0 + 7,000 VAT, and 49,000 +
        // 107,000 net.
        QCOMPARE(lineOf(page, page.find(u"รวมทั้งสิ้น"_s)),
                 (QStringList{u"รวมทั้งสิ้น"_s, u"150,000.00"_s, u"7,000.00"_s, u"156,000.00"_s}));
        QVERIFY(page.find(u"หน้า 1"_s));

        const LaidOutDocument summary = LayOutReport(report, rows, {values, ReportStyle::Summary});
        const LaidOutPage& short_ = summary.pages.first();
        QCOMPARE(short_.texts().mid(0, 5),
                 (QStringList{u"รายการซื้อ-นำเข้า"_s, u"05/02/2567 09:30"_s, u"รวม"_s, u"ภาษี"_s, u"รวมสุทธิ"_s}));
        QVERIFY(!short_.find(u"รถ V1"_s));
        // In the summary, each document takes one line holding its number, date and totals, and
        // the grand total is unchanged.
        QCOMPARE(linesStartingWith(short_, u"เลขใบสำคัญ"_s),
                 (QList<QStringList>{
                     {u"เลขใบสำคัญ"_s, u"PO003000002"_s, u"วันที่"_s, u"01/01/2567"_s, u"รวม "_s, u"50,000.00"_s,
                      u"0.00"_s, u"49,000.00"_s},
                     {u"เลขใบสำคัญ"_s, u"PO004000001"_s, u"วันที่"_s, u"31/01/2567"_s, u"รวม "_s, u"100,000.00"_s,
                      u"7,000.00"_s, u"107,000.00"_s},
                 }));
        QCOMPARE(lineOf(short_, short_.find(u"รวมทั้งสิ้น"_s)),
                 (QStringList{u"รวมทั้งสิ้น"_s, u"150,000.00"_s, u"7,000.00"_s, u"156,000.00"_s}));
    }

    void menuOpensTheWindowWithoutRunning_data() { test::addEngineRows(); }
    void menuOpensTheWindowWithoutRunning()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Clock::fix(QDateTime(QDate(2024, 1, 20), QTime(8, 0)));
        {
            // The connection is scoped so that it closes before the main window opens its own
            // connection on the same folder.
            Connection connection;
            addJanuaryDocuments(connection);
            setTypeVat(connection, u"1"_s);
        }
        // Points the working folder at the test database, so the main window opens that data.
        const test::WorkingFolder working(database.folder());
        ScriptedDialogs dialogs;
        CapturedOutput output;
        TMainWindow main;
        main.ApplyMenuState(MenuState::Level1);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // N64 is the purchases report entry. Triggering it must open exactly one window.
        main.findChild<QAction*>(u"N64"_s)->trigger();
        QCOMPARE(main.workspace()->subWindowList().size(), 1);
        // The report window may sit inside the subwindow's widget or be that widget itself, so
        // both are checked.
        auto* window = main.workspace()->subWindowList().first()->widget()->findChild<ReportWindow*>();
        if (!window)
            window = qobject_cast<ReportWindow*>(main.workspace()->subWindowList().first()->widget());
        QVERIFY(window);
        // Checks every model signal and row count during the test and fails the test on any
        // inconsistency.
        QAbstractItemModelTester tester(&window->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window->windowTitle(), u"รายการซื้อ-นำเข้า"_s);
        // Gives any pending events time to run, so the test would catch a query that the window
        // started by itself.
        QTest::qWait(20);
        auto* report = window->findChild<QPushButton*>(u"reportButton"_s);
        auto* summary = window->findChild<QPushButton*>(u"summaryButton"_s);
        QCOMPARE(window->model().rowCount(), 0);
        QVERIFY(report->isHidden() && summary->isHidden());
        QCOMPARE(report->text(), u"รายงาน"_s);
        QCOMPARE(summary->text(), u"รายงานสรุป"_s);
        // Both dates start at today; the kind is the menu's and is not offered.
        QCOMPARE(window->findChild<QLineEdit*>(u"from"_s)->text(), u"20/01/2567"_s);
        QCOMPARE(window->findChild<QLineEdit*>(u"to"_s)->text(), u"20/01/2567"_s);
        QVERIFY(!window->findChild<QWidget*>(u"kind"_s));

        // Reads one of the named total labels as it is shown.
        auto total = [&](const char* name) {
            return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        // Runs the report as the user would: type both dates, then press run.
        auto run = [&](const QString& from, const QString& to) {
            window->findChild<QLineEdit*>(u"from"_s)->setText(from);
            window->findChild<QLineEdit*>(u"to"_s)->setText(to);
            window->findChild<QPushButton*>(u"runButton"_s)->click();
        };
        run(u"01/01/2567"_s, u"31/01/2567"_s);
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        // The grid takes its rows from the model as the view asks for them.
        QTRY_COMPARE(window->model().rowCount(), 3);
        QVERIFY(report->isVisible() && summary->isVisible());
        // "รวม" is the net less the VAT: the document discount is out of it.
        QCOMPARE(total("totalAmount"), u"149,000.00"_s);
        QCOMPARE(total("totalTax"), u"7,000.00"_s);
        QCOMPARE(total("totalNet"), u"156,000.00"_s);
        summary->click();
        // The summary button hands one document to the output as a preview. That document has the
        // summary layout, so no line text such as the one for V1 appears on it.
        QCOMPARE(output.delivered.size(), 1);
        QCOMPARE(output.delivered[0].second, OutputMode::Preview);
        QCOMPARE(output.delivered[0].first.pages[0].texts().first(), u"รายการซื้อ-นำเข้า"_s);
        QVERIFY(!output.delivered[0].first.pages[0].find(u"รถ V1"_s));

        // No purchases fall in February after the 1st. The run empties the grid, hides both print
        // buttons and resets every total to 0.00.
        run(u"02/02/2567"_s, u"28/02/2567"_s);
        QCOMPARE(window->model().rowCount(), 0);
        QVERIFY(report->isHidden() && summary->isHidden());
        for (const char* name : {"totalAmount", "totalTax", "totalNet"})
            QCOMPARE(total(name), u"0.00"_s);

        // The sales entry opens a window of its own, titled for sales.
        main.findChild<QAction*>(u"N66"_s)->trigger();
        QCOMPARE(main.workspace()->subWindowList().size(), 2);
        QCOMPARE(main.workspace()->subWindowList().last()->widget()->windowTitle(), u"รายการขาย-จำหน่าย"_s);
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        // Answers yes to the question the main window may ask when it closes.
        dialogs.answerQuestion(true);
        main.close();
    }
};

QTEST_MAIN(TestBuySaleReport)
#include "tst_buy_sale_report.moc"
