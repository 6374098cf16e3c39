#include "app/cash_drawer_window.h"
#include "app/data_folder_choice.h"
#include "app/database_chooser.h"
#include "app/first_start.h"
#include "app/main_window.h"
#include "data/connection.h"
#include "data/connection_settings.h"
#include "data/new_database.h"
#include "data/settings_tables.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;
namespace texts = vt::chooser_texts;

namespace {

void writeAppPath(const QString& text)
{
    QFile file(QDir::current().filePath(QStringLiteral("app_path.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

QString companyName(Connection& connection)
{
    return ReadSettings(connection, SettingsTable::Velmosys).value(QStringLiteral("of_name")).toString();
}

void renameCompany(const QString& name)
{
    Connection connection;
    Sql(connection)
        .add(QStringLiteral(" update velmosys set of_name=:pof_name "))
        .bind(QStringLiteral("pof_name"), name)
        .exec();
}

// The administrator's main window with the chooser open on it.
struct ChooserDesk
{
    ChooserDesk()
    {
        main.show();
        main.ApplyMenuState(MenuState::Level1);
        main.findChild<QAction*>(QStringLiteral("m_ChooseDatabase"))->trigger();
        chooser = main.findChild<TChooseDatabase*>();
    }
    QPlainTextEdit* folder() const { return chooser->findChild<QPlainTextEdit*>(); }
    QLabel* result() const { return chooser->findChild<QLabel*>(QStringLiteral("lbResult")); }
    void click(const char* name) const
    {
        QTest::mouseClick(chooser->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    void test(const QString& folderText) const
    {
        folder()->setPlainText(folderText);
        click("btTest");
    }

    TMainWindow main;
    TChooseDatabase* chooser = nullptr;
};

} // namespace

class TestDatabaseChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(working.isValid());
        QDir::setCurrent(working.path());
    }

    void failedTestsChangeNothing_data() { test::addEngineRows(); }

    void failedTestsChangeNothing()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        writeAppPath(db.folder());
        ScriptedDialogs dialogs;
        ChooserDesk desk;
        QVERIFY(desk.chooser);
        QCOMPARE(desk.chooser->windowTitle(), texts::kCaption);
        QCOMPARE(desk.folder()->toPlainText(), db.folder());
        QVERIFY(!desk.result()->isVisible());

        // A folder without a database: the engine's missing-file error, the result line untouched.
        QTemporaryDir empty;
        desk.test(empty.path() + QLatin1Char('/'));
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 1);
        QVERIFY2(dialogs.texts().first().contains(QStringLiteral("dat_rent.abs")),
                 qPrintable(dialogs.texts().first()));
        QVERIFY(!desk.result()->isVisible());

        // The default folder on a machine that has none.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", empty.path().toLocal8Bit());
        desk.click("btDefault");
        qputenv("HOME", home);
        QCOMPARE(desk.folder()->toPlainText(), empty.path() + QStringLiteral("/Tiltra/"));
        desk.click("btTest");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 2);
        QVERIFY(!desk.result()->isVisible());

        // A database whose company row is gone answers with no row.
        {
            Connection connection;
            Sql(connection).add(QStringLiteral(" delete from velmosys ")).exec();
        }
        desk.test(db.folder());
        QVERIFY(desk.result()->isVisible());
        QCOMPARE(desk.result()->text(), texts::kNotConnected);
        QCOMPARE(dialogs.texts().size(), 2);
        QCOMPARE(connectionSettings().DataFolder, db.folder());
    }

    void chosenFolderServesNewWindowsAndTheNextStart_data() { test::addEngineRows(); }

    void chosenFolderServesNewWindowsAndTheNextStart()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(other, engine);
        renameCompany(QStringLiteral("สาขาสอง"));
        VT_TEST_DATABASE(db, engine);
        writeAppPath(db.folder());
        ScriptedDialogs dialogs;
        ChooserDesk desk;
        desk.main.findChild<QAction*>(QStringLiteral("m_cash_drawer"))->trigger();
        auto* openBefore = desk.main.findChild<TCashDrawer*>();
        QVERIFY(openBefore);

        desk.test(other.folder());
        QCOMPARE(desk.result()->text(), texts::kConnected);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));

        // Windows opened from now on use the chosen database; the one open already keeps its own.
        desk.main.findChild<QAction*>(QStringLiteral("m_cash_drawer"))->trigger();
        const QList<TCashDrawer*> drawers = desk.main.findChildren<TCashDrawer*>();
        QCOMPARE(drawers.size(), 2);
        TCashDrawer* openAfter = drawers.first() == openBefore ? drawers.last() : drawers.first();
        QCOMPARE(companyName(openAfter->connection()), QStringLiteral("สาขาสอง"));
        QCOMPARE(companyName(openBefore->connection()), QStringLiteral("ชื่อสถานประกอบการ"));

        // Saved: the working directory's file and the data folder's copy, and the chooser closes.
        QPointer<TChooseDatabase> chooser(desk.chooser);
        desk.click("btSave");
        QTRY_VERIFY(chooser.isNull());
        QCOMPARE(fileText(QStringLiteral("app_path.txt")), other.folder());
        QCOMPARE(fileText(other.folder() + QStringLiteral("app_path.txt")), other.folder());

        // The next start reads the saved folder.
        connectionSettings() = ConnectionSettings::forDataFolder(QString());
        TMainWindow nextStart;
        QCOMPARE(connectionSettings().DataFolder, other.folder());
        Connection connection;
        QCOMPARE(companyName(connection), QStringLiteral("สาขาสอง"));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    void saveFailuresAreReported()
    {
        QTemporaryDir folder;
        // A directory where the file should be: the write fails and says which file.
        const QString blocked = folder.path() + QStringLiteral("/work");
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/app_path.txt")));
        const auto error = SaveDataFolderChoice(blocked, folder.path() + QLatin1Char('/'));
        QVERIFY(error);
        QVERIFY2(error->contains(QStringLiteral("app_path.txt")), qPrintable(*error));
        // Without a trailing separator no copy is written beside the folder.
        QVERIFY(!SaveDataFolderChoice(QDir::currentPath(), folder.path()));
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("app_path.txt")));
        QCOMPARE(fileText(QStringLiteral("app_path.txt")), folder.path());
    }

    // The installed program's first start: no app_path.txt in the working directory nor in the user's
    // settings folder, so it asks for the data folder and makes a database there when it holds none.
    void firstStartMakesOrChoosesTheDataFolder_data() { test::addEngineRows(); }

    void firstStartMakesOrChoosesTheDataFolder()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(existing, engine);
        QTemporaryDir config, started;
        QDir::setCurrent(started.path());
        const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString userFolder = config.path() + QStringLiteral("/vanta-tiltra");
        QCOMPARE(AppPathFolder(), userFolder);

        ScriptedDialogs dialogs;
        QTemporaryDir home;
        const QString fresh = home.path() + QStringLiteral("/Tiltra/");
        struct Case
        {
            QString folder;
            QString outcome;
            bool madeHere;
        };
        for (const Case& c : {Case{fresh, first_start_texts::kWillCreate, true},
                              Case{existing.folder(), first_start_texts::kHasDatabase, false}}) {
            TFirstStart start(userFolder);
            auto* folder = start.findChild<QLineEdit*>(QStringLiteral("edFolder"));
            folder->setText(c.folder);
            QCOMPARE(start.findChild<QLabel*>(QStringLiteral("lbOutcome"))->text(), c.outcome);
            const QDateTime before =
                QFileInfo(existing.folder() + QStringLiteral("dat_rent.abs")).lastModified();
            QTest::mouseClick(start.findChild<QPushButton*>(QStringLiteral("btStart")), Qt::LeftButton);
            QCOMPARE(start.result(), int(QDialog::Accepted));
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
            QCOMPARE(start.dataFolder(), c.folder);
            QCOMPARE(fileText(userFolder + QStringLiteral("/app_path.txt")), c.folder);
            if (c.madeHere)
                QVERIFY(FolderHoldsDatabase(c.folder));
            else if (engine == Engine::SQLite)
                QCOMPARE(QFileInfo(existing.folder() + QStringLiteral("dat_rent.abs")).lastModified(),
                         before);
            // The next start reads the choice from the user's settings folder.
            QCOMPARE(AppPathFolder(), userFolder);
            QVERIFY(!LoadConnectionSettings(AppPathFolder()));
            QCOMPARE(connectionSettings().DataFolder, c.folder);
            QVERIFY(QFile::remove(userFolder + QStringLiteral("/app_path.txt")));
        }

        // No folder named: said so, nothing written, the dialog stays.
        TFirstStart start(userFolder);
        start.findChild<QLineEdit*>(QStringLiteral("edFolder"))->setText(QStringLiteral("  "));
        QTest::mouseClick(start.findChild<QPushButton*>(QStringLiteral("btStart")), Qt::LeftButton);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{new_database_texts::kNoFolder});
        QVERIFY(!QFile::exists(userFolder + QStringLiteral("/app_path.txt")));
        QVERIFY(start.result() != QDialog::Accepted);
        qputenv("XDG_CONFIG_HOME", configBefore);
    }

private:
    QTemporaryDir working;
};

QTEST_MAIN(TestDatabaseChooser)
#include "tst_database_chooser.moc"
