#include "app/login_window.h"
#include "app/main_window.h"
#include "data/connection.h"
#include "data/password_hash.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;

namespace {

// A main window on the test database with its login window open, clicked and typed into as a user would.
class LoginDesk
{
public:
    explicit LoginDesk(const QString& dataFolder) : appPathWritten(writeAppPath(dataFolder))
    {
        main.resize(1000, 700);
        main.show();
        // Focus moves are part of what the tests check.
        if (!QTest::qWaitForWindowActive(&main))
            qWarning("main window not active");
        main.findChild<QAction*>(QStringLiteral("m_login"))->trigger();
        login = main.findChild<TLogin*>();
    }

    template <typename T = QWidget> T* get(const char* name) const
    {
        T* widget = login->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    void type(const char* field, const QString& text) const
    {
        auto* edit = get<QLineEdit>(field);
        edit->clear();
        // QTest has key codes for ASCII only; Thai letters arrive as the text of a key event.
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(edit, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    void click(const char* button) const { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }

    void logIn(const QString& name, const QString& password) const
    {
        type("edLoginName", name);
        type("edPassword", password);
        click("btLogin");
    }

    // The first login with the default password, then the new password it asks for.
    void logInFirstTime(const QString& name = QStringLiteral("admin"),
                        const QString& newPassword = kFirstPassword) const
    {
        logIn(name, QStringLiteral("1234"));
        type("edNewPassword", newPassword);
        type("edNewRepeat", newPassword);
        click("btSavePassword");
    }
    static inline const QString kFirstPassword = QStringLiteral("Somchai55");

    // Fills the maintenance fields of a user being added or edited; level 0 leaves the choice empty.
    void fillUser(const QString& name, const QString& userName, const QString& password,
                  const QString& repeat, int level) const
    {
        type("edName", name);
        type("edUserName", userName);
        type("edUserPassword", password);
        type("edUserRepeat", repeat);
        if (level > 0)
            QTest::mouseClick(get<QRadioButton>(qPrintable(QStringLiteral("rbLevel%1").arg(level))),
                              Qt::LeftButton, {}, QPoint(4, 4));
    }

    bool enabled(const char* component) const
    {
        return main.findChild<QAction*>(QString::fromLatin1(component))->isEnabled();
    }
    bool editing() const { return get<QPushButton>("btSave")->isEnabled(); }

    // The main window reads the data folder from the working directory when it is made.
    static bool writeAppPath(const QString& dataFolder)
    {
        QFile file(QDir::current().filePath(QStringLiteral("app_path.txt")));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(dataFolder.toUtf8()) >= 0;
    }

    bool appPathWritten;
    TMainWindow main;
    TLogin* login = nullptr;
};

struct StoredUser
{
    QString userName;
    QString passwd;
    QString name;
    int level;
};

QList<StoredUser> storedUsers()
{
    Connection connection;
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select usrname, passwd, name, ac1 from kalder order by usrname "))
            .open();
    QList<StoredUser> users;
    for (qsizetype i = 0; i < rows.size(); ++i)
        users.append({rows.text(i, QStringLiteral("usrname")), rows.text(i, QStringLiteral("passwd")),
                      rows.text(i, QStringLiteral("name")), rows.value(i, QStringLiteral("ac1")).toInt()});
    return users;
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(working.isValid());
        QDir::setCurrent(working.path());
        processState() = ProcessState();
    }

    void loginFollowsTheUsersTable_data() { test::addEngineRows(); }

    void loginFollowsTheUsersTable()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        // Opening the window chooses its caption without checking a password (~90 ms, 64 MiB each).
        const int hashesBefore = PasswordHashesRun();
        LoginDesk desk(db.folder());
        QVERIFY(desk.login);
        QCOMPARE(PasswordHashesRun(), hashesBefore);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(desk.login->windowTitle(), TLogin::captionFor(true));
        QVERIFY(desk.login->windowTitle().contains(QStringLiteral("admin")));
        QVERIFY(!desk.get("btEnterWork")->isVisible());
        QVERIFY(!desk.get("pnUsers")->isVisible());

        // Capitals find the same user; the name is kept as typed.
        desk.logInFirstTime(QStringLiteral("ADMIN"));
        QCOMPARE(processState().Login.UserLevel, 1);
        QCOMPARE(processState().Login.LoginName, QStringLiteral("ADMIN"));
        QCOMPARE(desk.get<QLabel>("lbGreeting")->text(), QStringLiteral("Hello ผู้ดูแลระบบ"));
        QVERIFY(desk.get("btEnterWork")->isVisible());
        QVERIFY(desk.get("pnUsers")->isVisible());
        QVERIFY(desk.enabled("m_ChooseDatabase"));

        // A counter clerk with a password that has letters in it.
        desk.click("btAdd");
        desk.fillUser(QStringLiteral("สมศรี ขายดี"), QStringLiteral("somsri"), QStringLiteral("Kaidee9"),
                      QStringLiteral("Kaidee9"), 5);
        desk.click("btSave");
        QVERIFY(!desk.editing());

        desk.logIn(QStringLiteral("SomSri"), QStringLiteral("Kaidee9"));
        QCOMPARE(processState().Login.UserLevel, 5);
        QVERIFY(desk.enabled("mout_stock"));
        QVERIFY(!desk.enabled("m_instock"));
        QVERIFY(!desk.get("pnUsers")->isVisible());

        // An unknown name changes nothing: not the level, not the greeting, not the menus.
        desk.logIn(QStringLiteral("nobody"), QStringLiteral("Kaidee9"));
        QCOMPARE(processState().Login.UserLevel, 5);
        QCOMPARE(desk.get<QLabel>("lbGreeting")->text(), QStringLiteral("Hello สมศรี ขายดี"));
        QVERIFY(desk.enabled("mout_stock"));

        // The password is compared exactly: another letter case is wrong, and a wrong password logs out.
        desk.logIn(QStringLiteral("somsri"), QStringLiteral("kaidee9"));
        QCOMPARE(processState().Login.UserLevel, 0);
        QVERIFY(desk.get<QLabel>("lbGreeting")->text().isEmpty());
        for (const char* menu : {"mbuy", "mservice", "mrent", "m_ref", "m_ChooseDatabase"})
            QVERIFY2(!desk.enabled(menu), menu);
        QVERIFY(!desk.get("btEnterWork")->isVisible());

        // A wrong password after an administrator's login also takes the maintenance panel away.
        desk.logIn(QStringLiteral("admin"), LoginDesk::kFirstPassword);
        QVERIFY(desk.get("pnUsers")->isVisible());
        desk.logIn(QStringLiteral("admin"), QStringLiteral("12345"));
        QCOMPARE(processState().Login.UserLevel, 0);
        QVERIFY(!desk.get("pnUsers")->isVisible());
        QVERIFY(!desk.enabled("mbuy"));
        QCOMPARE(dialogs.texts(), QStringList{user_texts::kPasswordChanged});
    }

    // The password every new database starts with opens nothing until its user has chosen another.
    void firstLoginRequiresANewPassword()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        LoginDesk desk(db.folder());
        desk.logIn(QStringLiteral("admin"), QStringLiteral("1234"));
        QCOMPARE(processState().Login.UserLevel, 0);
        QVERIFY(desk.get("pnNewPassword")->isVisible());
        QVERIFY(!desk.get("edOldPassword")->isVisible());
        QCOMPARE(desk.get<QLabel>("lbGreeting")->text(), user_texts::kMustChangePassword);
        QVERIFY(!desk.enabled("mbuy") && !desk.get("btEnterWork")->isVisible() &&
                !desk.get("pnUsers")->isVisible());
        const QString storedBefore = storedUsers().first().passwd;

        const struct
        {
            QString password, repeat, message;
        } refused[] = {
            {QStringLiteral("1234"), QStringLiteral("1234"), user_texts::kNewPasswordTooShort.arg(6)},
            {QStringLiteral("12345"), QStringLiteral("12345"), user_texts::kNewPasswordTooShort.arg(6)},
            {QStringLiteral("Somchai55"), QStringLiteral("Somchai56"), user_texts::kNewPasswordsDiffer},
        };
        for (const auto& [password, repeat, message] : refused) {
            desk.type("edNewPassword", password);
            desk.type("edNewRepeat", repeat);
            desk.click("btSavePassword");
            QCOMPARE(dialogs.texts(), QStringList{message});
            dialogs.clear();
            QCOMPARE(processState().Login.UserLevel, 0);
            QCOMPARE(storedUsers().first().passwd, storedBefore);
        }
        QCOMPARE(CheckNewPassword(QStringLiteral("1234"), QStringLiteral("1234")),
                 NewPasswordProblem::TooShort);

        desk.type("edNewPassword", QStringLiteral("Somchai55"));
        desk.type("edNewRepeat", QStringLiteral("Somchai55"));
        desk.click("btSavePassword");
        QCOMPARE(dialogs.texts(), QStringList{user_texts::kPasswordChanged});
        QCOMPARE(processState().Login.UserLevel, 1);
        QVERIFY(desk.enabled("mbuy") && desk.get("pnUsers")->isVisible());
        QVERIFY(!desk.get("pnNewPassword")->isVisible());
        QCOMPARE(desk.login->windowTitle(), TLogin::captionFor(false));
        {
            Connection connection;
            QCOMPARE(CheckLogin(connection, QStringLiteral("admin"), QStringLiteral("1234")).result,
                     LoginResult::WrongPassword);
            QCOMPARE(CheckLogin(connection, QStringLiteral("admin"), QStringLiteral("Somchai55")).result,
                     LoginResult::LoggedIn);
        }
    }

    // Any user changes their own password from the menu, the old one first.
    void aClerkChangesTheirOwnPassword()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            Connection connection;
            SaveUser(connection, QString(),
                     UserChange{QStringLiteral("สมศรี"), QStringLiteral("somsri"), QStringLiteral("Kaidee9"),
                                QStringLiteral("Kaidee9"), 5});
        }
        ScriptedDialogs dialogs;
        LoginDesk desk(db.folder());
        QVERIFY(!desk.enabled("m_password"));
        desk.logIn(QStringLiteral("somsri"), QStringLiteral("Kaidee9"));
        QCOMPARE(processState().Login.UserLevel, 5);
        QVERIFY(desk.enabled("m_password"));
        desk.main.findChild<QAction*>(QStringLiteral("m_password"))->trigger();
        auto* window = desk.main.findChild<TChangePassword*>();
        QVERIFY(window);
        QTRY_VERIFY(window->findChild<QLineEdit*>(QStringLiteral("edOldPassword"))->hasFocus());
        const auto typeInto = [window](const char* name, const QString& text) {
            auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            field->clear();
            QTest::keyClicks(field, text);
        };
        typeInto("edOldPassword", QStringLiteral("wrong1"));
        typeInto("edNewPassword", QStringLiteral("Kaidee10"));
        typeInto("edNewRepeat", QStringLiteral("Kaidee10"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btSavePassword")), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{user_texts::kWrongOldPassword});
        dialogs.clear();

        QPointer<TChangePassword> open(window);
        typeInto("edOldPassword", QStringLiteral("Kaidee9"));
        typeInto("edNewPassword", QStringLiteral("Kaidee10"));
        typeInto("edNewRepeat", QStringLiteral("Kaidee10"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btSavePassword")), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{user_texts::kPasswordChanged});
        QTRY_VERIFY(open.isNull());
        Connection connection;
        QCOMPARE(CheckLogin(connection, QStringLiteral("somsri"), QStringLiteral("Kaidee10")).level, 5);
        QCOMPARE(CheckLogin(connection, QStringLiteral("somsri"), QStringLiteral("Kaidee9")).result,
                 LoginResult::WrongPassword);
    }

    void maintenanceRefusesBadEntries_data() { test::addEngineRows(); }

    void maintenanceRefusesBadEntries()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        LoginDesk desk(db.folder());
        desk.logInFirstTime();
        dialogs.clear();
        const QList<StoredUser> before = storedUsers();

        // Different password and repeat: still editing, no message, the focus back on the password.
        desk.click("btAdd");
        QVERIFY(desk.editing());
        QVERIFY(!desk.get("btAdd")->isEnabled());
        QVERIFY(!desk.get("btNext")->isEnabled());
        desk.fillUser(QStringLiteral("ช่างเอ"), QStringLiteral("mechanic"), QStringLiteral("abc1"),
                      QStringLiteral("abc2"), 3);
        desk.click("btSave");
        QVERIFY(desk.editing());
        QVERIFY(desk.get("edUserPassword")->hasFocus());
        QVERIFY(dialogs.messages().isEmpty());

        // A new user without a password is refused with a message.
        desk.fillUser(QStringLiteral("ช่างเอ"), QStringLiteral("mechanic"), QString(), QString(), 3);
        desk.click("btSave");
        QVERIFY(desk.editing());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning), QStringList{user_texts::kPasswordRequired});

        // A login name taken already, in other letters: the engine's refusal, still editing.
        dialogs.clear();
        desk.fillUser(QStringLiteral("อีกคน"), QStringLiteral("ADMIN"), QStringLiteral("abc1"),
                      QStringLiteral("abc1"), 2);
        desk.click("btSave");
        QVERIFY(desk.editing());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 1);
        QVERIFY2(dialogs.texts().first().contains(QStringLiteral("kalder_login")),
                 qPrintable(dialogs.texts().first()));

        desk.click("btCancel");
        QVERIFY(!desk.editing());
        const QList<StoredUser> after = storedUsers();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.first().passwd, before.first().passwd);
        QCOMPARE(processState().Login.UserLevel, 1);
    }

    void passwordsAreNeverShownOrStoredInClear_data() { test::addEngineRows(); }

    void passwordsAreNeverShownOrStoredInClear()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        LoginDesk desk(db.folder());
        desk.logInFirstTime();
        const QString clerkPassword = QStringLiteral("Nok-4471");
        const QString adminPassword = QStringLiteral("Tiltra#2567");

        // A user saved with no level chosen.
        desk.click("btAdd");
        desk.fillUser(QStringLiteral("นกน้อย"), QStringLiteral("nok"), clerkPassword, clerkPassword, 0);
        desk.click("btSave");
        QVERIFY(!desk.editing());
        QCOMPARE(desk.get<QLineEdit>("edUserName")->text(), QStringLiteral("nok"));

        // Moving through the users never puts a password in the fields.
        for (const char* move : {"btPrior", "btNext", "btPrior"}) {
            desk.click(move);
            QVERIFY(desk.get<QLineEdit>("edUserPassword")->text().isEmpty());
            QVERIFY(desk.get<QLineEdit>("edUserRepeat")->text().isEmpty());
        }
        QCOMPARE(desk.get<QLineEdit>("edUserName")->text(), QStringLiteral("admin"));

        // Editing the name with empty password fields keeps the password.
        desk.click("btEdit");
        QVERIFY(desk.get<QLineEdit>("edUserPassword")->text().isEmpty());
        desk.type("edName", QStringLiteral("ผู้จัดการ"));
        desk.click("btSave");
        QVERIFY(!desk.editing());
        // The first login has already replaced the default password.
        QCOMPARE(desk.login->windowTitle(), TLogin::captionFor(false));

        // A new administrator password: the caption stops showing the default one.
        desk.click("btEdit");
        desk.type("edUserPassword", adminPassword);
        desk.type("edUserRepeat", adminPassword);
        desk.click("btSave");
        QVERIFY(!desk.editing());
        QCOMPARE(desk.login->windowTitle(), TLogin::captionFor(false));
        QVERIFY(!desk.login->windowTitle().contains(QStringLiteral("1234")));

        desk.logIn(QStringLiteral("admin"), QStringLiteral("1234"));
        QCOMPARE(processState().Login.UserLevel, 0);
        desk.logIn(QStringLiteral("admin"), adminPassword);
        QCOMPARE(processState().Login.UserLevel, 1);
        QCOMPARE(desk.get<QLabel>("lbGreeting")->text(), QStringLiteral("Hello ผู้จัดการ"));

        // No level: logged in with level 0, the menus as after a wrong password.
        desk.logIn(QStringLiteral("NOK"), clerkPassword);
        QCOMPARE(processState().Login.UserLevel, 0);
        QCOMPARE(desk.get<QLabel>("lbGreeting")->text(), QStringLiteral("Hello นกน้อย"));
        QVERIFY(desk.get("btEnterWork")->isVisible());
        QVERIFY(!desk.enabled("mbuy"));

        const QList<StoredUser> users = storedUsers();
        QCOMPARE(users.size(), 2);
        QCOMPARE(users[1].level, 0);
        for (const StoredUser& user : users) {
            QVERIFY2(user.passwd.startsWith(QStringLiteral("$argon2id$")), qPrintable(user.passwd));
            for (const QString& plain : {clerkPassword, adminPassword, QStringLiteral("1234")})
                QVERIFY(!user.passwd.contains(plain) && !user.name.contains(plain) &&
                        !user.userName.contains(plain));
        }
        for (const QString& text : dialogs.texts())
            QVERIFY(!text.contains(clerkPassword) && !text.contains(adminPassword));
        QVERIFY(!desk.login->windowTitle().contains(adminPassword));
    }

    void enterMovesOnAndLogoutCloses()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            // A lot that has its name: the login is the only window (no set-up guide takes the focus).
            Connection connection;
            Sql(connection).add(QStringLiteral("update velmosys set of_name = 'เต็นท์รถดี'")).exec();
        }
        ScriptedDialogs dialogs;
        LoginDesk desk(db.folder());
        QTRY_VERIFY(desk.get("edLoginName")->hasFocus());

        QTest::keyClicks(desk.get("edLoginName"), QStringLiteral("admin"));
        QTest::keyClick(desk.get("edLoginName"), Qt::Key_Return);
        QVERIFY(desk.get("edPassword")->hasFocus());
        QTest::keyClicks(desk.get("edPassword"), QStringLiteral("1234"));
        QTest::keyClick(desk.get("edPassword"), Qt::Key_Return);
        QVERIFY(desk.get("btLogin")->hasFocus());
        QTest::keyClick(desk.get("btLogin"), Qt::Key_Return);
        // The default password asks for a new one, by Enter as well.
        QVERIFY(desk.get("edNewPassword")->hasFocus());
        QTest::keyClicks(desk.get("edNewPassword"), LoginDesk::kFirstPassword);
        QTest::keyClick(desk.get("edNewPassword"), Qt::Key_Return);
        QVERIFY(desk.get("edNewRepeat")->hasFocus());
        QTest::keyClicks(desk.get("edNewRepeat"), LoginDesk::kFirstPassword);
        QTest::keyClick(desk.get("edNewRepeat"), Qt::Key_Return);
        QVERIFY(desk.get("btSavePassword")->hasFocus());
        QTest::keyClick(desk.get("btSavePassword"), Qt::Key_Return);
        QCOMPARE(processState().Login.UserLevel, 1);
        QVERIFY(desk.get("btEnterWork")->hasFocus());
        QVERIFY(desk.get("btLogout")->isEnabled());

        desk.click("btAdd");
        QVERIFY(desk.get("edName")->hasFocus());
        const char* order[] = {"edName", "edUserName", "edUserPassword", "edUserRepeat", "rbLevel1"};
        for (int i = 0; i + 1 < 5; ++i) {
            QTest::keyClick(desk.get(order[i]), Qt::Key_Return);
            QVERIFY2(desk.get(order[i + 1])->hasFocus(), order[i + 1]);
        }
        desk.click("btCancel");

        if (qEnvironmentVariableIsSet("VT_SCREENSHOT"))
            QVERIFY(desk.login->parentWidget()->grab().save(qEnvironmentVariable("VT_SCREENSHOT")));

        // After a logout from the main menu the maintenance panel on screen no longer works.
        desk.main.findChild<QAction*>(QStringLiteral("m_logout"))->trigger();
        desk.click("btAdd");
        QVERIFY(!desk.get("pnUsers")->isVisible());
        QVERIFY(!desk.editing());

        desk.logIn(QStringLiteral("admin"), LoginDesk::kFirstPassword);
        QPointer<TLogin> window(desk.login);
        desk.click("btLogout");
        QTRY_VERIFY(window.isNull());
        QCOMPARE(processState().Login.UserLevel, 0);
        QVERIFY(!desk.enabled("mbuy"));
        QVERIFY(desk.enabled("m_login"));
    }

private:
    QTemporaryDir working;
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
