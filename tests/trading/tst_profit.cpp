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
                {{u"inv_no"_s, number},
                 {u"pro_no"_s, vehicle},
                 {u"total"_s, total},
                 {u"pro_qty"_s, 1.0},
                 {u"stk_post"_s, table == u"invoice1"_s ? 1.0 : 2.0}});
}

// A rental of `charge` with a deposit of 1,000.00 that comes back, never counted, and a fine of
// 700.00 recorded without a fine document, which no figure counts either.
void addRental(Connection& connection, const QString& number, const QDate& date, const QString& vehicle,
               double charge)
{
    Sql::insert(connection, u"v_rent"_s,
                {{u"v_bill"_s, number},
                 {u"v_date"_s, date.toString(Qt::ISODate)},
                 {u"v_code"_s, vehicle},
                 {u"price"_s, charge},
                 {u"earn"_s, 1000.0},
                 {u"grand_total"_s, charge + 1000},
                 {u"fine_bath"_s, 700.0}});
}

void addJob(Connection& connection, const QString& number, const QString& date, const QString& vehicle,
            double amount, double vat = 0, const QString& returned = u"  /  /    "_s)
{
    Sql::insert(connection, u"service"_s,
                {{u"serv_no"_s, number},
                 {u"serv_date"_s, date},
                 {u"recv_date"_s, returned},
                 {u"ser_no1"_s, vehicle},
                 {u"sum"_s, amount},
                 {u"stax"_s, vat},
                 {u"total"_s, amount + vat}});
}

void addTaxedDocument(Connection& connection, const QString& table, const QString& number,
                      const QString& date, double grandTotal, double vat, const QString& vehicle)
{
    Sql::insert(
        connection, table,
        {{u"inv_no"_s, number}, {u"inv_date"_s, date}, {u"sum_total"_s, grandTotal}, {u"tax"_s, vat}});
    Sql::insert(connection, table == u"invoice"_s ? u"invoice1"_s : u"order1"_s,
                {{u"inv_no"_s, number},
                 {u"pro_no"_s, vehicle},
                 {u"total"_s, grandTotal},
                 {u"pro_qty"_s, 1.0},
                 {u"stk_post"_s, table == u"invoice"_s ? 1.0 : 2.0}});
}

// April 2567 in a flat-tax company or in a VAT company whose prices include VAT, the same business
// either way: vehicle S bought for 50,000.00 and sold for 100,000.00, rented out for 4,000.00 with a
// deposit of 5,000.00 and fined 1,000.00 at its late return, repaired for 3,000.00 while the lot
// owned it; a customer's vehicle C repaired for 2,000.00; parts bought for 2,000.00. Under VAT each
// amount carries 7 % on top, inside the amounts the documents and the rental record.
void addApril(Connection& connection, bool vat)
{
    const double rate = vat ? 1.07 : 1.0;
    const auto withVat = [rate](double amount) { return amount * rate; };
    const auto taxOf = [rate](double amount) { return amount * rate - amount; };
    const QString series = vat ? u"2"_s : u"1"_s;
    Sql(connection)
        .add(u"update velmosys set have_vat = :h, type_vat = '1'"_s)
        .bind(u"h"_s, vat ? u"1"_s : u"0"_s)
        .exec();
    addTaxedDocument(connection, u"order0"_s, u"BUYV%1000010"_s.arg(series), u"01/04/2567"_s, withVat(50000),
                     taxOf(50000), u"S"_s);
    addTaxedDocument(connection, u"invoice"_s, u"SALE%1000010"_s.arg(series), u"20/04/2567"_s,
                     withVat(100000), taxOf(100000), u"S"_s);
    Sql::insert(connection, u"ordersv"_s,
                {{u"inv_no"_s, u"BUYP%1000010"_s.arg(series)},
                 {u"inv_date"_s, u"08/04/2567"_s},
                 {u"sum_total"_s, withVat(2000)},
                 {u"tax"_s, taxOf(2000)}});
    Sql::insert(connection, u"v_rent"_s,
                {{u"v_bill"_s, u"RENT%1000010"_s.arg(series)},
                 {u"v_date"_s, u"2024-04-03"_s},
                 {u"v_code"_s, u"S"_s},
                 {u"price"_s, withVat(4000)},
                 {u"earn"_s, 5000.0},
                 {u"grand_total"_s, withVat(4000) + 5000},
                 {u"f_bill"_s, u"FINE%1000010"_s.arg(series)},
                 {u"fine_bath"_s, withVat(1000)},
                 {u"d_return"_s, u"2024-04-08 10:30:00"_s}});
    addJob(connection, u"SERV%1000010"_s.arg(series), u"10/04/2567"_s, u"S"_s, 3000, taxOf(3000),
           u"12/04/2567"_s);
    addJob(connection, u"SERV%1000011"_s.arg(series), u"05/04/2567"_s, u"C"_s, 2000, taxOf(2000),
           u"06/04/2567"_s);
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
    // A repair job not handed back yet is no figure of a period.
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
        // Whole satang each, the satang left over to the largest remainders.
        QTest::newRow("two vehicles, discount shared")
            << 300000.0 << QList<double>{200000, 110000} << QList<qint64>{1935483900, 1064516100};
        QTest::newRow("VAT on every line")
            << 321000.0 << QList<double>{214000, 107000} << QList<qint64>{2140000000, 1070000000};
        QTest::newRow("thirds") << 100.0 << QList<double>{1, 1, 1} << QList<qint64>{333400, 333300, 333300};
        QTest::newRow("three equal shares of 299,000.00")
            << 299000.0 << QList<double>{1, 1, 1} << QList<qint64>{996666700, 996666700, 996666600};
        QTest::newRow("the satang go to the largest remainders")
            << 0.05 << QList<double>{1, 2, 3, 4} << QList<qint64>{100, 100, 100, 200};
        QTest::newRow("a total finer than the satang shares its printed total")
            << 10.004 << QList<double>{1, 1} << QList<qint64>{50000, 50000};
        QTest::newRow("a line that takes back")
            << 100.0 << QList<double>{150, -50} << QList<qint64>{1500000, -500000};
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
            QCOMPARE(std::accumulate(got.cbegin(), got.cend(), qint64(0)),
                     std::llround(grandTotal * 100) * 100);
        for (qint64 share : got)
            QCOMPARE(share % 100, 0);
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

    // Income is what the lot keeps: a rental's charge and its fine, never the deposit; a customer's
    // repair is service sold, a repair of the lot's own vehicle that vehicle's cost; nothing counts
    // its VAT. The same business gives the same figures in either tax mode.
    void booksOfAMonth_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("vat");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("%s flat tax", tag) << engine << false;
            QTest::addRow("%s VAT in the prices", tag) << engine << true;
        }
    }
    void booksOfAMonth()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, vat);
        VT_TEST_DATABASE(database, engine);
        Connection connection;
        addApril(connection, vat);

        const ProfitFigures april = figuresOf(connection, u"01/04/2567"_s, u"30/04/2567"_s);
        QCOMPARE(april.sales, TenThousandths(100000));
        QCOMPARE(april.rentals, TenThousandths(4000));
        QCOMPARE(april.fines, TenThousandths(1000));
        QCOMPARE(april.services, TenThousandths(2000));
        QCOMPARE(april.income(), TenThousandths(107000));
        QCOMPARE(april.purchases, TenThousandths(50000));
        // The stock repair's parts are among the parts bought; the job adds nothing more.
        QCOMPARE(april.costs, TenThousandths(2000));
        QCOMPARE(april.result(), TenThousandths(55000));

        const ProfitFigures s = VehicleProfit(VehicleProfitDocuments(connection, u"S"_s));
        QCOMPARE(s.sales, TenThousandths(100000));
        QCOMPARE(s.rentals, TenThousandths(4000));
        QCOMPARE(s.fines, TenThousandths(1000));
        QCOMPARE(s.services, 0);
        QCOMPARE(s.purchases, TenThousandths(50000));
        QCOMPARE(s.costs, TenThousandths(3000));
        QCOMPARE(s.result(), TenThousandths(52000));
        const ProfitFigures c = VehicleProfit(VehicleProfitDocuments(connection, u"C"_s));
        QCOMPARE(c.services, TenThousandths(2000));
        QCOMPARE(c.result(), TenThousandths(2000));

        // The window says when its figures are before VAT, and so does the paper.
        const ReportRun run = RunReport(ProfitByPeriodReport(), connection,
                                        {{u"from"_s, u"01/04/2567"_s}, {u"to"_s, u"30/04/2567"_s}});
        QCOMPARE(run.heading.contains(kProfitBeforeVat), vat);
        ScriptedDialogs dialogs;
        ReportWindow window(ProfitByPeriodReport());
        test::showActive(&window);
        test::type(&window, "from", u"01042567"_s);
        test::click(&window, "runButton");
        QCOMPARE(labelText(&window, "income"), u"107,000.00"_s);
        QCOMPARE(labelText(&window, "result"), u"55,000.00"_s);
        auto* note = test::control<QLabel>(&window, "note");
        QCOMPARE(note->isVisible(), vat);
        if (vat)
            QCOMPARE(note->text(), kProfitBeforeVat);
        QVERIFY(dialogs.texts().isEmpty());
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
        // Only repairs, two jobs of 1,200.00 and 800.00 on a vehicle the lot never owned: service
        // sold to its owner.
        addJob(connection, u"SERV1000001"_s, u"01/02/2567"_s, u"R1"_s, 1200);
        addJob(connection, u"SERV1000002"_s, u"03/02/2567"_s, u"R1"_s, 800);
        ProfitFigures repaired = VehicleProfit(VehicleProfitDocuments(connection, u"R1"_s));
        QCOMPARE(repaired.income(), TenThousandths(2000));
        QCOMPARE(repaired.expenditure(), 0);
        QCOMPARE(repaired.result(), TenThousandths(2000));

        // One sale of two vehicles for 300,000.00 after a document discount of 10,000.00, A on two
        // lines of it. Each is credited its own share, not the whole document.
        addDocument(connection, u"invoice"_s, u"SALE1000001"_s, u"10/03/2567"_s, 300000);
        addLine(connection, u"invoice1"_s, u"SALE1000001"_s, u"A"_s, 150000);
        addLine(connection, u"invoice1"_s, u"SALE1000001"_s, u"B"_s, 110000);
        addLine(connection, u"invoice1"_s, u"SALE1000001"_s, u"A"_s, 50000);
        addDocument(connection, u"order0"_s, u"BUYV3000001"_s, u"01/01/2567"_s, 250000);
        addLine(connection, u"order1"_s, u"BUYV3000001"_s, u"A"_s, 250000);
        addRental(connection, u"RENT1000001"_s, QDate(2024, 2, 1), u"A"_s, 3000);
        // Between A's purchase and its sale: A's cost.
        addJob(connection, u"SERV1000003"_s, u"05/02/2567"_s, u"A"_s, 500);

        const QList<ProfitDocument> documentsOfA = VehicleProfitDocuments(connection, u"A"_s);
        const ProfitFigures a = VehicleProfit(documentsOfA);
        const ProfitFigures b = VehicleProfit(VehicleProfitDocuments(connection, u"B"_s));
        QCOMPARE(a.sales, 1935483900);
        QCOMPARE(b.sales, 1064516100);
        QCOMPARE(a.sales + b.sales, TenThousandths(300000));
        QCOMPARE(a.rentals, TenThousandths(3000));
        QCOMPARE(a.purchases, TenThousandths(250000));
        QCOMPARE(a.costs, TenThousandths(500));
        QCOMPARE(a.result(), 1935483900 + TenThousandths(3000 - 250000 - 500));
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
        for (const char* name : {"sales", "rentals", "fines", "services", "income", "purchases", "costs",
                                 "expenditure", "result"})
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
        // R1 was never the lot's: its repairs are service sold.
        QCOMPARE(labelText(&window, "services"), u"2,000.00"_s);
        QCOMPARE(labelText(&window, "expenditure"), u"0.00"_s);
        QCOMPARE(labelText(&window, "result"), u"2,000.00"_s);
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
            addJob(connection, u"SERV1000010"_s, u"08/03/2567"_s, u"K"_s, 3500, 0, u"12/03/2567"_s);
            // A VAT company: the window says its figures are before VAT.
            Sql(connection).add(u"update velmosys set have_vat = '1'"_s).exec();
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
