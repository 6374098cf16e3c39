/*
 * Drives the vehicle reports end to end on both engines. It covers the register list's search
 * modes and hidden quantity columns, the parking-time list's day counts and cost total, the expiry
 * status with its day of grace, and the registration and insurance status windows with their
 * counters and printed page. It also covers the register window's interactive search and the main
 * menu entries that open each report. Data goes in through Sql::insert helpers. Reports run either
 * through query() or inside a ReportWindow, and printed output is read one line at a time with
 * lineOf, from LayOutReport or from CapturedOutput. FixedClock pins the clock so that printed
 * dates and day counts do not move.
 */
#include "app/main_window.h"
#include "app/report_list.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "report/table_report.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"
#include "trading/vehicle_reports.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::CapturedOutput;
using test::ScriptedDialogs;

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// The day every test runs on: 10 May 2024, 10/05/2567.
const QDate kToday(2024, 5, 10);

// Fixes the clock at 09:00 on kToday while the object lives and releases it on destruction. It
// must be created before anything reads today's date.
class FixedClock
{
public:
    FixedClock() { Clock::fix(QDateTime(kToday, QTime(9, 0))); }
    ~FixedClock() { Clock::release(); }
};

struct Vehicle
{
    QString code, name, group;
    double purchasePrice = 0;
};

void addVehicle(Connection& c, const Vehicle& v, const Values& more = {})
{
    // The sale price is always the purchase price plus 1000, and every vehicle parks at the same
    // place, which the printed lines check.
    Values values{{u"pro_no"_s, v.code},
                  {u"pro_name"_s, v.name},
                  {u"pro_group"_s, v.group},
                  {u"pro_bprice"_s, v.purchasePrice},
                  {u"pro_sprice"_s, v.purchasePrice + 1000},
                  {u"pro_park"_s, u"ลานหน้า"_s}};
    // The extra values are appended after the defaults, for example an opening pro_total or an
    // expiry column.
    Sql::insert(c, u"project"_s, values + more);
}

// Every line moves a quantity of 1. The date is text in day/month/Buddhist-year form, as the
// reports store it.
void addLine(Connection& c, const QString& table, const QString& code, const QString& date, double stockPost)
{
    Sql::insert(c, table,
                {{u"inv_no"_s, u"X"_s},
                 {u"inv_date"_s, date},
                 {u"pro_no"_s, code},
                 {u"pro_qty"_s, 1.0},
                 {u"stk_post"_s, stockPost}});
}

// Four vehicles: two Toyotas whose names begin alike, a Honda and an Isuzu.
void addFleet(Connection& c)
{
    addVehicle(c, {u"กข 1001"_s, u"โตโยต้า วีออส"_s, u"A1"_s, 300000});
    addVehicle(c, {u"กข 1002"_s, u"โตโยต้า"_s, u"B2"_s, 200000});
    addVehicle(c, {u"ขค 2001"_s, u"ฮอนด้า ซิตี้"_s, u"A1"_s, 400000});
    addVehicle(c, {u"ขค 2002"_s, u"อีซูซุ ดีแมกซ์"_s, u"C"_s, 500000});
}

QStringList column(const Rows& rows, const QString& name)
{
    // The texts are collected in row order, so comparisons also check the report's sort.
    QStringList texts;
    for (qsizetype row = 0; row < rows.size(); ++row)
        texts.append(rows.text(row, name));
    return texts;
}

ReportValues search(const QString& mode, const QString& text, const QString& sort = u"ชื่อ"_s)
{
    // The sort defaults to the name, which the expected orders below depend on.
    return {{u"mode"_s, mode}, {u"search"_s, text}, {u"sort"_s, sort}};
}

// The texts of the line that carries the last item reading `text`, left to right, empty cells left
// out. A footer's page number runs over the whole width, so it comes after what starts beside it.
QStringList lineOf(const LaidOutPage& page, const QString& text)
{
    // The loop keeps running after a match, so a later item with the same text replaces an earlier
    // one.
    const PageItem* start = nullptr;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            start = &item;
    if (!start)
        return {};
    QList<const PageItem*> line;
    // Items whose tops lie within half a unit of the start's top count as the same line, which
    // absorbs rounding in the layout.
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty() &&
            qAbs(item.rect.top() - start->rect.top()) < 0.5)
            line.append(&item);
    // When two items share a left edge, the one that ends further right sorts last.
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) {
        return std::pair(a->rect.left(), a->rect.right()) < std::pair(b->rect.left(), b->rect.right());
    });
    QStringList texts;
    for (const PageItem* item : line)
        texts.append(item->text);
    return texts;
}

void press(QWidget* window, const char* name)
{
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    // QVERIFY returns only from this helper on failure. The failure is still recorded, and the
    // click is skipped.
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestVehicleReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchModesFindTheirVehicles_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<ReportValues>("values");
        QTest::addColumn<QStringList>("codes");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            // Each row's tag gets the engine name appended, and the engine is streamed first so
            // that the callers add only the values and the codes.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", name, tag) << engine;
            };
            // A whole name unless the user types the wildcard himself.
            row("name") << search(u"1. ชื่อ"_s, u"โตโยต้า"_s) << QStringList{u"กข 1002"_s};
            row("name with wildcard")
                << search(u"1. ชื่อ"_s, u"โตโยต้า%"_s) << QStringList{u"กข 1002"_s, u"กข 1001"_s};
            row("part of name") << search(u"2. ส่วนของชื่อ"_s, u"โตโยต้า"_s)
                                << QStringList{u"กข 1002"_s, u"กข 1001"_s};
            row("code") << search(u"3. รหัส"_s, u"กข 1001"_s) << QStringList{u"กข 1001"_s};
            // "200" matches only the two ขค codes, never กข 1001 or กข 1002.
            row("part of code") << search(u"4. ส่วนของรหัส"_s, u"200"_s, u"รหัส"_s)
                                << QStringList{u"ขค 2001"_s, u"ขค 2002"_s};
            // "A" finds the two A1 vehicles but neither B2 nor C.
            row("group") << search(u"5. กลุ่ม"_s, u"A"_s, u"รหัส"_s) << QStringList{u"กข 1001"_s, u"ขค 2001"_s};
            // Whatever the text, "all" lists every vehicle.
            row("all") << search(u"6. ทั้งหมด"_s, u"กข 1001"_s, u"รหัส"_s)
                       << QStringList{u"กข 1001"_s, u"กข 1002"_s, u"ขค 2001"_s, u"ขค 2002"_s};
            row("nothing found") << search(u"3. รหัส"_s, u"ไม่มี"_s) << QStringList{};
            // A text that would close the statement's quotes is still only a pattern.
            row("quote") << search(u"2. ส่วนของชื่อ"_s, u"' or ''='"_s) << QStringList{};
            // The command line's vehicle code searches by code, whatever the mode.
            ReportValues given = search(u"6. ทั้งหมด"_s, {});
            given.insert(u"vehicle"_s, u"ขค 2002"_s);
            row("vehicle given") << given << QStringList{u"ขค 2002"_s};
        }
    }
    void searchModesFindTheirVehicles()
    {
        QFETCH(Engine, engine);
        QFETCH(ReportValues, values);
        QFETCH(QStringList, codes);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        Connection c;
        addFleet(c);
        QCOMPARE(column(VehicleRegisterList().query(c, values), u"pro_no"_s), codes);
        // No search, not even the quoted text, may raise a dialog.
        QVERIFY(dialogs.texts().isEmpty());
    }

    void registerListHoldsQuantitiesItDoesNotShow_data() { test::addEngineRows(); }
    void registerListHoldsQuantitiesItDoesNotShow()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        Connection c;
        addFleet(c);
        // Sorted by code, this Latin code is expected ahead of every Thai one.
        addVehicle(c, {u"OPEN"_s, u"เปิดยอด"_s, u"C"_s}, {{u"pro_total"_s, 2.0}});
        // Bought twice, sold once, out on rent once: one on hand, none left after the rental.
        for (const char* table : {"order1", "order1", "invoice1"})
            addLine(c, QString::fromLatin1(table), u"กข 1001"_s, u"01/05/2567"_s,
                    QByteArray(table) == "order1" ? 2 : 1);
        // Lines that move no stock count for nothing.
        addLine(c, u"order1"_s, u"กข 1001"_s, u"01/05/2567"_s, 0);
        Sql::insert(c, u"v_rent"_s, {{u"v_code"_s, u"กข 1001"_s}, {u"qty"_s, 1.0}, {u"stk_post"_s, 1.0}});
        Sql::insert(c, u"v_rent"_s, {{u"v_code"_s, u"กข 1002"_s}, {u"qty"_s, 1.0}, {u"stk_post"_s, 0.0}});

        const Rows rows = VehicleRegisterList().query(c, search(u"6. ทั้งหมด"_s, {}, u"รหัส"_s));
        QCOMPARE(column(rows, u"pro_no"_s),
                 (QStringList{u"OPEN"_s, u"กข 1001"_s, u"กข 1002"_s, u"ขค 2001"_s, u"ขค 2002"_s}));
        // Traced for กข 1001: +2 +2 from the two order lines with stk_post 2, -1 from the invoice,
        // 0 from the stk_post 0 line. Hold on, each line moves 1, so it is +1 +1 -1 = 1 on hand,
        // and its open rental leaves 0 after rent. กข 1002's rental is returned, so it stays at 0.
        QCOMPARE(column(rows, u"m_pro_total"_s), (QStringList{u"2"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s}));
        QCOMPARE(column(rows, u"total_after_rent"_s), (QStringList{u"2"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));

        // Printed: the running number and the list's columns, the legend beside the page number.
        FixedClock clock;
        // Laid out after the clock is fixed, so the heading's date reads as kToday.
        const LaidOutDocument document = LayOutReport(VehicleRegisterList(), rows);
        QCOMPARE(document.pages.size(), 1);
        const LaidOutPage& page = document.pages.first();
        QCOMPARE(lineOf(page, u"ทะเบียนพาหนะ"_s), (QStringList{u"ทะเบียนพาหนะ"_s, u"วันที่ 10/05/2567"_s}));
        QCOMPARE(lineOf(page, u"ที่"_s),
                 (QStringList{u"ที่"_s, u"รหัส"_s, u"ชื่อ"_s, u"กลุ่ม"_s, u"OPTION"_s, u"สถานที่จอด"_s, u"สถานะ"_s}));
        // กข 1002 is the third row, numbered 3. Its empty OPTION and status cells are left out of
        // the line, and none of the held quantities are printed.
        QCOMPARE(lineOf(page, u"กข 1002"_s),
                 (QStringList{u"3"_s, u"กข 1002"_s, u"โตโยต้า"_s, u"B2"_s, u"ลานหน้า"_s}));
        QCOMPARE(lineOf(page, u"หน้า 1"_s), (QStringList{u"สถานะ 0 = ชำรุด   1 = ใช้ได้"_s, u"หน้า 1"_s}));
        QVERIFY(dialogs.texts().isEmpty());
    }

    void parkingTimeListsEveryPurchase_data() { test::addEngineRows(); }
    void parkingTimeListsEveryPurchase()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        // The clock is fixed before the query because every day count is measured to today.
        FixedClock clock;
        Connection c;
        addFleet(c);
        // Bought twice: once per purchase, from the first purchase on.
        addLine(c, u"order1"_s, u"กข 1001"_s, u"10/05/2567"_s, 2);
        addLine(c, u"order1"_s, u"กข 1001"_s, u"01/05/2567"_s, 2);
        // Sold since, still listed.
        addLine(c, u"order1"_s, u"ขค 2001"_s, u"10/05/2566"_s, 2);
        addLine(c, u"invoice1"_s, u"ขค 2001"_s, u"01/05/2567"_s, 1);
        // Two purchases with dates that name no day: both count from the zero date, one message.
        addLine(c, u"order1"_s, u"ขค 2002"_s, u"31/04/2567"_s, 2);
        addLine(c, u"order1"_s, u"ขค 2002"_s, u"30/02/2567"_s, 2);
        // "กข 1002" was never bought and is not listed.

        const Rows rows = ParkingTimeList().query(c, search(u"6. ทั้งหมด"_s, {}, u"รหัส"_s));
        // Rows come in code order. Within a code they come by purchase date, earliest first, so กข
        // 1001's 10-day row precedes its 1-day row.
        QCOMPARE(column(rows, u"pro_no"_s),
                 (QStringList{u"กข 1001"_s, u"กข 1001"_s, u"ขค 2001"_s, u"ขค 2002"_s, u"ขค 2002"_s}));
        // The same inclusive count, measured from the zero date that both bad dates fall back to.
        const QString fromZero = QString::number(kZeroDate.daysTo(kToday) + 1);
        QCOMPARE(column(rows, u"days"_s), (QStringList{u"10"_s, u"1"_s, u"367"_s, fromZero, fromZero}));
        QCOMPARE(dialogs.texts(), QStringList{tovifunc_texts::kDateWrong});

        // Searches like the register list.
        QCOMPARE(column(ParkingTimeList().query(c, search(u"1. ชื่อ"_s, u"โตโยต้า วีออส"_s)), u"order_date"_s),
                 (QStringList{u"01/05/2567"_s, u"10/05/2567"_s}));

        // Copied by value, because the laid-out document is a temporary and a reference into it
        // would not outlive this statement.
        const LaidOutPage page = LayOutReport(ParkingTimeList(), rows).pages.first();
        QCOMPARE(lineOf(page, u"ทะเบียนพาหนะ"_s), (QStringList{u"ทะเบียนพาหนะ"_s, u"วันที่ 10/05/2567"_s}));
        // The sale price shows on screen only.
        QCOMPARE(lineOf(page, u"ที่"_s), (QStringList{u"ที่"_s, u"รหัส"_s, u"ชื่อ"_s, u"กลุ่ม"_s, u"ราคาทุน"_s,
                                                    u"วันที่เริ่มจอด"_s, u"จำนวนวันที่จอด"_s, u"สถานที่จอด"_s}));
        // ขค 2001 is numbered 3, after the two กข 1001 rows. The cost is printed with thousands
        // separators and two decimals.
        QCOMPARE(lineOf(page, u"367"_s),
                 (QStringList{u"3"_s, u"ขค 2001"_s, u"ฮอนด้า ซิตี้"_s, u"A1"_s, u"400,000.00"_s, u"10/05/2566"_s,
                              u"367"_s, u"ลานหน้า"_s}));
        // The total adds the cost once per listed row: 300,000 × 2 + 400,000 + 500,000 × 2 =
        // 2,000,000, so a vehicle bought twice counts twice.
        QCOMPARE(lineOf(page, u"รวมราคาทุน"_s), (QStringList{u"รวมราคาทุน"_s, u"2,000,000.00"_s}));
    }

    void statusAllowsADayOfGrace_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<ExpiryStatus>("status");
        QTest::addColumn<bool>("reported");
        // The survey day is 10/05/2567. The day before still passes thanks to the grace day, and
        // only two days before is expired.
        QTest::newRow("the day before the survey") << u"09/05/2567"_s << ExpiryStatus::Valid << false;
        QTest::newRow("two days before") << u"08/05/2567"_s << ExpiryStatus::Expired << false;
        QTest::newRow("on the survey day") << u"10/05/2567"_s << ExpiryStatus::Valid << false;
        QTest::newRow("empty") << QString() << ExpiryStatus::NotStated << false;
        QTest::newRow("blank date field") << kBlankDateText << ExpiryStatus::NotStated << false;
        // 31 April does not exist. It counts as expired and is the only row that raises a message.
        QTest::newRow("no such day") << u"31/04/2568"_s << ExpiryStatus::Expired << true;
    }
    void statusAllowsADayOfGrace()
    {
        QFETCH(QString, expiry);
        QFETCH(ExpiryStatus, status);
        QFETCH(bool, reported);
        ScriptedDialogs dialogs;
        // 10 May 2024 is the same day as 10/05/2567 in the rows above.
        QCOMPARE(SurveyedStatus(expiry, QDate(2024, 5, 10)), status);
        QCOMPARE(dialogs.texts().isEmpty(), !reported);
    }

    void statusReportsCountEachStatus_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("printedHeadings");
        QTest::addColumn<QStringList>("counters");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            // Registration uses the TrLicense report and the license_end column. The four statuses
            // follow the four vehicles added in the test, in the order V0 to V3.
            QTest::addRow("registration %s", tag)
                << engine << u"TrLicense"_s << u"license_end"_s
                << QStringList{u"ปกติ"_s, u"ขาด"_s, u"ไม่ระบุ"_s, u"ขาด"_s}
                << QStringList{u"ทะเบียนพาหนะ"_s, u"ชื่อพาหนะ"_s, u"วันที่จดทะเบียน"_s, u"วันสิ้นอายุทะเบียน"_s,
                               u"สถานะ"_s}
                << QStringList{u"ทะเบียนปกติ"_s, u"ทะเบียนขาด"_s, u"ไม่ระบุ"_s};
            QTest::addRow("insurance %s", tag) << engine << u"TrWarn"_s << u"warn_end"_s
                                               << QStringList{u"มี"_s, u"ไม่มี"_s, u"ไม่ระบุ"_s, u"ไม่มี"_s}
                                               << QStringList{u"ทะเบียนพาหนะ"_s, u"ชื่อพาหนะ"_s, u"วันที่จดประกัน"_s,
                                                              u"วันหมดอายุประกัน"_s, u"สถานะ"_s}
                                               << QStringList{u"มีประกัน"_s, u"ไม่มีประกัน"_s, u"ไม่ระบุ"_s};
        }
    }
    void statusReportsCountEachStatus()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, report);
        QFETCH(QString, column);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, printedHeadings);
        QFETCH(QStringList, counters);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        FixedClock clock;
        {
            Connection c;
            // Day before (valid by grace), two days before (expired), empty (not stated), and a
            // malformed date (expired and reported). This gives the counts 1, 2 and 1 checked
            // below.
            const QStringList expiries{u"09/05/2567"_s, u"08/05/2567"_s, QString(), u"99/99/2567"_s};
            for (int i = 0; i < expiries.size(); ++i)
                addVehicle(c, {QStringLiteral("V%1").arg(i), QStringLiteral("รถ %1").arg(i), {}},
                           {{column, expiries.at(i)}});
        }

        auto* window = new ReportWindow(*FindReport(report));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The date field starts at the fixed clock's today; setting it again to the same value
        // leaves the survey day unchanged.
        QCOMPARE(window->findChild<QLineEdit*>(u"date"_s)->text(), u"10/05/2567"_s);
        window->findChild<QLineEdit*>(u"date"_s)->setText(u"10/05/2567"_s);
        // Printing stays disabled until a run has filled the grid.
        QVERIFY(!window->findChild<QPushButton*>(u"printButton"_s)->isEnabled());
        // Run twice: the counters start again each time.
        for (int run = 0; run < 2; ++run)
            press(window, "runButton");
        QAbstractItemView* grid = test::gridView(window, u"grid"_s);
        // Column 4 holds the status text of each vehicle.
        QCOMPARE(test::columnTexts(grid, 4), statuses);
        // Had the counters kept their values across runs, these would read 2, 4 and 2.
        const QStringList counts{u"1.00"_s, u"2.00"_s, u"1.00"_s};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("count_%1").arg(i))->text(), counts.at(i));
        // The malformed date is reported once per run.
        QCOMPARE(dialogs.texts(), (QStringList{tovifunc_texts::kDateWrong, tovifunc_texts::kDateWrong}));

        CapturedOutput output;
        press(window, "previewButton");
        // Previewing delivers exactly one document, whose laid-out pages sit in the pair's first
        // member.
        QCOMPARE(output.delivered.size(), 1);
        const LaidOutPage& page = output.delivered.first().first.pages.first();
        QCOMPARE(lineOf(page, printedHeadings.first()), printedHeadings);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lineOf(page, counters.at(i)), (QStringList{counters.at(i), counts.at(i)}));
        window->close();
    }

    void searchWindowRunsAsTheUserChooses_data() { test::addEngineRows(); }
    void searchWindowRunsAsTheUserChooses()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        {
            Connection c;
            addFleet(c);
        }
        ReportWindow window(VehicleRegisterList());
        // The tester checks the model's consistency through every reset that the searches below
        // cause.
        QAbstractItemModelTester tester(&window.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The title keeps its leading space, and the menu test expects the same.
        QCOMPARE(window.windowTitle(), u" ทะเบียนพาหนะ"_s);
        QVERIFY(!window.findChild<QPushButton*>(u"printButton"_s)->isEnabled());
        // The grid stays empty until a search runs.
        QCOMPARE(window.model().rowCount(), 0);

        auto* grid = window.findChild<QTableView*>(u"grid"_s);
        auto* mode = window.findChild<QComboBox*>(u"mode"_s);
        auto* text = window.findChild<QLineEdit*>(u"search"_s);
        auto* form = window.findChild<QFormLayout*>();
        const auto label = [&] { return qobject_cast<QLabel*>(form->labelForField(text))->text(); };
        QCOMPARE(label(), u"สินค้าทั้งหมด"_s);
        QVERIFY(!window.findChild<QWidget*>(u"vehicle"_s));
        // Only the list's own columns show; the quantities and prices are held but hidden.
        QStringList shown;
        for (int c = 0; c < window.model().columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown.append(test::headerText(grid, c));
        QCOMPARE(shown, (QStringList{u"รหัส"_s, u"ชื่อ"_s, u"กลุ่ม"_s, u"OPTION"_s, u"สถานที่จอด"_s, u"สถานะ"_s}));
        QCOMPARE(window.findChild<QLabel*>(u"legend"_s)->text(), u"สถานะ 0 = ชำรุด   1 = ใช้ได้"_s);

        // Choosing a mode searches at once and names what to type; the caption says a search ran.
        mode->setCurrentText(u"2. ส่วนของชื่อ"_s);
        QCOMPARE(label(), u"ส่วนหนึ่งของชื่อสินค้า ที่ต้องการค้นหา"_s);
        // After a search the caption switches to a different title, which is how the window shows
        // that a search has run.
        QCOMPARE(window.windowTitle(), u" ทะเบียนสินค้า "_s);
        // Column 1 holds the code. All four vehicles of the fleet are listed.
        QCOMPARE(test::columnTexts(grid, 1).size(), 4);
        QVERIFY(window.findChild<QPushButton*>(u"printButton"_s)->isEnabled());
        // Enter in the text searches.
        text->setText(u"โตโยต้า"_s);
        QTest::keyClick(text, Qt::Key_Return);
        // Still sorted by name, so the shorter Toyota name comes first.
        QCOMPARE(test::columnTexts(grid, 1), (QStringList{u"กข 1002"_s, u"กข 1001"_s}));
        // The sort searches again.
        window.findChild<QComboBox*>(u"sort"_s)->setCurrentText(u"รหัส"_s);
        QCOMPARE(test::columnTexts(grid, 1), (QStringList{u"กข 1001"_s, u"กข 1002"_s}));

        // A click copies the code, or the name or group when one of those was clicked.
        test::clickCell(grid, 0, 1);
        QCOMPARE(text->text(), u"กข 1001"_s);
        test::clickCell(grid, 0, 3);
        QCOMPARE(text->text(), u"A1"_s);
        // Column 5 is neither the name nor the group, so the code is copied again.
        test::clickCell(grid, 0, 5);
        QCOMPARE(text->text(), u"กข 1001"_s);
        // A double click searches for the row's name.
        mode->setCurrentText(u"1. ชื่อ"_s);
        text->setText(u"โตโยต้า%"_s);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(test::columnTexts(grid, 1), (QStringList{u"กข 1001"_s, u"กข 1002"_s}));
        test::clickCell(grid, 1, 1);
        QCOMPARE(text->text(), u"กข 1002"_s);
        // The double click lands on row 1's code cell. It puts the row's name in the text, and
        // because the name carries no wildcard, only that exact name is found.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->model()->index(1, 1)).center());
        QCOMPARE(text->text(), u"โตโยต้า"_s);
        QCOMPARE(test::columnTexts(grid, 1), QStringList{u"กข 1002"_s});
        QVERIFY(dialogs.texts().isEmpty());
    }

    void menuOpensEachReport()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        // The working folder stays set to the database's folder for the whole test.
        const test::WorkingFolder working(database.folder());
        ScriptedDialogs dialogs;
        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        const QList<std::pair<QString, QString>> entries{
            {u"N47"_s, u" ทะเบียนพาหนะ"_s},
            {u"N48"_s, u" ทะเบียนพาหนะ สถานที่จอด ระยะเวลาที่ครอบครอง"_s},
            {u"N45"_s, u"  รายงานสถานะภาษี"_s},
            {u"N57"_s, u"  รายงานสถานะประกันภัย"_s}};
        // Each triggered entry must open its report as the active sub-window with the expected
        // title.
        for (const auto& [entry, title] : entries) {
            window.findChild<QAction*>(entry)->trigger();
            QCOMPARE(window.workspace()->activeSubWindow()->widget()->windowTitle(), title);
        }
        // Four windows, one per entry, so no entry reused a window that was already open.
        QCOMPARE(window.workspace()->subWindowList().size(), 4);
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        // The answer is queued before closing, so the question that closing asks is answered yes
        // and the window closes.
        dialogs.answerQuestion(true);
        window.close();
    }
};

QTEST_MAIN(TestVehicleReports)
#include "tst_vehicle_reports.moc"
