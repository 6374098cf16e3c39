// A clerk above level 3 builds the document made in the window since it opened and cannot change
// any other (an issued document), its lines or its header, in any document window.

#include "app/menu_enabling.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "rental/rent_window.h"
#include "service/parts_purchase_window.h"
#include "service/repair_job_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/tmobile.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

struct DocumentWindow
{
    const char* name;
    std::function<ChildWindow*()> make;
    const char* last; // shows the newest issued document
    // What changes the document: its lines first, then the header's edit and delete.
    QList<const char*> changeButtons;
};

const QList<DocumentWindow>& documentWindows()
{
    static const QList<DocumentWindow> windows{
        {"sale",
         [] { return new Tmobile(kTradeModeSell); },
         "navLast",
         {"addLine", "editLine", "deleteLine", "edit", "delete"}},
        {"vehicle purchase",
         [] { return new Tmobile(kTradeModeBuy); },
         "navLast",
         {"addLine", "editLine", "deleteLine", "edit", "delete"}},
        {"parts purchase",
         [] { return new Tmobile_service; },
         "navLast",
         {"addLine", "editLine", "deleteLine", "edit", "delete"}},
        {"repair job",
         [] { return new TService_Car; },
         "lastButton",
         {"drawPartsButton", "editButton", "deleteButton"}},
        // A rental is one row: it has no lines, only the header's edit and delete.
        {"rental", [] { return new TRent_Car; }, "lastButton", {"edit", "delete"}},
    };
    return windows;
}

// Shown and enabled: a button hidden from a level is as good as disabled.
bool usable(QWidget* window, const char* name)
{
    QWidget* button = control(window, name);
    return button->isVisibleTo(window) && button->isEnabled();
}

// Starts a sale or purchase through the window as the clerk would, with its first party and staff.
void saveNewHeader(Tmobile& window, const QString& party)
{
    click(&window, "add");
    QTest::mouseClick(control<QRadioButton>(&window, "partyByCode"), Qt::LeftButton);
    type(&window, "partySearch", party);
    pressEnter(&window, "partySearch");
    click(&window, "useParty");
    control<QComboBox>(&window, "staff")->setCurrentIndex(0);
    click(&window, "save");
}

QString firstCode(const QString& table, const QString& column)
{
    Connection c;
    return Sql(c).add(u"select min(%1) as c from %2"_s.arg(column, table)).open().text(0, u"c"_s);
}

// The demo lot has bought no vehicle: a purchase of one of its vehicles, with one line, made by a
// level-1 clerk in a window since closed, so that every clerk meets it as issued.
void addVehiclePurchase(ScriptedDialogs& dialogs)
{
    const int level = processState().Login.UserLevel;
    processState().Login.UserLevel = 1;
    dialogs.answerInput(u"000001"_s); // the first number of its kind
    {
        Tmobile window(kTradeModeBuy);
        showActive(&window);
        saveNewHeader(window, firstCode(u"supply"_s, u"cust_no"_s));
        QCOMPARE(window.headerState(), EditMode::Normal);
        click(&window, "addLine");
        type(&window, "code", firstCode(u"project"_s, u"pro_no"_s));
        pressEnter(&window, "code");
        click(&window, "lineOk");
        QCOMPARE(control<QTableView>(&window, "lines")->model()->rowCount(), 1);
    }
    dialogs.clear();
    processState().Login.UserLevel = level;
}

} // namespace

class TestLevelRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { processState() = ProcessState(); }

    void issuedDocumentsStayAsTheyAre_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("index");
        for (int level : {3, 4, 5})
            for (int i = 0; i < documentWindows().size(); ++i)
                QTest::addRow("level %d/%s", level, documentWindows().at(i).name) << level << i;
    }

    void issuedDocumentsStayAsTheyAre()
    {
        QFETCH(int, level);
        QFETCH(int, index);
        const DocumentWindow& kind = documentWindows().at(index);
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, options);
        processState().Login.UserLevel = level;
        ScriptedDialogs dialogs;
        if (qstrcmp(kind.name, "vehicle purchase") == 0) {
            addVehiclePurchase(dialogs);
            if (QTest::currentTestFailed())
                return;
        }
        std::unique_ptr<ChildWindow> window(kind.make());
        showActive(window.get());
        click(window.get(), kind.last);
        for (const char* button : kind.changeButtons) {
            if (level <= 3)
                QVERIFY2(usable(window.get(), button), button);
            else
                QVERIFY2(!usable(window.get(), button), button);
        }
        QCOMPARE(dialogs.texts(), QStringList{});
    }

    // The billing windows change what a bill settles; above level 3 a clerk cannot open them.
    void billingIsClosedAboveLevel3()
    {
        for (const char* menu : {"m_R_Bill", "m_P_Bill"}) {
            QCOMPARE(MenuEnabled(QString::fromLatin1(menu), MenuStateForLevel(3)), std::optional(true));
            for (int level : {4, 5})
                QCOMPARE(MenuEnabled(QString::fromLatin1(menu), MenuStateForLevel(level)),
                         std::optional(false));
        }
    }

    // The sale a counter clerk makes is theirs to fill with lines until the window closes.
    void documentMadeHereTakesLines()
    {
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, options);
        processState().Login.UserLevel = 5;
        ScriptedDialogs dialogs;
        {
            Tmobile window(kTradeModeSell);
            showActive(&window);
            saveNewHeader(window, firstCode(u"customer"_s, u"cust_no"_s));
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
