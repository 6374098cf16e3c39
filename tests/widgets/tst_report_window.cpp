#include "data/connection.h"
#include "data/sql.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "trading/party_lists.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QAbstractItemModelTester>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::CapturedOutput;
using test::ScriptedDialogs;

namespace {

ReportDefinition lineReport(ReportValues* asked)
{
    ReportDefinition report;
    report.name = QStringLiteral("lines");
    report.title = QStringLiteral("รายการเอกสาร");
    report.parameters = {
        {QStringLiteral("from"),
         QStringLiteral("ตั้งแต่วันที่"),
         ReportParameter::Kind::Date,
         {},
         [] { return QStringLiteral("01/01/2567"); }},
        {QStringLiteral("count"),
         QStringLiteral("จำนวน"),
         ReportParameter::Kind::Choice,
         {u"3"_s, u"40"_s},
         {}},
    };
    report.query = [asked](Connection& connection, const ReportValues& values) {
        *asked = values;
        return Sql(connection)
            .add(QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < :count)"))
            .add(QStringLiteral(
                "select cast(i as varchar(10)) as no, cast(i * 10 as double precision) as amount"))
            .add(QStringLiteral("from n order by i"))
            .bind(QStringLiteral(":count"), values.value(QStringLiteral("count")).toInt())
            .open();
    };
    report.columns = {
        {QStringLiteral("ลำดับ"), QStringLiteral("no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 8},
        {QStringLiteral("จำนวนเงิน"), QStringLiteral("amount"), QStringLiteral("##,###,##0.00"),
         Qt::AlignRight | Qt::AlignVCenter, 16},
    };
    report.summed = {QStringLiteral("amount")};
    return report;
}

void click(QWidget& window, const char* name)
{
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsWithItsParametersAndPrintsWhatItShows_data() { test::addEngineRows(); }
    void runsWithItsParametersAndPrintsWhatItShows()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        CapturedOutput output;
        ReportValues asked;
        const ReportDefinition definition = lineReport(&asked);
        ReportWindow window(definition);
        QAbstractItemModelTester tester(&window.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("รายการเอกสาร"));
        // With parameters to choose, nothing runs and nothing prints before "ประมวลผล".
        QCOMPARE(window.model().rowCount(), 0);
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("previewButton"))->isEnabled());

        window.findChild<QComboBox*>(QStringLiteral("count"))->setCurrentText(QStringLiteral("40"));
        click(window, "runButton");
        QCOMPARE(asked.value(QStringLiteral("from")), QStringLiteral("01/01/2567"));
        QCOMPARE(asked.value(QStringLiteral("count")), QStringLiteral("40"));
        auto* grid = window.findChild<QTableView*>(QStringLiteral("grid"));
        QTRY_VERIFY(window.model().rowCount() > 0);
        QCOMPARE(grid->model()->data(grid->model()->index(1, 1)).toString(), QStringLiteral("20.00"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("8,200.00"));

        // A date that names no day is refused, and the rows stay as they were.
        auto* from = window.findChild<QLineEdit*>(QStringLiteral("from"));
        window.findChild<QComboBox*>(QStringLiteral("count"))->setCurrentText(QStringLiteral("3"));
        for (const QString& wrong :
             {QStringLiteral("31/02/2567"), QStringLiteral("00/02/2567"), QStringLiteral("01/02/0543")}) {
            dialogs.clear();
            from->setText(wrong);
            click(window, "runButton");
            QCOMPARE(dialogs.texts(), QStringList{kReportDateRefused + QStringLiteral("ตั้งแต่วันที่")});
            QCOMPARE(asked.value(QStringLiteral("count")), QStringLiteral("40"));
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("8,200.00"));
        }

        // Preview and print lay the rows out in the report's own order, whatever the grid's sort.
        grid->sortByColumn(1, Qt::DescendingOrder);
        click(window, "previewButton");
        click(window, "printButton");
        QCOMPARE(output.delivered.size(), 2);
        QCOMPARE(output.delivered[0].second, OutputMode::Preview);
        QCOMPARE(output.delivered[1].second, OutputMode::Print);
        const LaidOutPage& page = output.delivered[0].first.pages.first();
        QCOMPARE(page.texts().mid(0, 5),
                 (QStringList{u"รายการเอกสาร"_s, u"ลำดับ"_s, u"จำนวนเงิน"_s, u"1"_s, u"10.00"_s}));
        QVERIFY(output.delivered[0].first.pages.last().find(QStringLiteral("8,200.00")));
    }

    void showsAPartyListWithoutAsking_data() { test::addEngineRows(); }
    void showsAPartyListWithoutAsking()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        {
            Connection connection;
            for (const auto& [code, name, tel] :
                 {std::tuple{"S1", "ขจร ยนต์", "02-1"}, {"S2", "กมล การค้า", ""}})
                Sql::insert(connection, QStringLiteral("supply"),
                            {{QStringLiteral("cust_no"), QString::fromUtf8(code)},
                             {QStringLiteral("cust_name"), QString::fromUtf8(name)},
                             {QStringLiteral("cust_add1"), QStringLiteral("ชลบุรี")},
                             {QStringLiteral("cust_tel"), QString::fromUtf8(tel)}});
        }
        ReportWindow window(SupplierListReport());
        QAbstractItemModelTester tester(&window.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.model().rowCount(), 2);
        const QAbstractItemModel& model = window.model();
        auto row = [&](int r) {
            QStringList texts;
            for (int c = 0; c < model.columnCount(); ++c)
                texts.append(model.data(model.index(r, c)).toString());
            return texts;
        };
        QCOMPARE(row(0), (QStringList{u"1"_s, u"S2"_s, u"กมล การค้า"_s, u"ชลบุรี"_s}));
        QCOMPARE(row(1), (QStringList{u"2"_s, u"S1"_s, u"ขจร ยนต์"_s, u"ชลบุรี Tel. 02-1"_s}));
        QVERIFY(dialogs.texts().isEmpty());
    }

    // The drawing knows nothing of any one report: a line or bars per series, as many as it gets,
    // shown after each run and printed after the table.
    void drawsAnyChartItIsGiven_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("lines") << int(ReportChart::Kind::Line);
        QTest::newRow("bars") << int(ReportChart::Kind::Bar);
    }
    void drawsAnyChartItIsGiven()
    {
        QFETCH(int, kind);
        VT_TEST_DATABASE(database, Engine::SQLite);
        ScriptedDialogs dialogs;
        CapturedOutput output;
        ReportValues asked;
        ReportDefinition definition = lineReport(&asked);
        ReportChart chart;
        chart.kind = ReportChart::Kind(kind);
        chart.title = u"ต่อเดือน"_s;
        chart.data = [](const Rows& rows, const ReportValues&) {
            ReportChartData data;
            data.series = {{u"รายรับ"_s, {}}, {u"ต้นทุน"_s, {}}, {u"กำไร"_s, {}}};
            for (qsizetype row = 0; row < rows.size(); ++row) {
                data.categories.append(rows.text(row, u"no"_s));
                data.series[0].values.append(rows.number(row, u"amount"_s));
                data.series[1].values.append(rows.number(row, u"amount"_s) / 2);
                data.series[2].values.append(-rows.number(row, u"amount"_s) / 4);
            }
            return data;
        };
        definition.chart = chart;
        ReportWindow window(definition);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        click(window, "runButton");
        auto* view = window.findChild<QChartView*>(u"chart"_s);
        QVERIFY(view);
        QCOMPARE(view->chart()->title(), u"ต่อเดือน"_s);
        const auto series = view->chart()->series();
        if (chart.kind == ReportChart::Kind::Line) {
            QCOMPARE(series.size(), 3);
            auto* profit = qobject_cast<QLineSeries*>(series.at(2));
            QVERIFY(profit);
            QCOMPARE(profit->name(), u"กำไร"_s);
            QCOMPARE(profit->count(), 3);
            QCOMPARE(profit->at(2).y(), -7.5);
        } else {
            QCOMPARE(series.size(), 1);
            QCOMPARE(qobject_cast<QBarSeries*>(series.first())->barSets().size(), 3);
        }

        click(window, "previewButton");
        QCOMPARE(output.delivered.size(), 1);
        int pictures = 0;
        for (const LaidOutPage& page : output.delivered[0].first.pages)
            for (const PageItem& item : page.items)
                pictures += item.kind == PageItem::Kind::Picture ? 1 : 0;
        QCOMPARE(pictures, 1);
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_report_window.moc"
