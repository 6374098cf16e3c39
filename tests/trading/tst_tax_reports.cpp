// The purchase and sales tax reports: which documents a month lists, the exact sums, the window
// and the printed pages.
#include "app/main_window.h"
#include "app/report_list.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "report/preview_window.h"
#include "report/table_report.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"
#include "trading/tax_reports.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::CapturedOutput;
using test::ScriptedDialogs;

namespace {

// One row of either document table. Purchases in order0 and sales in invoice share these five
// columns, so one struct and one insert serve both.
struct Document
{
    QString number;
    QString date;
    QString party;
    double total = 0;
    double tax = 0;
};

void addDocument(Connection& connection, const QString& table, const Document& d)
{
    Sql::insert(connection, table,
                {{u"inv_no"_s, d.number},
                 {u"inv_date"_s, d.date},
                 {u"cust_name"_s, d.party},
                 {u"total"_s, d.total},
                 {u"tax"_s, d.tax}});
}

// Sets the company name and tax id on every velmosys row, since the update has no where clause.
// The printed page heads in everyPageCarriesTheMonthTotals expect exactly these two values.
void setCompany(Connection& connection)
{
    Sql(connection)
        .add(u"update velmosys set of_name = :name, of_taxid = :taxid"_s)
        .bind(u"name"_s, u"บริษัท วันทา ติลตรา จำกัด"_s)
        .bind(u"taxid"_s, u"0105551234567"_s)
        .exec();
}

// Collects one column's text for each row, in query order, so a whole listing can be compared with
// a single QStringList.
QStringList column(const Rows& rows, const QString& name)
{
    QStringList texts;
    for (qsizetype row = 0; row < rows.size(); ++row)
        texts.append(rows.text(row, name));
    return texts;
}

// A month of March 2567 with every kind of document around it.
void addMarch(Connection& connection)
{
    // Each report keeps its own kind of document by the fifth character of the number, as the plan
    // query below does with substr(inv_no, 5, 1). So SALE4000001 in invoice and BUYA3000001 in
    // order0 stay out, whatever prefix comes before that character.
    for (const auto& [table, document] : std::initializer_list<std::pair<QString, Document>>{
             // Purchases: VAT ones of the month, whatever their prefix, on its first and last day.
             {u"order0"_s, {u"BUYA4000001"_s, u"01/03/2567"_s, u"ขจร ยนต์"_s, 100000, 7000}},
             {u"order0"_s, {u"BUYA4000003"_s, u"31/03/2567"_s, u"กมล การค้า"_s, 0.1, 0.00005}},
             {u"order0"_s, {u"OLDP4000002"_s, u"15/03/2567"_s, u"คณิต มอเตอร์"_s, 0.2, 0.00005}},
             // Without VAT, and VAT ones of the months around and of the same month a year before.
             {u"order0"_s, {u"BUYA3000001"_s, u"10/03/2567"_s, u"ขจร ยนต์"_s, 50000, 0}},
             {u"order0"_s, {u"BUYA4000004"_s, u"01/04/2567"_s, u"ขจร ยนต์"_s, 1, 1}},
             {u"order0"_s, {u"BUYA4000005"_s, u"29/02/2567"_s, u"ขจร ยนต์"_s, 1, 1}},
             {u"order0"_s, {u"BUYA4000006"_s, u"15/03/2566"_s, u"ขจร ยนต์"_s, 1, 1}},
             // Sales: VAT ones of the month, and one without VAT.
             {u"invoice"_s, {u"SALE2000001"_s, u"05/03/2567"_s, u"นายสมชาย ใจดี"_s, 200000, 14000}},
             {u"invoice"_s, {u"SALE2000002"_s, u"20/03/2567"_s, u"นางสาวสมศรี"_s, 0.3, 0.021}},
             {u"invoice"_s, {u"SALE1000001"_s, u"06/03/2567"_s, u"นายสมชาย ใจดี"_s, 9000, 0}},
             // A purchase number in the sales table is no sale.
             {u"invoice"_s, {u"SALE4000001"_s, u"07/03/2567"_s, u"นายสมชาย ใจดี"_s, 1, 1}},
         })
        addDocument(connection, table, document);
}

// Ends the whole run with qFatal when the named box is absent, instead of handing null to the
// chained calls that follow.
QComboBox* box(QWidget& window, const QString& name)
{
    auto* found = window.findChild<QComboBox*>(name);
    if (!found)
        qFatal("no box %s", qPrintable(name));
    return found;
}

} // namespace

class TestTaxReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test that pins the clock is undone here, so the next test starts from real time.
    void cleanup() { Clock::release(); }

    void listsTheVatDocumentsOfTheMonth_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<double>>("sums");
        // Each row runs on both engines. For purchases: totals 100000 + 0.1 + 0.2 = 100000.3, and
        // tax 7000 plus two 0.00005 that each round up to 0.0001, giving 7000.0002. OLDP comes
        // before BUYA because the listing runs descending on the whole number.
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            // Only kind 4 and both ends of the month, newest number first; the sums are exact in
            // ten-thousandths (0.1 + 0.2 is no 0.30000000000000004 here, two halves round up).
            QTest::addRow("purchases %s", tag)
                << engine << u"TbTax"_s << u"03/2567"_s
                << QStringList{u"OLDP4000002"_s, u"BUYA4000003"_s, u"BUYA4000001"_s}
                << QList<double>{100000.3, 7000.0002};
            QTest::addRow("sales %s", tag)
                << engine << u"TsTax2"_s << u"03/2567"_s << QStringList{u"SALE2000002"_s, u"SALE2000001"_s}
                << QList<double>{200000.3, 14000.021};
            QTest::addRow("empty month %s", tag)
                << engine << u"TbTax"_s << u"05/2567"_s << QStringList{} << QList<double>{0, 0};
            QTest::addRow("year with no documents %s", tag)
                << engine << u"TsTax2"_s << u"03/2600"_s << QStringList{} << QList<double>{0, 0};
        }
    }
    void listsTheVatDocumentsOfTheMonth()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, report);
        QFETCH(QString, month);
        QFETCH(QStringList, numbers);
        QFETCH(QList<double>, sums);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addMarch(connection);
        const ReportDefinition& definition = *FindReport(report);
        // The month is passed as MM/YYYY. The report matches it against characters 4–5 and 7–10 of
        // the dd/mm/yyyy date, as the plan query spells out.
        const Rows rows = definition.query(connection, {{u"month"_s, month}});
        QCOMPARE(column(rows, u"inv_no"_s), numbers);
        const QList<double> got = ReportSums(definition, rows);
        QCOMPARE(got, sums);
        // An empty month still formats its grand total, as 00.00, the same text the window shows
        // before its first run.
        if (numbers.isEmpty())
            QCOMPARE(ReportSumText(definition, -1, ReportGrandTotal(definition, got)), u"00.00"_s);
    }

    void anOlderDatabaseGetsThePeriodIndex_data() { test::addEngineRows(); }
    void anOlderDatabaseGetsThePeriodIndex()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        // A fresh database already has both indexes, so nothing is added. Dropping them by hand
        // imitates an older database, and the third call shows each index is added only once.
        QCOMPARE(AddMissingIndexes(connection), 0);
        Sql::run(connection, u"drop index invoice_period"_s);
        Sql::run(connection, u"drop index order0_period"_s);
        QCOMPARE(AddMissingIndexes(connection), 2);
        QCOMPARE(AddMissingIndexes(connection), 0);
        // The month's statement is answered through the index, not by reading every document.
        const QString plan =
            engine == Engine::SQLite
                ? u"explain query plan select inv_no from invoice where substr(inv_date, 7, 4) = '2567' "
                  u"and substr(inv_date, 4, 2) = '03' and substr(inv_no, 5, 1) = '2' order by inv_no desc"_s
                : u"explain select inv_no from invoice where substr(inv_date, 7, 4) = '2567' "
                  u"and substr(inv_date, 4, 2) = '03' and substr(inv_no, 5, 1) = '2' order by inv_no desc"_s;
        // Plans are not statements that can be prepared, so the engine is asked directly.
        QSqlQuery query(connection.database());
        // On a table this small PostgreSQL would choose a sequential scan. Turning scans off makes
        // the planner show whether the index can be used at all.
        if (engine == Engine::PostgreSQL)
            QVERIFY(query.exec(u"set enable_seqscan = off"_s));
        QVERIFY2(query.exec(plan), qPrintable(query.lastError().text()));
        QStringList lines;
        // SQLite's plan rows end in their detail column and PostgreSQL's plan has a single column,
        // so the last column holds the plan text on both engines.
        while (query.next())
            lines.append(query.value(query.record().count() - 1).toString());
        QVERIFY2(lines.join(u'\n').contains(u"invoice_period"_s), qPrintable(lines.join(u'\n')));
    }

    void windowProcessesTheChosenMonth_data() { test::addEngineRows(); }
    void windowProcessesTheChosenMonth()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        // 20 March 2024 appears in the boxes as 03 and 2567. The inner block closes its connection
        // before the window opens its own.
        Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        {
            Connection connection;
            addMarch(connection);
            setCompany(connection);
        }
        ScriptedDialogs dialogs;
        CapturedOutput output;
        ReportWindow window(SalesTaxReport());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), u" รายงานภาษีขาย"_s);
        // The boxes start at today's month; the years run to next year.
        QCOMPARE(box(window, u"monthBox"_s)->currentText(), u"03"_s);
        QCOMPARE(box(window, u"yearBox"_s)->currentText(), u"2567"_s);
        // The year list runs from 2539 up to one year past the pinned year, 2568.
        QCOMPARE(box(window, u"yearBox"_s)->itemText(0), u"2539"_s);
        QCOMPARE(box(window, u"yearBox"_s)->itemText(box(window, u"yearBox"_s)->count() - 1), u"2568"_s);
        auto* grandTotal = window.findChild<QLabel*>(u"grandTotal"_s);
        QCOMPARE(grandTotal->text(), u"00.00"_s);
        QVERIFY(!window.findChild<QPushButton*>(u"previewButton"_s)->isEnabled());
        // Before the first processing a new choice runs nothing.
        box(window, u"yearBox"_s)->setCurrentText(u"2566"_s);
        // Before the run button has been pressed, activating a box leaves the grid empty.
        Q_EMIT box(window, u"yearBox"_s)->activated(0);
        QCOMPARE(window.model().rowCount(), 0);

        box(window, u"yearBox"_s)->setCurrentText(u"2567"_s);
        // Running March 2567 lists the two sales, newest first. Column 1 holds the number, and row
        // 1 is SALE2000001 with its 200,000.00 total in column 3.
        QTest::mouseClick(window.findChild<QPushButton*>(u"runButton"_s), Qt::LeftButton);
        auto* grid = window.findChild<QTableView*>(u"grid"_s);
        QCOMPARE(test::columnTexts(grid, 1), (QStringList{u"SALE2000002"_s, u"SALE2000001"_s}));
        QCOMPARE(test::headerText(grid, 0), u"วีนที่"_s);
        QCOMPARE(test::cellText(grid, 1, 3), u"200,000.00"_s);
        // The labels round for display: 200000.3 shows as 200,000.30 and 14000.021 as 14,000.02,
        // and the grand total 214000.321 shows as 214,000.32.
        QCOMPARE(window.findChild<QLabel*>(u"sum_total"_s)->text(), u"200,000.30"_s);
        QCOMPARE(window.findChild<QLabel*>(u"sum_tax"_s)->text(), u"14,000.02"_s);
        QCOMPARE(grandTotal->text(), u"214,000.32"_s);

        // Pictures of the window and its preview for people to look at.
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT_DIR")) {
            const QDir folder(qEnvironmentVariable("VT_SCREENSHOT_DIR"));
            QTest::qWait(50);
            QVERIFY(window.grab().save(folder.filePath(u"sales-tax-window.png"_s)));
            QTest::mouseClick(window.findChild<QPushButton*>(u"previewButton"_s), Qt::LeftButton);
            // The preview is built from the last document the captured output holds, which the
            // preview button has just delivered.
            TReportPreview preview(output.delivered.last().first);
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            // The whole page, down to the month's totals at its foot.
            preview.resize(900, 1000);
            preview.setZoom(0.8);
            QTest::qWait(50);
            QVERIFY(preview.grab().save(folder.filePath(u"sales-tax-preview.png"_s)));
        }

        // After that, choosing another month runs again at once.
        box(window, u"monthBox"_s)->setCurrentText(u"04"_s);
        // Index 3 goes with the text 04. From here on, activation reruns at once, and April has no
        // documents.
        Q_EMIT box(window, u"monthBox"_s)->activated(3);
        QCOMPARE(test::columnTexts(grid, 1), QStringList());
        QCOMPARE(grandTotal->text(), u"00.00"_s);

        // A year that is no year is refused and the rows stay as they were.
        box(window, u"monthBox"_s)->setCurrentText(u"03"_s);
        // The month goes back to March before the bad year is typed, so the two rows the refusal
        // must keep are on screen.
        Q_EMIT box(window, u"monthBox"_s)->activated(2);
        box(window, u"yearBox"_s)->setCurrentText(u"25x7"_s);
        QTest::mouseClick(window.findChild<QPushButton*>(u"runButton"_s), Qt::LeftButton);
        // The refusal reads kReportMonthRefused followed by the report's own words.
        QCOMPARE(dialogs.texts(), QStringList{kReportMonthRefused + u"ภาษีขายเดือน"_s});
        QCOMPARE(test::columnTexts(grid, 1).size(), 2);
        QCOMPARE(grandTotal->text(), u"214,000.32"_s);
    }

    void everyPageCarriesTheMonthTotals_data() { test::addEngineRows(); }
    void everyPageCarriesTheMonthTotals()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        setCompany(connection);
        // 75 purchases of June 2567, numbered BUYA4000001 to BUYA4000075 and dated day i % 30 + 1,
        // which runs from 01 to 30. Each has total 1000 × i and tax 70 × i. Since 1 + … + 75 =
        // 2850, the footer reads 2,850,000.00, 199,500.00 and 3,049,500.00 together, and there are
        // enough rows for at least two pages.
        for (int i = 1; i <= 75; ++i)
            addDocument(connection, u"order0"_s,
                        {u"BUYA4%1"_s.arg(i, 6, 10, QLatin1Char('0')),
                         u"%1/06/2567"_s.arg(i % 30 + 1, 2, 10, QLatin1Char('0')), u"ผู้ขาย %1"_s.arg(i),
                         1000.0 * i, 70.0 * i});
        const ReportDefinition& definition = PurchaseTaxReport();
        // RunReport yields the rows, the footer values and the heading, and LayOutReport turns
        // them into pages in the detailed style.
        const ReportRun run = RunReport(definition, connection, {{u"month"_s, u"06/2567"_s}});
        const LaidOutDocument document =
            LayOutReport(definition, run.rows, {run.values, ReportStyle::Detailed, run.heading});
        QVERIFY(document.pages.size() >= 2);
        // 1000 × (1 + … + 75) and 70 × the same.
        const QStringList footer{u"รวม"_s, u"2,850,000.00"_s, u"199,500.00"_s,
                                 u"ยอดรวมทั้งสิ้น : 3,049,500.00 บาท"_s};
        // Each page's texts run as follows: 0–4 are the company heading with the page number
        // third, 5–11 are the column heads, then come the rows, and the last four are the month's
        // footer. So index 13 on the first page is the first row's number.
        for (int i = 0; i < document.pages.size(); ++i) {
            const QStringList texts = document.pages.at(i).texts();
            QCOMPARE(texts.mid(0, 5),
                     (QStringList{u"เอกสารอ้างอิงบัญชีรายงานภาษีซื้อ"_s, u"ชื่อสถานประกอบการ  บริษัท วันทา ติลตรา จำกัด"_s,
                                  u"หน้า %1"_s.arg(i + 1), u"เลขประจำตัวผู้เสียภาษี  0105551234567"_s,
                                  u"(ใช้อ้างอิงเท่านั้น ไม่สามารถยื่นหน่วยราชการโดยตรงได้)"_s}));
            QCOMPARE(texts.mid(5, 7),
                     (QStringList{u"วัน/เดือน/ปี"_s, u"เลขใบสำคัญ"_s, u"รายการ"_s, u"มูลค่าสินค้า/บริการ"_s,
                                  u"ภาษีมูลค่าเพิ่ม"_s, u"เลขประจำตัวผู้เสียภาษี"_s, u"สำนักงานใหญ่/สาขา"_s}));
            // The footer on every page carries the whole month's totals, not the sum of that
            // page's rows.
            QCOMPARE(texts.mid(texts.size() - 4), footer);
            // The totals stand at the foot of the page, below every row.
            QVERIFY(document.pages.at(i).find(footer.last())->rect.bottom() <= 279.4 - 10 + 0.01);
        }
        // Newest number first, the first on the first page; the end repeats no totals.
        QCOMPARE(document.pages.first().texts().at(13), u"BUYA4000075"_s);
        QCOMPARE(document.pages.last().texts().count(u"รวม"_s), 1);
    }

    void menuEntriesOpenTheReportWindows()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        const test::WorkingFolder working(database.folder());
        ScriptedDialogs dialogs;
        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        // N65 and N67 each open one child window, and the titles come back in opening order:
        // purchases, then sales.
        window.findChild<QAction*>(u"N65"_s)->trigger();
        window.findChild<QAction*>(u"N67"_s)->trigger();
        QStringList titles;
        for (QMdiSubWindow* child : window.workspace()->subWindowList())
            titles.append(child->widget()->windowTitle());
        QCOMPARE(titles, (QStringList{u" รายงานภาษีซื้อ"_s, u" รายงานภาษีขาย"_s}));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        // The yes answer is queued before the close so the main window closes without waiting on a
        // question.
        dialogs.answerQuestion(true);
        window.close();
    }
};

QTEST_MAIN(TestTaxReports)
#include "tst_tax_reports.moc"
