// Profit by period and by vehicle: the seven figures, the months and their chart, each vehicle's
// share of a document, and the two windows.
#include "app/main_window.h"
#include "app/report_list.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "report/report_export.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"
#include "trading/profit.h"
#include "trading/profit_reports.h"
#include "trading/trade_arithmetic.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <cmath>
#include <numeric>

using namespace vt;
using namespace Qt::StringLiterals;
using test::ScriptedDialogs;

namespace {

void addDocument(Connection& connection, const QString& table, const QString& number, const QString& date,
                 double grandTotal)
{
    Sql::insert(connection, table,
                {{u"inv_no"_s, number}, {u"inv_date"_s, date}, {u"sum_total"_s, grandTotal}});
}

void addLine(Connection& connection, const QString& table, const QString& number, const QString& vehicle,
             double total)
{
    Sql::insert(connection, table,
                {{u"inv_no"_s, number}, {u"pro_no"_s, vehicle}, {u"total"_s, total}, {u"pro_qty"_s, 1.0}});
}

void addRental(Connection& connection, const QString& number, const QDate& date, const QString& vehicle,
               double grandTotal)
{
    Sql::insert(connection, u"v_rent"_s,
                {{u"v_bill"_s, number},
                 {u"v_date"_s, date.toString(Qt::ISODate)},
                 {u"v_code"_s, vehicle},
                 {u"grand_total"_s, grandTotal},
                 // Taken at the return, never counted.
                 {u"fine_bath"_s, 700.0}});
}

void addJob(Connection& connection, const QString& number, const QString& date, const QString& vehicle,
            double sum)
{
    Sql::insert(connection, u"service"_s,
                {{u"serv_no"_s, number}, {u"serv_date"_s, date}, {u"ser_no1"_s, vehicle}, {u"sum"_s, sum}});
}

// March 2567: a sale of 100,000.00, a rental of 5,000.00 on the first day, a vehicle purchase of
// 80,000.00 and a parts purchase of 2,000.00; around it, documents a day outside the period.
void addMarch(Connection& connection)
{
    addDocument(connection, u"invoice"_s, u"SALE1000001"_s, u"01/03/2567"_s, 100000);
    addRental(connection, u"RENT1000001"_s, QDate(2024, 3, 1), u"V1"_s, 5000);
    addDocument(connection, u"order0"_s, u"BUYV3000001"_s, u"31/03/2567"_s, 80000);
    addDocument(connection, u"ordersv"_s, u"BUYP3000001"_s, u"15/03/2567"_s, 2000);
    addDocument(connection, u"invoice"_s, u"SALE1000002"_s, u"29/02/2567"_s, 1);
    addRental(connection, u"RENT1000002"_s, QDate(2024, 2, 29), u"V1"_s, 2);
    addDocument(connection, u"order0"_s, u"BUYV3000002"_s, u"01/04/2567"_s, 4);
    addRental(connection, u"RENT1000003"_s, QDate(2024, 4, 1), u"V1"_s, 8);
    // Repair jobs are no part of a period's figures.
    addJob(connection, u"SERV1000001"_s, u"10/03/2567"_s, u"V1"_s, 999);
}

const QString kMarchFrom = u"01/03/2567"_s;
const QString kMarchTo = u"31/03/2567"_s;

ProfitFigures figuresOf(Connection& connection, const QString& from, const QString& to)
{
    return ProfitTotal(ProfitByMonth(connection, ParseThaiDate(from), ParseThaiDate(to)));
}

QString labelText(QWidget* window, const char* name)
{
    return test::control<QLabel>(window, name)->text();
}

} // namespace

class TestProfit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::release(); }

    void sharesAddUpToTheGrandTotal_data()
    {
        QTest::addColumn<double>("grandTotal");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QList<qint64>>("shares");
        QTest::newRow("two vehicles, discount shared")
            << 300000.0 << QList<double>{200000, 110000} << QList<qint64>{1935483871, 1064516129};
        QTest::newRow("VAT on every line")
            << 321000.0 << QList<double>{214000, 107000} << QList<qint64>{2140000000, 1070000000};
        QTest::newRow("thirds") << 100.0 << QList<double>{1, 1, 1} << QList<qint64>{333333, 333334, 333333};
        QTest::newRow("lines of nothing share equally")
            << -30.0 << QList<double>{0, 0} << QList<qint64>{-150000, -150000};
        QTest::newRow("no lines") << 500.0 << QList<double>{} << QList<qint64>{};
    }
    void sharesAddUpToTheGrandTotal()
    {
        QFETCH(double, grandTotal);
        QFETCH(QList<double>, amounts);
        QFETCH(QList<qint64>, shares);
        const QList<qint64> got = DocumentShares(grandTotal, amounts);
        QCOMPARE(got, shares);
        if (!got.isEmpty())
            QCOMPARE(std::accumulate(got.cbegin(), got.cend(), qint64(0)), std::llround(grandTotal * 10000));
    }

    void periodFigures_data() { test::addEngineRows(); }
    void periodFigures()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addMarch(connection);

        ProfitFigures march = figuresOf(connection, kMarchFrom, kMarchTo);
        QCOMPARE(march.sales, TenThousandths(100000));
        QCOMPARE(march.rentals, TenThousandths(5000));
        QCOMPARE(march.income(), TenThousandths(105000));
        QCOMPARE(march.purchases, TenThousandths(80000));
        QCOMPARE(march.costs, TenThousandths(2000));
        QCOMPARE(march.expenditure(), TenThousandths(82000));
        QCOMPARE(march.result(), TenThousandths(23000));

        addDocument(connection, u"order0"_s, u"BUYV4000001"_s, u"20/03/2567"_s, 25000);
        march = figuresOf(connection, kMarchFrom, kMarchTo);
        QCOMPARE(march.result(), TenThousandths(-2000));

        // A single day takes what is dated on it, rentals included; a period with nothing gives zeros.
        const ProfitFigures firstDay = figuresOf(connection, u"01/03/2567"_s, u"01/03/2567"_s);
        QCOMPARE(firstDay.income(), TenThousandths(105000));
        QCOMPARE(firstDay.expenditure(), 0);
        QVERIFY(ProfitByMonth(connection, QDate(2020, 1, 1), QDate(2020, 12, 31)).isEmpty());

        // Every amount is taken at four decimals and the sums are exact.
        addDocument(connection, u"invoice"_s, u"SALE2000001"_s, u"02/03/2567"_s, 0.10004);
        addDocument(connection, u"invoice"_s, u"SALE2000002"_s, u"02/03/2567"_s, 0.20004);
        QCOMPARE(figuresOf(connection, kMarchFrom, kMarchTo).sales, TenThousandths(100000.3));
    }

    // The months from the first with figures to the last, with the empty ones between; the chart
    // shows each month's income, expenditure and result.
    void monthsAndTheirChart_data() { test::addEngineRows(); }
    void monthsAndTheirChart()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addMarch(connection);
        addDocument(connection, u"invoice"_s, u"SALE1000003"_s, u"05/05/2567"_s, 50000);
        const ReportDefinition& report = ProfitByPeriodReport();
        const Rows rows =
            report.query(connection, {{u"from"_s, u"01/01/2567"_s}, {u"to"_s, u"31/12/2567"_s}});
        QStringList months;
        for (qsizetype row = 0; row < rows.size(); ++row)
            months.append(rows.text(row, u"month"_s));
        QCOMPARE(months, (QStringList{u"ก.พ. 2567"_s, u"มี.ค. 2567"_s, u"เม.ย. 2567"_s, u"พ.ค. 2567"_s}));
        QCOMPARE(rows.number(1, u"result"_s), 23000.0);
        QCOMPARE(rows.number(3, u"income"_s), 50000.0);

        QVERIFY(report.chart);
        const ReportChartData chart = report.chart->data(rows, {});
        QCOMPARE(chart.categories, months);
        QCOMPARE(chart.series.size(), 3);
        QCOMPARE(chart.series.at(0).name, kProfitIncome);
        QCOMPARE(chart.series.at(1).name, kProfitExpenditure);
        QCOMPARE(chart.series.at(2).name, kProfitResult);
        QCOMPARE(chart.series.at(0).values, (QList<double>{3, 105000, 8, 50000}));
        QCOMPARE(chart.series.at(1).values, (QList<double>{0, 82000, 4, 0}));
        QCOMPARE(chart.series.at(2).values, (QList<double>{3, 23000, 4, 50000}));
    }

    // A vehicle's figures: its share of each sale and purchase, its rentals and its repair jobs.
    void vehicleFigures_data() { test::addEngineRows(); }
    void vehicleFigures()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        // Only repairs: two jobs of 1,200.00 and 800.00.
        addJob(connection, u"SERV1000001"_s, u"01/02/2567"_s, u"R1"_s, 1200);
        addJob(connection, u"SERV1000002"_s, u"03/02/2567"_s, u"R1"_s, 800);
        ProfitFigures repaired = VehicleProfit(VehicleProfitDocuments(connection, u"R1"_s));
        QCOMPARE(repaired.income(), 0);
        QCOMPARE(repaired.expenditure(), TenThousandths(2000));
        QCOMPARE(repaired.result(), TenThousandths(-2000));

        // One sale of two vehicles for 300,000.00 after a document discount of 10,000.00, A on two
        // lines of it. Each is credited its own share, not the whole document.
        addDocument(connection, u"invoice"_s, u"SALE1000001"_s, u"10/03/2567"_s, 300000);
        addLine(connection, u"invoice1"_s, u"SALE1000001"_s, u"A"_s, 150000);
        addLine(connection, u"invoice1"_s, u"SALE1000001"_s, u"B"_s, 110000);
        addLine(connection, u"invoice1"_s, u"SALE1000001"_s, u"A"_s, 50000);
        addDocument(connection, u"order0"_s, u"BUYV3000001"_s, u"01/01/2567"_s, 250000);
        addLine(connection, u"order1"_s, u"BUYV3000001"_s, u"A"_s, 250000);
        addRental(connection, u"RENT1000001"_s, QDate(2024, 2, 1), u"A"_s, 3000);
        addJob(connection, u"SERV1000003"_s, u"05/02/2567"_s, u"A"_s, 500);

        const QList<ProfitDocument> documentsOfA = VehicleProfitDocuments(connection, u"A"_s);
        const ProfitFigures a = VehicleProfit(documentsOfA);
        const ProfitFigures b = VehicleProfit(VehicleProfitDocuments(connection, u"B"_s));
        QCOMPARE(a.sales, 1935483871);
        QCOMPARE(b.sales, 1064516129);
        QCOMPARE(a.sales + b.sales, TenThousandths(300000));
        QCOMPARE(a.rentals, TenThousandths(3000));
        QCOMPARE(a.purchases, TenThousandths(250000));
        QCOMPARE(a.costs, TenThousandths(500));
        QCOMPARE(a.result(), 1935483871 + TenThousandths(3000 - 250000 - 500));
        // The sale is one document of A's, however many of its lines carry A.
        QCOMPARE(documentsOfA.size(), 4);
        QCOMPARE(documentsOfA.at(0).source, ProfitSource::Sale);
        QCOMPARE(documentsOfA.at(0).documentAmount, TenThousandths(300000));
        QCOMPARE(documentsOfA.at(1).source, ProfitSource::Rental);
        QCOMPARE(documentsOfA.at(1).date, u"01/02/2567"_s);
        QCOMPARE(documentsOfA.at(2).number, u"BUYV3000001"_s);
        QCOMPARE(documentsOfA.at(3).number, u"SERV1000003"_s);

        // The code is taken exactly as typed.
        QVERIFY(VehicleProfitDocuments(connection, u"a"_s).isEmpty());
        QVERIFY(VehicleProfitDocuments(connection, u"%"_s).isEmpty());
    }

    // The period window: the end date follows the start date typed, the seven figures in their
    // panels, 0.00 before the first computation.
    void periodWindow()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        {
            Connection connection;
            addMarch(connection);
        }
        ScriptedDialogs dialogs;
        ReportWindow window(ProfitByPeriodReport());
        test::showActive(&window);
        QCOMPARE(window.windowTitle(), u" กำไร - ขาดทุน"_s);
        for (const char* name : {"sales", "rentals", "income", "purchases", "costs", "expenditure", "result"})
            QCOMPARE(labelText(&window, name), u"0.00"_s);

        test::type(&window, "from", u"15022567"_s);
        QCOMPARE(test::lineEdit(&window, "from")->text(), u"15/02/2567"_s);
        QCOMPARE(test::lineEdit(&window, "to")->text(), u"29/02/2567"_s);
        test::type(&window, "from", u"01032567"_s);
        QCOMPARE(test::lineEdit(&window, "to")->text(), kMarchTo);

        test::click(&window, "runButton");
        QCOMPARE(labelText(&window, "sales"), u"100,000.00"_s);
        QCOMPARE(labelText(&window, "rentals"), u"5,000.00"_s);
        QCOMPARE(labelText(&window, "income"), u"105,000.00"_s);
        QCOMPARE(labelText(&window, "purchases"), u"80,000.00"_s);
        QCOMPARE(labelText(&window, "costs"), u"2,000.00"_s);
        QCOMPARE(labelText(&window, "expenditure"), u"82,000.00"_s);
        QCOMPARE(labelText(&window, "result"), u"23,000.00"_s);
        QCOMPARE(test::columnTexts(test::gridView(&window, "grid"), 0), QStringList{u"มี.ค. 2567"_s});

        {
            Connection connection;
            addDocument(connection, u"order0"_s, u"BUYV4000001"_s, u"20/03/2567"_s, 25000);
        }
        test::click(&window, "runButton");
        QCOMPARE(labelText(&window, "result"), u"-2,000.00"_s);
        QVERIFY(dialogs.texts().isEmpty());
    }

    // The vehicle window: the list of vehicles, a click taking a code, "กลับ" computing for it; the
    // grid lists the documents behind each figure.
    void vehicleWindow()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        {
            Connection connection;
            Sql::insert(connection, u"project"_s, {{u"pro_no"_s, u"A"_s}, {u"pro_name"_s, u"รถ เอ"_s}});
            Sql::insert(connection, u"project"_s, {{u"pro_no"_s, u"R1"_s}, {u"pro_name"_s, u"รถ อาร์"_s}});
            addJob(connection, u"SERV1000001"_s, u"01/02/2567"_s, u"R1"_s, 1200);
            addJob(connection, u"SERV1000002"_s, u"03/02/2567"_s, u"R1"_s, 800);
        }
        ScriptedDialogs dialogs;
        ReportWindow window(ProfitByVehicleReport());
        test::showActive(&window);
        auto* panel = test::control(&window, "vehiclePickList");
        QVERIFY(panel->isHidden());
        test::click(&window, "vehiclePick");
        QVERIFY(panel->isVisible());
        auto* list = test::gridView(&window, "vehiclePickGrid");
        QCOMPARE(test::columnTexts(list, 0), (QStringList{u"A"_s, u"R1"_s}));
        test::clickCell(list, 1, 1);
        QCOMPARE(test::lineEdit(&window, "vehicle")->text(), u"R1"_s);
        test::click(&window, "vehiclePickBack");
        QVERIFY(panel->isHidden());
        QCOMPARE(labelText(&window, "costs"), u"2,000.00"_s);
        QCOMPARE(labelText(&window, "expenditure"), u"2,000.00"_s);
        QCOMPARE(labelText(&window, "result"), u"-2,000.00"_s);
        auto* grid = test::gridView(&window, "grid");
        QCOMPARE(test::columnTexts(grid, 1), (QStringList{u"SERV1000001"_s, u"SERV1000002"_s}));
        QCOMPARE(test::cellText(grid, 0, 7), u"1,200.00"_s);
        QCOMPARE(test::cellText(grid, 0, 4), QString());

        // Enter in the field computes for the code as typed; an unknown code gives zeros.
        test::type(&window, "vehicle", u"ZZ"_s);
        test::pressEnter(&window, "vehicle");
        QCOMPARE(window.model().rowCount(), 0);
        QCOMPARE(labelText(&window, "result"), u"0.00"_s);
        QVERIFY(dialogs.texts().isEmpty());
    }

    void menuEntriesOpenTheProfitWindows()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        const test::WorkingFolder working(database.folder());
        ScriptedDialogs dialogs;
        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        window.findChild<QAction*>(u"N60"_s)->trigger();
        window.findChild<QAction*>(u"N14"_s)->trigger();
        QStringList names;
        for (QMdiSubWindow* child : window.workspace()->subWindowList()) {
            QCOMPARE(child->widget()->windowTitle(), u" กำไร - ขาดทุน"_s);
            names.append(child->widget()->objectName());
        }
        QCOMPARE(names, (QStringList{u"TProfit"_s, u"TProfit_Car"_s}));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        dialogs.answerQuestion(true);
        window.close();
    }

    // Pictures of both windows and the printed period report, for looking at; only when asked for.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("VT_SCREENSHOT_DIR not set");
        VT_TEST_DATABASE(database, Engine::SQLite);
        {
            Connection connection;
            addMarch(connection);
            for (int month = 1; month <= 12; ++month) {
                const QString date = u"10/%1/2566"_s.arg(month, 2, 10, QLatin1Char('0'));
                addDocument(connection, u"invoice"_s, u"SALE9%1"_s.arg(month, 6, 10, QLatin1Char('0')), date,
                            250000 + month * 20000);
                addDocument(connection, u"order0"_s, u"BUYV9%1"_s.arg(month, 6, 10, QLatin1Char('0')), date,
                            month % 4 ? 180000 : 420000);
                addRental(connection, u"RENT9%1"_s.arg(month, 6, 10, QLatin1Char('0')),
                          QDate(2023, month, 12), u"A"_s, 15000 + month * 1000);
            }
            addDocument(connection, u"invoice"_s, u"SALE1000009"_s, u"10/03/2567"_s, 300000);
            addLine(connection, u"invoice1"_s, u"SALE1000009"_s, u"A"_s, 200000);
            addLine(connection, u"invoice1"_s, u"SALE1000009"_s, u"B"_s, 110000);
            addDocument(connection, u"order0"_s, u"BUYV3000009"_s, u"01/01/2566"_s, 250000);
            addLine(connection, u"order1"_s, u"BUYV3000009"_s, u"A"_s, 250000);
            addJob(connection, u"SERV1000009"_s, u"05/02/2566"_s, u"A"_s, 4500);
            Sql::insert(connection, u"project"_s, {{u"pro_no"_s, u"A"_s}, {u"pro_name"_s, u"โตโยต้า วีออส"_s}});
            Sql::insert(connection, u"project"_s, {{u"pro_no"_s, u"B"_s}, {u"pro_name"_s, u"ฮอนด้า ซิตี้"_s}});
        }
        ScriptedDialogs dialogs;
        ReportWindow period(ProfitByPeriodReport());
        period.resize(1100, 700);
        test::showActive(&period);
        test::type(&period, "from", u"01012566"_s);
        test::type(&period, "to", u"31032567"_s);
        test::click(&period, "runButton");
        QTest::qWait(100);
        QVERIFY(period.grab().save(folder + u"/profit-period.png"_s));
        Connection connection;
        const ReportRun run = RunReport(ProfitByPeriodReport(), connection,
                                        {{u"from"_s, u"01/01/2566"_s}, {u"to"_s, u"31/03/2567"_s}});
        QCOMPARE(ExportReport(ProfitByPeriodReport(), run, folder + u"/profit-period.pdf"_s), std::nullopt);

        ReportWindow vehicle(ProfitByVehicleReport());
        vehicle.resize(1100, 600);
        test::showActive(&vehicle);
        test::type(&vehicle, "vehicle", u"A"_s);
        test::pressEnter(&vehicle, "vehicle");
        QTest::qWait(100);
        QVERIFY(vehicle.grab().save(folder + u"/profit-vehicle.png"_s));
        test::click(&vehicle, "vehiclePick");
        QTest::qWait(100);
        QVERIFY(vehicle.grab().save(folder + u"/profit-vehicle-list.png"_s));
    }
};

QTEST_MAIN(TestProfit)
#include "tst_profit.moc"
