/*
 * Tests the supplier and customer list reports on both database engines. Each test writes rows
 * into a scratch database with addParty, opens the named report through the report list with its
 * output captured, and compares the laid-out preview pages text by text. previewOf is the path
 * every report test shares: it fails the test if the report opens a window, and it returns an
 * empty document unless exactly one preview was delivered. Further cases cover a list that runs
 * over two pages, an empty table, and the two main-window menu actions that preview the lists
 * without opening a subwindow.
 */
#include "app/main_window.h"
#include "app/report_list.h"
#include "data/connection.h"
#include "data/sql.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/working_folder.h"
#include "widgets/report_window.h"

#include <QAction>
#include <QMdiArea>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::CapturedOutput;
using test::ScriptedDialogs;

namespace {

// The eight text columns addParty writes, in the order the tests' brace initialisers fill them;
// there is no third address line.
struct Party
{
    QString code, name, add1, add2, add4, zip, tel, fax;
};

// Writes the same cust_* column names whatever table it is given, so the supply and customer rows
// here share one layout.
void addParty(Connection& connection, const QString& table, const Party& p)
{
    Sql::insert(connection, table,
                {{QStringLiteral("cust_no"), p.code},
                 {QStringLiteral("cust_name"), p.name},
                 {QStringLiteral("cust_add1"), p.add1},
                 {QStringLiteral("cust_add2"), p.add2},
                 {QStringLiteral("cust_add4"), p.add4},
                 {QStringLiteral("cust_zip"), p.zip},
                 {QStringLiteral("cust_tel"), p.tel},
                 {QStringLiteral("cust_fax"), p.fax}});
}

// Runs the report and returns its single preview, or an empty document if the delivery was
// anything else.
LaidOutDocument previewOf(const QString& report)
{
    // The capture lives for the whole call, so whatever OpenReport delivers lands in
    // output.delivered before it is read below.
    CapturedOutput output;
    OpenReport(*FindReport(report), [](QWidget*) { QFAIL("a party list opens no window"); });
    // Returning an empty document instead of failing here lets the caller's page-count comparison
    // report the mismatch.
    if (output.delivered.size() != 1 || output.delivered.first().second != OutputMode::Preview)
        return {};
    return output.delivered.first().first;
}

} // namespace

class TestPartyLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsPartiesInNameOrderWithTheirAddressLine_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("title");
        // Each engine is crossed with both reports, giving four rows; title is the heading
        // expected as the first text on the page.
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("suppliers %s", tag)
                << engine << u"supply"_s << u"Trep_supply"_s << u"รายงานทะเบียนผู้ขาย"_s;
            QTest::addRow("customers %s", tag)
                << engine << u"customer"_s << u"Trep_cust"_s << u"รายงานทะเบียนลูกค้า"_s;
        }
    }
    void listsPartiesInNameOrderWithTheirAddressLine()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, table);
        QFETCH(QString, report);
        QFETCH(QString, title);
        VT_TEST_DATABASE(database, engine);
        ScriptedDialogs dialogs;
        {
            // Scoped so this connection is closed before the report is opened.
            Connection connection;
            // Entered out of name order; the list sorts by name.
            addParty(connection, table,
                     {u"P0003"_s, u"คณิต มอเตอร์"_s, u" "_s, u""_s, u""_s, u""_s, u""_s, u"02-999"_s});
            addParty(connection, table,
                     {u"P0001"_s, u"ขจร ยนต์"_s, u"1 หมู่ 2 "_s, u"ต.บ้านสวน"_s, u"ชลบุรี"_s, u"20000"_s,
                      u"038-1"_s, u"038-2"_s});
            addParty(connection, table,
                     {u"P0002"_s, u"กมล การค้า"_s, u"12 ถ.สุขุมวิท"_s, u"  "_s, u"ระยอง"_s, u""_s,
                      u" 038-111222 "_s, u""_s});
        }

        const LaidOutDocument document = previewOf(report);
        QCOMPARE(document.pages.size(), 1);
        const LaidOutPage& page = document.pages.first();
        // P0002's blank-only add2 and empty zip drop out and its padded telephone is trimmed.
        // P0003 has only a fax, so its line is a single space followed by "Fax.".
        const QStringList expected = {title, u"ที่"_s, u"รหัส"_s, u"ชื่อลูกค้า"_s,
                                      // Empty address parts are left out, with their blanks.
                                      u"1"_s, u"P0002"_s, u"กมล การค้า"_s,
                                      u"12 ถ.สุขุมวิท ระยอง Tel. 038-111222"_s, u"2"_s, u"P0001"_s, u"ขจร ยนต์"_s,
                                      u"1 หมู่ 2 ต.บ้านสวน ชลบุรี 20000 Tel. 038-1 Fax. 038-2"_s, u"3"_s,
                                      u"P0003"_s, u"คณิต มอเตอร์"_s, u" Fax. 02-999"_s, u"หน้า 1"_s};
        QCOMPARE(page.texts(), expected);
        // Nothing in the run may have shown a dialog.
        QVERIFY(dialogs.texts().isEmpty());
    }

    void longListsCarryOnOverPages_data() { test::addEngineRows(); }
    void longListsCarryOnOverPages()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        {
            Connection connection;
            // Sixty customers C0001 to C0060 whose names count down, so i = 1 gives "ลูกค้า 060".
            // Name order is therefore the reverse of code order, and the row numbered n carries
            // the name padded from n.
            for (int i = 1; i <= 60; ++i)
                addParty(connection, QStringLiteral("customer"),
                         {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("ลูกค้า %1").arg(61 - i, 3, 10, QLatin1Char('0')), u"กรุงเทพฯ"_s, u""_s,
                          u""_s, u""_s, u""_s, u""_s});
        }

        const LaidOutDocument document = previewOf(QStringLiteral("Trep_cust"));
        QCOMPARE(document.pages.size(), 2);
        const LaidOutPage& second = document.pages[1];
        QCOMPARE(second.texts().mid(0, 4),
                 (QStringList{u"รายงานทะเบียนลูกค้า"_s, u"ที่"_s, u"รหัส"_s, u"ชื่อลูกค้า"_s}));
        // Numbering runs on from the first page, in name order.
        const QString firstNumber = second.texts().at(4);
        const int first = firstNumber.toInt();
        // The first page must have held more than thirty rows for the second page to start above
        // 30.
        QVERIFY(first > 30);
        // Index 6 is the name column after the row number and the code; it must match the row
        // number because of the reversed naming.
        QCOMPARE(second.texts().at(6), QStringLiteral("ลูกค้า %1").arg(first, 3, 10, QLatin1Char('0')));
        // The row just before the break is on the first page, so no row is skipped between pages.
        QVERIFY(document.pages[0].find(QStringLiteral("%1").arg(first - 1)));
        QVERIFY(second.find(QStringLiteral("60")));
        QVERIFY(second.find(QStringLiteral("หน้า 2")));
        QCOMPARE(document.pages[0].find(QStringLiteral("หน้า 1"))->rect.bottom(), 279.4 - 10);
    }

    void emptyListPrintsItsHeadings_data() { test::addEngineRows(); }
    void emptyListPrintsItsHeadings()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        // No rows are inserted, so the page holds only the title, the column headings and the page
        // footer.
        const LaidOutDocument document = previewOf(QStringLiteral("Trep_supply"));
        QCOMPARE(document.pages.size(), 1);
        QCOMPARE(document.pages[0].texts(),
                 (QStringList{u"รายงานทะเบียนผู้ขาย"_s, u"ที่"_s, u"รหัส"_s, u"ชื่อลูกค้า"_s, u"หน้า 1"_s}));
    }

    void menuEntriesGoStraightToThePreview()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        const test::WorkingFolder working(database.folder());
        ScriptedDialogs dialogs;
        CapturedOutput output;

        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        window.findChild<QAction*>(QStringLiteral("N62"))->trigger();
        window.findChild<QAction*>(QStringLiteral("N63"))->trigger();
        // Each of the two actions delivers exactly one output: the supplier list from N62 first,
        // then the customer list from N63.
        QCOMPARE(output.delivered.size(), 2);
        QCOMPARE(output.delivered[0].first.pages[0].texts().first(), QStringLiteral("รายงานทะเบียนผู้ขาย"));
        QCOMPARE(output.delivered[1].first.pages[0].texts().first(), QStringLiteral("รายงานทะเบียนลูกค้า"));
        // The lists go straight to output without adding any MDI subwindow.
        QVERIFY(window.workspace()->subWindowList().isEmpty());
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        dialogs.answerQuestion(true);
        window.close();
    }
};

QTEST_MAIN(TestPartyLists)
#include "tst_party_lists.moc"
