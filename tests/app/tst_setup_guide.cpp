#include "app/login_window.h"
#include "app/logo_chooser.h"
#include "app/main_window.h"
#include "app/setup_guide.h"
#include "app/system_setting_window.h"
#include "data/company_logo.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/tax_identity.h"
#include "data/users.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::click;
using test::ScriptedDialogs;
using test::type;
namespace texts = vt::setup_guide_texts;

namespace {

const QString kOwnerPassword = u"Somchai55"_s;

QString stored(const QString& table, const QString& column)
{
    Connection connection;
    return Sql(connection).add(u"select %1 from %2"_s.arg(column, table)).open().text(0, column);
}

// A red square with a blue band, written as PNG outside the data folder.
QString ownersLogo(const QTemporaryDir& folder)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixelColor(x, y, Qt::blue);
    const QString path = folder.filePath(u"โลโก้ร้าน.png"_s);
    if (!image.save(path, "PNG"))
        qFatal("cannot write the test logo");
    return path;
}

void logIn(TMainWindow& main, const QString& name, const QString& password)
{
    main.findChild<QAction*>(u"m_login"_s)->trigger();
    // The newest login window: the one this menu entry opened.
    auto* login = main.findChildren<TLogin*>().last();
    type(login, "edLoginName", name);
    type(login, "edPassword", password);
    click(login, "btLogin");
}

TSetupGuide* openGuide(TMainWindow& main)
{
    return main.findChild<TSetupGuide*>();
}

void saveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(window->grab().save(QDir(folder).filePath(name)));
}

} // namespace

class TestSetupGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { processState() = ProcessState(); }

    // The owner's first login on a new database opens the guide; each page saves on its own or is
    // skipped; once the company has its name, a login opens nothing, and the menu opens it again.
    void firstLoginLeadsThroughTheSetUp_data() { test::addEngineRows(); }

    void firstLoginLeadsThroughTheSetUp()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions options;
        options.adminPassword = kOwnerPassword;
        VT_TEST_DATABASE(db, engine, options);
        const test::WorkingFolder working(db.folder());
        ScriptedDialogs dialogs;
        QTemporaryDir outside;
        TMainWindow main;
        main.resize(1366, 768);
        main.show();

        logIn(main, u"admin"_s, kOwnerPassword);
        TSetupGuide* guide = openGuide(main);
        QVERIFY(guide);
        QCOMPARE(main.workspace()->activeSubWindow()->widget(), guide);
        QTest::qWait(50); // the guide centres itself once the workspace has placed it
        QCOMPARE(guide->currentPage(), 0);
        QCOMPARE(test::control<QLabel>(guide, "step")->text(),
                 texts::kStep.arg(1).arg(8).arg(u"ชื่อสถานประกอบการ"_s));
        const bool shots = engine == Engine::SQLite;
        if (shots)
            saveScreenshot(&main, u"setup-guide-1.png"_s);

        // The name is required on its page; then it is saved at once.
        type(guide, "of_name", QString());
        click(guide, "saveNext");
        QCOMPARE(dialogs.texts(), QStringList{texts::kNameRequired});
        QCOMPARE(guide->currentPage(), 0);
        dialogs.clear();
        type(guide, "of_name", u"บริษัท ทองดี คาร์ จำกัด"_s);
        click(guide, "saveNext");
        QCOMPARE(stored(u"velmosys"_s, u"of_name"_s), u"บริษัท ทองดี คาร์ จำกัด"_s);
        QCOMPARE(guide->currentPage(), 1);
        if (shots)
            saveScreenshot(&main, u"setup-guide-2.png"_s);
        click(guide, "skip");

        // The tax number is checked as in the settings window.
        QCOMPARE(guide->currentPage(), 2);
        type(guide, "of_taxid", u"0105559012345"_s);
        click(guide, "saveNext");
        QCOMPARE(dialogs.texts(), QStringList{tax_identity_texts::kBadTaxId});
        dialogs.clear();
        type(guide, "of_taxid", u"0105559012342"_s);
        if (shots)
            saveScreenshot(&main, u"setup-guide-3.png"_s);
        click(guide, "saveNext");
        QCOMPARE(stored(u"velmosys"_s, u"of_taxid"_s), u"0105559012342"_s);

        QCOMPARE(guide->currentPage(), 3);
        auto* vatRegistered =
            test::control<QGroupBox>(guide, "have_vat")->findChildren<QRadioButton*>().at(1);
        QTest::mouseClick(vatRegistered, Qt::LeftButton, {}, QPoint(6, vatRegistered->height() / 2));
        if (shots)
            saveScreenshot(&main, u"setup-guide-4.png"_s);
        click(guide, "saveNext");
        QCOMPARE(stored(u"velmosys"_s, u"have_vat"_s), u"1"_s);

        // The logo: copied into the data folder as logo.bmp, shown as it prints, and asked for.
        QCOMPARE(guide->currentPage(), 4);
        auto* chooser = guide->findChild<LogoChooser*>();
        dialogs.answerFileName(ownersLogo(outside));
        click(chooser->chooseButton());
        QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Warning).isEmpty(),
                 qPrintable(dialogs.texts().join(u'|')));
        const QImage logo(db.folder() + u"logo.bmp"_s);
        QCOMPARE(logo.width(), logo.height());
        QCOMPARE(logo.pixelColor(logo.width() / 2, logo.height() / 2), QColor(Qt::blue));
        QCOMPARE(logo.pixelColor(logo.width() / 2, logo.height() * 3 / 8), QColor(Qt::red));
        QCOMPARE(logo.pixelColor(2, 2), QColor(Qt::white)); // the square's margin
        QVERIFY(!chooser->picture()->pixmap().isNull());
        QCOMPARE(chooser->logo(), logo);
        QVERIFY(test::control<QGroupBox>(guide, "logo")->findChildren<QRadioButton*>().at(1)->isChecked());
        if (shots)
            saveScreenshot(&main, u"setup-guide-5.png"_s);
        click(guide, "saveNext");
        QCOMPARE(stored(u"velmosys"_s, u"line4"_s), u"1"_s);
        QCOMPARE(stored(u"rent_sys"_s, u"line2"_s), u"1"_s);
        dialogs.clear(); // the file box the chooser asked

        // The prefixes show the defaults a new database has; a short one is refused.
        QCOMPARE(guide->currentPage(), 5);
        QCOMPARE(test::lineEdit(guide, "rent_prefix4")->text(), u"SLRX"_s);
        if (shots)
            saveScreenshot(&main, u"setup-guide-6.png"_s);
        type(guide, "rent_prefix4", u"SL"_s);
        click(guide, "saveNext");
        QCOMPARE(dialogs.texts(), QStringList{system_setting_texts::kPrefixTooShort.arg(u"จำหน่ายพาหนะ"_s)});
        dialogs.clear();
        type(guide, "rent_prefix4", u"SALE"_s);
        click(guide, "saveNext");
        QCOMPARE(stored(u"rent_sys"_s, u"prefix4"_s), u"SALE"_s);
        QCOMPARE(stored(u"rent_sys"_s, u"prefix1"_s), u"RENT"_s);

        QCOMPARE(guide->currentPage(), 6);
        if (shots)
            saveScreenshot(&main, u"setup-guide-7.png"_s);
        click(guide, "skip");

        // The first users: the manager only; a short password is refused first.
        QCOMPARE(guide->currentPage(), 7);
        type(guide, "manager0", u"คุณมานะ ตั้งใจ"_s);
        type(guide, "manager1", u"mana"_s);
        type(guide, "manager2", u"12345"_s);
        type(guide, "manager3", u"12345"_s);
        click(guide, "saveNext");
        QCOMPARE(dialogs.texts(), QStringList{user_texts::kNewPasswordTooShort.arg(6)});
        dialogs.clear();
        type(guide, "manager2", u"Mana2026"_s);
        type(guide, "manager3", u"Mana2026"_s);
        if (shots)
            saveScreenshot(&main, u"setup-guide-8.png"_s);
        QPointer<TSetupGuide> closing = guide;
        click(guide, "saveNext");
        QTRY_VERIFY(!closing);
        QCOMPARE(dialogs.texts(), QStringList());
        {
            Connection connection;
            const LoginCheck manager = CheckLogin(connection, u"mana"_s, u"Mana2026"_s);
            QCOMPARE(manager.result, LoginResult::LoggedIn);
            QCOMPARE(manager.level, 2);
        }

        // The company has its name: the next login opens no guide; the menu still does.
        main.Logout();
        logIn(main, u"admin"_s, kOwnerPassword);
        QCOMPARE(processState().Login.UserLevel, 1);
        QVERIFY(!openGuide(main));
        main.findChild<QAction*>(u"m_setup_guide"_s)->trigger();
        guide = openGuide(main);
        QVERIFY(guide);
        QCoreApplication::processEvents();
        QCOMPARE(test::lineEdit(guide, "of_name")->text(), u"บริษัท ทองดี คาร์ จำกัด"_s);
        guide->close();
        dialogs.answerQuestion(true);
        main.close();
    }

    // The settings window has the same chooser, usable while editing.
    void settingsWindowChoosesTheLogo()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        QTemporaryDir outside;
        QPointer<TSystemSetting> window = new TSystemSetting;
        window->show();
        auto* chooser = window->findChild<LogoChooser*>();
        QVERIFY(!chooser->chooseButton()->isEnabled());
        click(window, "edit");
        dialogs.answerFileName(ownersLogo(outside));
        click(chooser->chooseButton());
        const QImage logo(db.folder() + u"logo.bmp"_s);
        QCOMPARE(logo.pixelColor(logo.width() / 2, logo.height() / 2), QColor(Qt::blue));
        QCOMPARE(chooser->logo(), logo);

        // A file that is no picture leaves the logo as it was.
        QFile text(outside.filePath(u"notes.png"_s));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture") > 0);
        text.close();
        dialogs.answerFileName(text.fileName());
        click(chooser->chooseButton());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning),
                 QStringList{company_logo_texts::kUnreadable.arg(QDir::toNativeSeparators(text.fileName()))});
        QCOMPARE(QImage(db.folder() + u"logo.bmp"_s), logo);

        click(window, "save");
        QCOMPARE(stored(u"velmosys"_s, u"line4"_s), u"1"_s);
        window->close();
    }
};

QTEST_MAIN(TestSetupGuide)
#include "tst_setup_guide.moc"
