// A clerk above level 3 builds the document made in the window since it opened and cannot change
// the lines of any other (an issued document) in any document window.

#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "service/parts_purchase_window.h"
#include "service/repair_job_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/tmobile.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

struct DocumentWindow
{
    const char* name;
    std::function<ChildWindow*()> make;
    const char* last;               // shows the newest issued document
    QList<const char*> lineButtons; // what changes its lines
};

const QList<DocumentWindow>& documentWindows()
{
    static const QList<DocumentWindow> windows{
        {"sale",
         [] { return new Tmobile(kTradeModeSell); },
         "navLast",
         {"addLine", "editLine", "deleteLine"}},
        {"parts purchase",
         [] { return new Tmobile_service; },
         "navLast",
         {"addLine", "editLine", "deleteLine"}},
        {"repair job", [] { return new TService_Car; }, "lastButton", {"drawPartsButton"}},
    };
    return windows;
}

} // namespace

class TestLevelRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { processState() = ProcessState(); }

    void issuedDocumentsKeepTheirLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("index");
        for (int level : {3, 4, 5})
            for (int i = 0; i < documentWindows().size(); ++i)
                QTest::addRow("level %d/%s", level, documentWindows().at(i).name) << level << i;
    }

    void issuedDocumentsKeepTheirLines()
    {
        QFETCH(int, level);
        QFETCH(int, index);
        const DocumentWindow& kind = documentWindows().at(index);
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, options);
        processState().Login.UserLevel = level;
        ScriptedDialogs dialogs;
        std::unique_ptr<ChildWindow> window(kind.make());
        showActive(window.get());
        click(window.get(), kind.last);
        if (level <= 3)
            QVERIFY(enabled(window.get(), kind.lineButtons.constFirst()));
        else
            for (const char* button : kind.lineButtons)
                QVERIFY2(!enabled(window.get(), button), button);
        QCOMPARE(dialogs.texts(), QStringList{});
    }

    // The sale a counter clerk makes is theirs to fill with lines until the window closes.
    void documentMadeHereTakesLines()
    {
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, options);
        processState().Login.UserLevel = 5;
        ScriptedDialogs dialogs;
        Connection c;
        const QString customer =
            Sql(c).add(u"select min(cust_no) as c from customer"_s).open().text(0, u"c"_s);
        {
            Tmobile window(kTradeModeSell);
            showActive(&window);
            click(&window, "add");
            QTest::mouseClick(control<QRadioButton>(&window, "partyByCode"), Qt::LeftButton);
            type(&window, "partySearch", customer);
            pressEnter(&window, "partySearch");
            click(&window, "useParty");
            control<QComboBox>(&window, "staff")->setCurrentIndex(0);
            click(&window, "save");
            QCOMPARE(window.headerState(), EditMode::Normal);
            const QString made = window.shownNumber();
            QVERIFY(enabled(&window, "addLine"));
            click(&window, "navFirst");
            if (window.shownNumber() != made)
                QVERIFY(!enabled(&window, "addLine"));
            click(&window, "navLast");
            QCOMPARE(window.shownNumber(), made);
            QVERIFY(enabled(&window, "addLine"));
        }
        // Reopened, the sale is issued.
        Tmobile again(kTradeModeSell);
        showActive(&again);
        click(&again, "navLast");
        QVERIFY(!enabled(&again, "addLine"));
    }
};

QTEST_MAIN(TestLevelRights)
#include "tst_level_rights.moc"
