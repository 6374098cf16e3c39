// The sales and purchase tax reports of a VAT-registered lot: every tax document of the month from
// trading, rentals and repairs, in date and number order, adding up to the VAT the documents print.
#include "app/main_window.h"
#include "data/connection.h"
#include "data/sql.h"
#include "rental/rent_documents.h"
#include "report/report_export.h"
#include "service/repair_amounts.h"
#include "service/repair_sheet.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"
#include "trading/vat_reports.h"
#include "widgets/report_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest>
#include <cmath>

using namespace vt;
using namespace Qt::StringLiterals;
using test::ScriptedDialogs;

namespace {

// Rounds to two decimals, the satang; for example, 350.004 * 100 = 35000.4 rounds to 35000, giving
// 350.
double satang(double amount)
{
    return std::round(amount * 100) / 100;
}

// A document of the party whose code its name begins with.
void addTrade(Connection& connection, const QString& table, const QString& number, const QString& date,
              const QString& party, double total, double tax, const QString& reference = {})
{
    // The party string is cut at fixed places: the first five characters are the code and
    // everything from the seventh on is the name. sum_total is total plus tax.
    Sql::insert(connection, table,
                {{u"inv_no"_s, number},
                 {u"inv_date"_s, date},
                 {u"cust_no"_s, party.left(5)},
                 {u"cust_name"_s, party.mid(6)},
                 {u"total"_s, total},
                 {u"tax"_s, tax},
                 {u"sum_total"_s, total + tax},
                 {u"ref_order"_s, reference}});
}

// A job with one line, its amounts stored as the job window stores them.
void addJob(Connection& connection, const QString& number, const QString& vehicle, const QString& received,
            const QString& returned, double lineSum, const QString& typeVat)
{
    // Amounts come from RepairJobAmountsFor with one line at 7% and the mode RepairTaxModeOfJob
    // picks for the job number and VAT way.
    const RepairJobAmounts amounts =
        RepairJobAmountsFor({{lineSum, 7}}, RepairTaxModeOfJob(number, typeVat), 0, 0);
    Sql::insert(connection, u"service"_s,
                {{u"serv_no"_s, number},
                 {u"serv_date"_s, received},
                 {u"recv_date"_s, returned},
                 {u"ser_no1"_s, vehicle},
                 {u"cust_no"_s, u"C0001"_s},
                 {u"cust_name"_s, u"บริษัท ลูกค้า จำกัด"_s},
                 {u"sum"_s, amounts.sum},
                 {u"stax"_s, amounts.vat},
                 {u"total"_s, amounts.total}});
    Sql::insert(connection, u"service1"_s,
                {{u"serv_no"_s, number}, {u"sum"_s, lineSum}, {u"tax_rate"_s, 7.0}, {u"qty"_s, 1.0}});
}

// March 2567 of a VAT company: a vehicle sale to a registered customer, a rental out on the 2nd
// with a deposit and back late on the 6th with a fine, a customer's repair handed back on the 10th,
// and a repair of the lot's own vehicle; a vehicle purchase and a parts purchase. Around them,
// documents without VAT, of other months, and a job not handed back, which no report lists.
void addMarch(Connection& connection, const QString& typeVat)
{
    // Makes the company VAT-registered, with the VAT way under test.
    Sql(connection).add(u"update velmosys set have_vat = '1', type_vat = :t"_s).bind(u"t"_s, typeVat).exec();
    Sql::insert(connection, u"customer"_s,
                {{u"cust_no"_s, u"C0001"_s}, {u"cust_name"_s, u"บริษัท ลูกค้า จำกัด"_s}});
    // Branch 00000 appears in the sales report as สำนักงานใหญ่, head office.
    Sql::insert(connection, u"customer_tax"_s,
                {{u"cust_no"_s, u"C0001"_s}, {u"tax_id"_s, u"0105559012342"_s}, {u"branch"_s, u"00000"_s}});
    addTrade(connection, u"invoice"_s, u"SLRX2000001"_s, u"05/03/2567"_s, u"C0001 บริษัท ลูกค้า จำกัด"_s, 200000,
             14000);
    // SLRX1000001 carries no tax and SLRX2000002 is dated April, so the March report lists
    // neither.
    addTrade(connection, u"invoice"_s, u"SLRX1000001"_s, u"05/03/2567"_s, u"C0001 บริษัท ลูกค้า จำกัด"_s, 90000,
             0);
    addTrade(connection, u"invoice"_s, u"SLRX2000002"_s, u"01/04/2567"_s, u"C0001 บริษัท ลูกค้า จำกัด"_s, 1000,
             70);
    addTrade(connection, u"order0"_s, u"BUYV4000001"_s, u"01/03/2567"_s, u"S0001 ห้างเอ"_s, 100000, 7000);
    addTrade(connection, u"ordersv"_s, u"BUYP4000001"_s, u"15/03/2567"_s, u"S0002 ร้านอะไหล่"_s, 2000, 140,
             u"IV-778"_s);
    // Carrying no tax, BUYP3000001 is left out of the purchase report.
    addTrade(connection, u"ordersv"_s, u"BUYP3000001"_s, u"15/03/2567"_s, u"S0002 ร้านอะไหล่"_s, 500, 0);
    // Supplier branch 00002 appears as สาขาที่ 00002.
    Sql::insert(connection, u"supply_tax"_s,
                {{u"cust_no"_s, u"S0001"_s}, {u"tax_id"_s, u"0994000165200"_s}, {u"branch"_s, u"00002"_s}});
    // The lot's own vehicle, bought on the 1st: its repair is no sale.
    Sql::insert(connection, u"order1"_s,
                {{u"inv_no"_s, u"BUYV4000001"_s},
                 {u"pro_no"_s, u"OWN"_s},
                 {u"pro_qty"_s, 1.0},
                 {u"stk_post"_s, 2.0}});

    // Rental dates are Gregorian ISO text, and the report shows 2024-03-02 as 02/03/2567. Three
    // days at 1500 give price 4500, next to an earn of 5000 and a fine of 1000.
    Sql::insert(connection, u"v_rent"_s,
                {{u"v_bill"_s, u"RENT2000001"_s},
                 {u"v_date"_s, u"2024-03-02"_s},
                 {u"v_code"_s, u"OWN"_s},
                 {u"m_name"_s, u"John Smith"_s},
                 {u"rate"_s, u"0"_s},
                 {u"p_per_u"_s, 1500.0},
                 {u"rent_d"_s, 3.0},
                 {u"qty"_s, 1.0},
                 {u"price"_s, 4500.0},
                 {u"earn"_s, 5000.0},
                 {u"r_bill"_s, u"RETN2000001"_s},
                 {u"f_bill"_s, u"FINE2000001"_s},
                 {u"fine_bath"_s, 1000.0},
                 {u"f_end"_s, u"3"_s},
                 {u"d_borrow"_s, u"2024-03-02 10:00:00"_s},
                 {u"d_return"_s, u"2024-03-06 11:00:00"_s}});
    // Out in February, back on time in March: its rental is February's, and a return without a
    // deposit credits nothing.
    Sql::insert(connection, u"v_rent"_s,
                {{u"v_bill"_s, u"RENT2000000"_s},
                 {u"v_date"_s, u"2024-02-28"_s},
                 {u"m_name"_s, u"Jane Doe"_s},
                 {u"rate"_s, u"1"_s},
                 {u"p_per_u"_s, 800.0},
                 {u"price"_s, 800.0},
                 {u"r_bill"_s, u"RETN2000000"_s},
                 {u"d_borrow"_s, u"2024-02-28 09:00:00"_s},
                 {u"d_return"_s, u"2024-03-01 09:00:00"_s}});

    addJob(connection, u"SERV2000001"_s, u"CUST"_s, u"08/03/2567"_s, u"10/03/2567"_s, 1500, typeVat);
    addJob(connection, u"SERV2000002"_s, u"OWN"_s, u"09/03/2567"_s, u"12/03/2567"_s, 3000, typeVat);
    // The blank return date leaves this job out of every report.
    addJob(connection, u"SERV2000003"_s, u"CUST"_s, u"20/03/2567"_s, u"  /  /    "_s, 700, typeVat);
}

// Collects one column's text over all rows for list comparisons.
QStringList column(const Rows& rows, const QString& name)
{
    QStringList values;
    for (qsizetype row = 0; row < rows.size(); ++row)
        values.append(rows.text(row, name));
    return values;
}

double sumOf(const Rows& rows, const QString& name)
{
    double sum = 0;
    for (qsizetype row = 0; row < rows.size(); ++row)
        sum += rows.number(row, name);
    return sum;
}

} // namespace

class TestVatReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentsOfTheMonth_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("typeVat");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("%s prices without VAT", tag) << engine << u"0"_s;
            QTest::addRow("%s prices with VAT", tag) << engine << u"1"_s;
        }
    }
    void documentsOfTheMonth()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, typeVat);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addMarch(connection, typeVat);
        const ReportValues march{{u"month"_s, u"03/2567"_s}};

        const Rows sales = SalesVatReport().query(connection, march);
        // Rows run by date, then number: the rental on the 2nd, the sale on the 5th, the fine and
        // the return on the 6th, then SERV2000001, dated the 10th it was handed back rather than
        // the 8th it came in.
        QCOMPARE(column(sales, u"doc_no"_s),
                 (QStringList{u"RENT2000001"_s, u"SLRX2000001"_s, u"FINE2000001"_s, u"RETN2000001"_s,
                              u"SERV2000001"_s}));
        QCOMPARE(column(sales, u"doc_date"_s), (QStringList{u"02/03/2567"_s, u"05/03/2567"_s, u"06/03/2567"_s,
                                                            u"06/03/2567"_s, u"10/03/2567"_s}));
        // The rental rows have no customer code and so no tax id; the sale and the repair belong
        // to the registered customer.
        QCOMPARE(column(sales, u"tax_id"_s),
                 (QStringList{QString(), u"0105559012342"_s, QString(), QString(), u"0105559012342"_s}));
        QCOMPARE(column(sales, u"branch"_s),
                 (QStringList{QString(), u"สำนักงานใหญ่"_s, QString(), QString(), u"สำนักงานใหญ่"_s}));

        // Each row is what its document prints, to the satang; the credit note gives back.
        const CompanySettings company = ReadCompanySettings(connection);
        const RentDocument rental = LoadRentDocument(connection, RentDocumentKind::Rental, u"RENT2000001"_s);
        const RentFigures rent = RentDocumentFigures(rental);
        const RentFigures fine = FineFigures(1000, company);
        const CreditNoteFigures credit = CreditNoteFiguresFor(*rental.row, company);
        const RepairSheet sheet = LoadRepairSheet(connection, u"SERV2000001"_s);
        // Each expected value comes from its document's own figures, rounded to the satang, with
        // the credit note's negated.
        const QList<double> vats{satang(rent.tax), 14000, satang(fine.tax), -satang(credit.vat),
                                 satang(sheet.amounts.vat)};
        const QList<double> values{satang(rent.total), 200000, satang(fine.total), -satang(credit.difference),
                                   satang(sheet.amounts.total - sheet.amounts.vat)};
        for (qsizetype row = 0; row < sales.size(); ++row) {
            QCOMPARE(sales.number(row, u"vat"_s), vats.at(row));
            QCOMPARE(sales.number(row, u"amount"_s), values.at(row));
        }
        if (typeVat == u"0"_s) {
            // Without VAT in prices, 9500 at 7% is 665, the 1000 fine gives 70, the credit note
            // takes back 5000 and 350, and the 1500 repair gives 105.
            QCOMPARE(vats, (QList<double>{665, 14000, 70, -350, 105}));
            QCOMPARE(values, (QList<double>{9500, 200000, 1000, -5000, 1500}));
        }
        // ReportSums gives the amount sum first, then the VAT sum.
        const QList<double> sums = ReportSums(SalesVatReport(), sales);
        QCOMPARE(sums.at(1), std::accumulate(vats.cbegin(), vats.cend(), 0.0));
        QCOMPARE(sums.at(0), sumOf(sales, u"amount"_s));

        const Rows purchases = PurchaseVatReport().query(connection, march);
        QCOMPARE(column(purchases, u"doc_no"_s), (QStringList{u"BUYV4000001"_s, u"BUYP4000001"_s}));
        QCOMPARE(column(purchases, u"branch"_s), (QStringList{u"สาขาที่ 00002"_s, QString()}));
        QCOMPARE(column(purchases, u"reference"_s), (QStringList{QString(), u"IV-778"_s}));
        // 100000 + 2000 = 102000 and 7000 + 140 = 7140.
        QCOMPARE(ReportSums(PurchaseVatReport(), purchases), (QList<double>{102000, 7140}));

        // Nothing of March falls in January, so that month is empty.
        QVERIFY(SalesVatReport().query(connection, {{u"month"_s, u"01/2567"_s}}).isEmpty());
    }

    // The printed report in the form the Revenue Department prescribes: the establishment at the
    // top, a running number per row, the month's totals at the end.
    void printedForm()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        Connection connection;
        addMarch(connection, u"0"_s);
        Sql(connection).add(u"update velmosys set of_name = 'เต็นท์รถดี', of_taxid = '0105559012342'"_s).exec();
        const ReportRun run = RunReport(SalesVatReport(), connection, {{u"month"_s, u"03/2567"_s}});
        QCOMPARE(run.heading.value(0), u"ชื่อผู้ประกอบการ  เต็นท์รถดี"_s);
        QCOMPARE(run.heading.value(1), u"เลขประจำตัวผู้เสียภาษีอากร  0105559012342"_s);
        QVERIFY(run.heading.value(2).endsWith(u"สำนักงานใหญ่"_s));
        // The month 03 is named มีนาคม in the title.
        QCOMPARE(ReportTitle(SalesVatReport(), run.values), u"รายงานภาษีขาย  เดือนภาษี มีนาคม ปี 2567"_s);
        QTemporaryDir out;
        const QString pdf = out.filePath(u"sales.pdf"_s);
        // std::nullopt from ExportReport means the PDF was written.
        QCOMPARE(ExportReport(SalesVatReport(), run, pdf), std::nullopt);
        QProcess text;
        // Reads the PDF back as laid-out text through pdftotext, which must be installed for this
        // test to pass.
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // 207,000.00 is 9500 + 200000 + 1000 - 5000 + 1500, and 14,490.00 is 665 + 14000 + 70 -
        // 350 + 105.
        for (const QString& expected : {u"RENT2000001"_s, u"SERV2000001"_s, u"0105559012342"_s,
                                        u"207,000.00"_s, u"14,490.00"_s, u"-5,000.00"_s})
            QVERIFY2(printed.contains(expected), qPrintable(expected + u"\n"_s + printed));
    }

    void menuEntriesAndScreenshot()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        {
            Connection connection;
            addMarch(connection, u"0"_s);
        }
        const test::WorkingFolder working(database.folder());
        ScriptedDialogs dialogs;
        TMainWindow window;
        // Level1 state enables the menu actions triggered below.
        window.ApplyMenuState(MenuState::Level1);
        window.findChild<QAction*>(u"mTbTaxAll"_s)->trigger();
        window.findChild<QAction*>(u"mTsTaxAll"_s)->trigger();
        QStringList names;
        for (QMdiSubWindow* child : window.workspace()->subWindowList())
            names.append(child->widget()->objectName());
        // Each action opens one MDI child, whose object name is the action's name without its
        // leading "m".
        QCOMPARE(names, (QStringList{u"TbTaxAll"_s, u"TsTaxAll"_s}));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        // Queues a yes for a question that closing the window may ask.
        dialogs.answerQuestion(true);
        window.close();

        ReportWindow sales(SalesVatReport());
        sales.resize(1150, 420);
        test::showActive(&sales);
        sales.findChild<QComboBox*>(u"monthBox"_s)->setCurrentText(u"03"_s);
        sales.findChild<QComboBox*>(u"yearBox"_s)->setCurrentText(u"2567"_s);
        test::click(&sales, "runButton");
        auto* grid = test::gridView(&sales, "grid");
        // Scrolling to the last row makes the grid fetch every row before its columns are read.
        test::reachRow(grid, std::numeric_limits<int>::max());
        QCOMPARE(test::columnTexts(grid, 2),
                 (QStringList{u"RENT2000001"_s, u"SLRX2000001"_s, u"FINE2000001"_s, u"RETN2000001"_s,
                              u"SERV2000001"_s}));
        // Column 0 holds running numbers from 1.
        QCOMPARE(test::columnTexts(grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
        QCOMPARE(test::control<QLabel>(&sales, "sum_vat")->text(), u"14,490.00"_s);
        // A screenshot is saved only when the variable names a folder; the short wait lets
        // painting finish first.
        if (const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(sales.grab().save(folder + u"/sales-tax-all-window.png"_s));
        }
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning), QStringList());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList());
    }
};

// QTEST_MAIN creates a full application, since widgets are shown.
QTEST_MAIN(TestVatReports)
#include "tst_vat_reports.moc"
