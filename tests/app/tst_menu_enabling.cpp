#include "app/main_window.h"
#include "data/process_state.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;

namespace {

// The enabling table as the business wants it: columns are start, after logout, levels 1 to 5
// and after a wrong password.
const std::pair<const char*, const char*> kTable[] = {
    {"mbuy", "n n y y y y y n"},
    {"m_instock", "n n y y y y n n"},
    {"mout_stock", "n n y y y n y n"},
    {"m_sale_note", "n n y y y n n n"},
    {"m_R_Bill", "n n y y y n n n"},
    {"m_P_Bill", "n n y y y n n n"},
    {"m_cash_drawer", "n n y y y n y n"},
    {"m_hire", "n n y y y n y n"},
    {"mservice", "n n y y y y y n"},
    {"m_inpart", "n n y y y y n n"},
    {"m_service", "n n y y y n y n"},
    {"mrent", "n n y y y y y n"},
    {"m_instock_r", "n n y y y y n n"},
    {"m_rent", "n n y y y n y n"},
    {"m_ref", "n n y y y n n n"},
    {"m_repbuy", "n n y y n n n n"},
    {"m_rep", "n n y y n n n n"},
    {"m_r_service", "n n y y n n n n"},
    {"m_ChooseDatabase", "n n y n n n n n"},
    {"m_setup_guide", "n n y n n n n n"},
};

const MenuState kStates[] = {MenuState::Start,  MenuState::AfterLogout,  MenuState::Level1,
                             MenuState::Level2, MenuState::Level3,       MenuState::Level4,
                             MenuState::Level5, MenuState::WrongPassword};
const char* const kStateNames[] = {"start",   "after logout", "level 1", "level 2",
                                   "level 3", "level 4",      "level 5", "wrong password"};

// Entries that stay enabled whatever the login state.
const char* const kAlwaysEnabled[] = {"mstart",   "m_login", "m_logout",        "N21", "m_exit", "AB2",
                                      "m_backup", "mhelp",   "CannotReadTHAI1", "N6",  "N881",   "N13",
                                      "m_about"};

} // namespace

class TestMenuEnabling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(working.isValid());
        QDir::setCurrent(working.path()); // no app_path.txt: the start-up error is expected
    }

    void table_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<MenuState>("state");
        QTest::addColumn<bool>("enabled");
        for (const auto& [component, row] : kTable) {
            const QStringList cells = QString::fromLatin1(row).split(QLatin1Char(' '));
            for (int i = 0; i < 8; ++i)
                QTest::addRow("%s, %s", component, kStateNames[i])
                    << QString::fromLatin1(component) << kStates[i] << (cells.at(i) == QLatin1String("y"));
        }
        for (const char* component : kAlwaysEnabled)
            for (int i = 0; i < 8; ++i)
                QTest::addRow("%s, %s", component, kStateNames[i])
                    << QString::fromLatin1(component) << kStates[i] << true;
    }

    void table()
    {
        QFETCH(QString, component);
        QFETCH(MenuState, state);
        QFETCH(bool, enabled);
        QCOMPARE(MenuEnabled(component, state).value_or(true), enabled);

        window->ApplyMenuState(state);
        const QList<QAction*> actions = window->findChildren<QAction*>(component);
        QVERIFY2(!actions.isEmpty(), qPrintable(component));
        for (QAction* action : actions)
            QCOMPARE(action->isEnabled(), enabled);
    }

    void levelsMapToTheirColumns()
    {
        QCOMPARE(MenuStateForLevel(1), MenuState::Level1);
        QCOMPARE(MenuStateForLevel(5), MenuState::Level5);
        QCOMPARE(MenuStateForLevel(0), MenuState::WrongPassword);
        QCOMPARE(MenuStateForLevel(6), MenuState::WrongPassword);
    }

    // Entries keep their own state while their menu is locked, and come back with it.
    void entriesOfALockedMenuKeepTheirState()
    {
        window->ApplyMenuState(MenuState::Level4);
        QAction* refMenu = window->findChild<QMenu*>(QStringLiteral("m_ref"))->menuAction();
        QVERIFY(!refMenu->isEnabled());
        QVERIFY(window->findChild<QAction*>(QStringLiteral("N43"))->isEnabled());
        window->ApplyMenuState(MenuState::Level2);
        QVERIFY(refMenu->isEnabled());
    }

    void logoutLocksTheMenus()
    {
        processState().Login.UserLevel = 1;
        window->ApplyMenuState(MenuState::Level1);
        window->findChild<QAction*>(QStringLiteral("m_logout"))->trigger();
        QCOMPARE(processState().Login.UserLevel, 0);
        QVERIFY(!window->findChild<QMenu*>(QStringLiteral("mbuy"))->menuAction()->isEnabled());
        QVERIFY(!window->findChild<QAction*>(QStringLiteral("m_ChooseDatabase"))->isEnabled());
    }

    void cleanupTestCase()
    {
        dialogs.answerQuestion(true);
        window->close();
        delete window;
    }

private:
    QTemporaryDir working;
    test::ScriptedDialogs dialogs;
    TMainWindow* window = [] { return new TMainWindow; }();
};

QTEST_MAIN(TestMenuEnabling)
#include "tst_menu_enabling.moc"
