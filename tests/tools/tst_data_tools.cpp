#include "app/main_window.h"
#include "data/backup.h"
#include "data/connection.h"
#include "data/database_maintenance.h"
#include "data/database_use_lock.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/users.h"
#include "support/database_user_process.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"
#include "tools/data_tools_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace vt;
using test::DatabaseUserProcess;
using test::ScriptedDialogs;
namespace texts = vt::data_tools_texts;

namespace {

const QString kUser = QStringLiteral(VT_DATABASE_USER);

QString companyField(QWidget* window)
{
    return window->findChild<QLineEdit*>(QStringLiteral("of_name"))->text();
}

// The window frees itself when closed.
TDataTools* openTool(TDataTools::Operations operations = TDataTools::Operations::Repair)
{
    auto* tool = new TDataTools(operations);
    tool->show();
    return tool;
}

// Runs statements on the file directly, past the program's data layer.
void runRaw(const QString& file, const QStringList& statements)
{
    const QString name = QStringLiteral("raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(statement + u' ' + query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void signInAsAdministrator(QWidget* tool)
{
    test::type(tool, "admin_name", QStringLiteral("admin"));
    test::type(tool, "admin_password", QStringLiteral("1234"));
}

int customersFoundByCode(const QString& code)
{
    Connection connection;
    return Sql(connection)
        .add(QStringLiteral("select cust_no from customer where cust_no = :code"))
        .bind(QStringLiteral("code"), code)
        .open()
        .size();
}

} // namespace

class TestDataTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { processState() = ProcessState(); }

    // This copy's own shared lock (as the main window holds it) never counts as another user.
    void healthyDatabase_data() { test::addEngineRows(); }
    void healthyDatabase()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        DatabaseUseLock mainWindow;
        QVERIFY(!mainWindow.switchFolder(db.folder()));
        QPointer<TDataTools> tool = openTool();
        QCOMPARE(tool->windowTitle(), QStringLiteral(" Vanta Data Tools"));
        QVERIFY(companyField(tool).isEmpty());

        test::click(tool, "repair");
        QCOMPARE(dialogs.texts(), QStringList{texts::kDone});
        QCOMPARE(companyField(tool), QStringLiteral("ชื่อสถานประกอบการ"));
        dialogs.clear();
        test::click(tool, "compact");
        QCOMPARE(dialogs.texts(), QStringList{texts::kDone});
        QVERIFY(test::control<QPushButton>(tool, "repair")->isEnabled() &&
                test::control<QPushButton>(tool, "compact")->isEnabled());
        if (engine == Engine::SQLite)
            QVERIFY(!DatabaseUserProcess::canTakeExclusively(kUser, db.folder()));

        test::click(tool, "close");
        QTRY_VERIFY(!tool);
    }

    void refusedWhileAnotherCopyHasItOpen_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("operation");
        QTest::newRow("sqlite compact") << Engine::SQLite << "compact";
        QTest::newRow("sqlite repair") << Engine::SQLite << "repair";
        QTest::newRow("postgresql compact") << Engine::PostgreSQL << "compact";
        QTest::newRow("postgresql repair") << Engine::PostgreSQL << "repair";
    }
    void refusedWhileAnotherCopyHasItOpen()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, operation);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        QPointer<TDataTools> tool = openTool();
        QString otherName;
        {
            DatabaseUserProcess other(kUser, QStringLiteral("hold"), db.folder());
            QVERIFY2(other.isReady(), qPrintable(other.errorText()));
            // The other copy is named by its machine and process.
            otherName = maintenance_texts::kWorkstation.arg(ProcessApplicationName().section(u'@', 1),
                                                            QString::number(other.pid()));
            QTest::mouseClick(test::control<QPushButton>(tool, operation.toUtf8().constData()),
                              Qt::LeftButton);
            QVERIFY(other.finish());
        }
        const QString refusal = engine == Engine::SQLite
                                    ? database_lock_texts::kInUse
                                    : maintenance_texts::kUsersOnServer.arg(QStringLiteral("1"), otherName);
        // Compact: a plain box, then the error box, and the buttons stay off; repair: the error
        // box, then the plain box once more, and the buttons come back.
        using Kind = ScriptedDialogs::Kind;
        const bool compact = operation == QLatin1String("compact");
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().at(0).kind, compact ? Kind::Information : Kind::Error);
        QCOMPARE(dialogs.messages().at(1).kind, compact ? Kind::Error : Kind::Information);
        QCOMPARE(dialogs.texts(), (QStringList{refusal, refusal}));
        QCOMPARE(test::control<QPushButton>(tool, "compact")->isEnabled(), !compact);
        QCOMPARE(test::control<QPushButton>(tool, "repair")->isEnabled(), !compact);
        QCOMPARE(companyField(tool), QStringLiteral("ชื่อสถานประกอบการ"));
        tool->close();
    }

    void fromTheMenuBeforeLogin_data() { test::addEngineRows(); }
    void fromTheMenuBeforeLogin()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        const test::WorkingFolder working(db.folder());
        ScriptedDialogs dialogs;
        TMainWindow window;
        window.show();

        auto menuStates = [&] {
            QStringList states;
            for (QAction* action : window.findChildren<QAction*>())
                if (!action->objectName().isEmpty())
                    states.append(action->objectName() + (action->isEnabled() ? u'+' : u'-'));
            return states;
        };
        const QStringList before = menuStates();
        QAction* entry = window.findChild<QAction*>(QStringLiteral("N21"));
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QMdiSubWindow* sub = window.workspace()->activeSubWindow();
        auto* tool = qobject_cast<TDataTools*>(sub->widget());
        QVERIFY(tool);
        const QPoint middle = window.workspace()->viewport()->rect().center();
        QTRY_VERIFY((sub->geometry().center() - middle).manhattanLength() <= 2);
        test::click(tool, "repair");
        test::click(tool, "compact");
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDone, texts::kDone}));
        QVERIFY(!tool->findChild<QPushButton*>(QStringLiteral("backup")));
        // Backup and restore have an entry of their own, open before login too.
        QAction* backupEntry = window.findChild<QAction*>(QStringLiteral("m_backup"));
        QVERIFY(backupEntry->isEnabled());
        backupEntry->trigger();
        auto* backups = qobject_cast<TDataTools*>(window.workspace()->activeSubWindow()->widget());
        QVERIFY(backups && backups != tool);
        QVERIFY(backups->findChild<QPushButton*>(QStringLiteral("restore")) &&
                !backups->findChild<QPushButton*>(QStringLiteral("repair")));
        QCOMPARE(menuStates(), before);
        QCOMPARE(processState().Login.UserLevel, 0);
        // The main window's own lock survives the tool.
        if (engine == Engine::SQLite)
            QVERIFY(!DatabaseUserProcess::canTakeExclusively(kUser, db.folder()));

        QDir::setCurrent(QDir::tempPath());
        dialogs.answerQuestion(true);
        window.close();
    }

    // An index whose entries no longer match its table (what a power failure leaves): lookups by
    // code miss the row until the repair rebuilds the index.
    void damagedIndexIsFoundAndRepaired()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        const QString file = db.settings().DatabaseFile;
        QString indexSql;
        {
            Connection connection;
            indexSql = Sql(connection)
                           .add(QStringLiteral("select sql from sqlite_master where name = 'customer_code'"))
                           .open()
                           .text(0, QStringLiteral("sql"));
        }
        QVERIFY2(indexSql.contains(QStringLiteral("cust_no")), qPrintable(indexSql));
        QString wrongSql = indexSql;
        wrongSql.replace(QStringLiteral("cust_no"), QStringLiteral("cust_name"));
        auto setIndexSql = [&](const QString& sql) {
            runRaw(file, {QStringLiteral("PRAGMA writable_schema = ON"),
                          QStringLiteral("update sqlite_master set sql = '%1' where name = 'customer_code'")
                              .arg(sql)});
        };
        setIndexSql(wrongSql);
        runRaw(file,
               {QStringLiteral("insert into customer (cust_no, cust_name) values ('C0001', 'ลูกค้า ก')")});
        setIndexSql(indexSql);
        QCOMPARE(customersFoundByCode(QStringLiteral("C0001")), 0);

        ScriptedDialogs dialogs;
        QPointer<TDataTools> tool = openTool();
        test::click(tool, "repair");
        const QStringList shown = dialogs.texts();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.first().startsWith(texts::kFoundAndRepaired.section(u'%', 0, 0)) &&
                     shown.first().contains(QStringLiteral("customer_code")),
                 qPrintable(shown.first()));
        QCOMPARE(shown.last(), texts::kDone);
        QCOMPARE(customersFoundByCode(QStringLiteral("C0001")), 1);
        Connection connection;
        QCOMPARE(IntegrityProblems(connection), QStringList());
        tool->close();
    }

    void missingDatabaseStopsBeforeAnything()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        QFile copy(db.folder() + QStringLiteral("app_path.txt"));
        QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write("/nonexistent/folder/");
        copy.close();
        ScriptedDialogs dialogs;
        QPointer<TDataTools> tool = openTool();
        test::click(tool, "compact");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 1);
        QVERIFY(dialogs.texts().constFirst().contains(QStringLiteral("/nonexistent/folder/dat_rent.abs")));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(test::control<QPushButton>(tool, "compact")->isEnabled() &&
                test::control<QPushButton>(tool, "repair")->isEnabled());
        QCOMPARE(connectionSettings().DatabaseFile, QStringLiteral("/nonexistent/folder/dat_rent.abs"));
        tool->close();
    }

    void backupWhileAnotherCopyKeepsSaving()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        QTemporaryDir target;
        ScriptedDialogs dialogs;
        int asked = 0;
        TDataTools::setFolderChooser([&](QWidget*) {
            ++asked;
            return asked == 1 ? QString() : target.path();
        });
        QPointer<TDataTools> tool = openTool(TDataTools::Operations::Backup);
        signInAsAdministrator(tool);
        test::click(tool, "backup"); // cancelled
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(QDir(target.path()).isEmpty());

        QProcess saver;
        saver.start(kUser, {QStringLiteral("save"), db.folder(), QStringLiteral("400")});
        QVERIFY(saver.waitForReadyRead(20000));
        signInAsAdministrator(tool);
        test::click(tool, "backup");
        QVERIFY(saver.waitForFinished(120000));
        QCOMPARE(saver.exitCode(), 0);

        QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Error).isEmpty(),
                 qPrintable(dialogs.texts().join(u'|')));
        const QStringList copies =
            QDir(target.path()).entryList({QStringLiteral("backup-*")}, QDir::Dirs | QDir::Hidden);
        QCOMPARE(copies.size(), 1);
        const QString folder = QDir(target.path()).filePath(copies.first());
        const QString copy = QDir(folder).filePath(QStringLiteral("dat_rent.abs"));
        // Where it went, and that one dead disk would take it with the data.
        QCOMPARE(dialogs.texts().size(), 1);
        const QString said = dialogs.texts().constFirst();
        QVERIFY2(said.contains(QDir::toNativeSeparators(folder)) && said.endsWith(backup_texts::kSameDisk),
                 qPrintable(said));
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("logo.bmp"))));

        ConnectionSettings copySettings;
        copySettings.DatabaseFile = copy;
        Connection connection(copySettings);
        QCOMPARE(IntegrityProblems(connection), QStringList());
        QCOMPARE(Sql(connection)
                     .add(QStringLiteral("select of_name from velmosys"))
                     .open()
                     .text(0, QStringLiteral("of_name")),
                 QStringLiteral("ชื่อสถานประกอบการ"));
        // A moment of the busy file: whole documents only, somewhere within the run.
        const int saved = Sql(connection)
                              .add(QStringLiteral("select count(*) as n from invoice"))
                              .open()
                              .number(0, QStringLiteral("n"));
        QVERIFY2(saved >= 1 && saved <= 400, qPrintable(QString::number(saved)));
        QVERIFY(said.startsWith(texts::kBackedUp.arg(QDir::toNativeSeparators(folder)).arg(saved)));
        tool->close();
    }

    // Anyone at the counter may repair or compact, but a copy of every record is for an administrator:
    // the tool asks for one's login each time, and a wrong one asks for no folder and copies nothing.
    void backupNeedsAnAdministrator()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            Connection connection;
            SaveUser(connection, QString(),
                     UserChange{QStringLiteral("พนักงาน"), QStringLiteral("clerk"), QStringLiteral("clerk99"),
                                QStringLiteral("clerk99"), 3});
        }
        QTemporaryDir target;
        ScriptedDialogs dialogs;
        int asked = 0;
        TDataTools::setFolderChooser([&](QWidget*) {
            ++asked;
            return target.path();
        });
        TDataTools::setBackupChooser([&](QWidget*, const QString&) {
            ++asked;
            return target.path();
        });
        QPointer<TDataTools> tool = openTool(TDataTools::Operations::Backup);
        const QList<QPair<QString, QString>> refused = {
            {QString(), QString()},
            {QStringLiteral("admin"), QStringLiteral("12345")},
            {QStringLiteral("nobody"), QStringLiteral("1234")},
            {QStringLiteral("clerk"), QStringLiteral("clerk99")}, // a clerk's own login, level 3
        };
        for (const auto& [name, password] : refused)
            for (const char* operation : {"backup", "restore"}) {
                test::type(tool, "admin_name", name);
                test::type(tool, "admin_password", password);
                test::click(tool, operation);
                QCOMPARE(dialogs.texts(), QStringList{texts::kBackupNeedsAdministrator});
                QCOMPARE(test::lineEdit(tool, "admin_password")->text(), QString());
                dialogs.clear();
            }
        QCOMPARE(asked, 0);
        QVERIFY(QDir(target.path()).isEmpty());

        signInAsAdministrator(tool);
        test::click(tool, "backup");
        QCOMPARE(asked, 1);
        QCOMPARE(QDir(target.path()).entryList({QStringLiteral("backup-*")}, QDir::Dirs).size(), 1);
        // The password is asked again for the next copy.
        QCOMPARE(test::lineEdit(tool, "admin_password")->text(), QString());
        tool->close();
    }

    // Chosen in the tool, shown with its date and documents, confirmed: the data is the backup's
    // again, and what was there before is kept aside as a backup of its own.
    void restoreFromTheTool_data() { test::addEngineRows(); }
    void restoreFromTheTool()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        QTemporaryDir target;
        const BackupSummary made =
            MakeBackup(db.settings(), target.path(), QDateTime(QDate(2025, 3, 31), QTime(18, 0)));
        {
            Connection connection;
            Sql::run(connection,
                     QStringLiteral("insert into customer (cust_no, cust_name) values ('C0009', 'ใหม่')"));
        }
        ScriptedDialogs dialogs;
        QString startedIn;
        TDataTools::setBackupChooser([&](QWidget*, const QString& startFolder) {
            startedIn = startFolder;
            return made.path;
        });
        QPointer<TDataTools> tool = openTool(TDataTools::Operations::Backup);
        if (const QString shots = qEnvironmentVariable("VT_SCREENSHOT_DIR"); !shots.isEmpty())
            tool->grab().save(QDir(shots).filePath(QStringLiteral("backup-tool.png")));
        signInAsAdministrator(tool);
        dialogs.answerQuestion(false);
        test::click(tool, "restore");
        QCOMPARE(dialogs.texts(),
                 QStringList{
                     texts::kRestoreQuestion.arg(QStringLiteral("31/03/2568  18:00")).arg(0).arg(made.path)});
        QCOMPARE(startedIn, QDir(db.folder()).filePath(QStringLiteral("backup")));
        QCOMPARE(customersFoundByCode(QStringLiteral("C0009")), 1);

        dialogs.clear();
        signInAsAdministrator(tool);
        dialogs.answerQuestion(true);
        test::click(tool, "restore");
        QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Error).isEmpty(),
                 qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(dialogs.texts().size(), 2);
        const QStringList kept =
            QDir(db.folder() + QStringLiteral("backup")).entryList({QStringLiteral("backup-*")}, QDir::Dirs);
        QCOMPARE(kept.size(), 1);
        const QString keptPath =
            QDir::toNativeSeparators(db.folder() + QStringLiteral("backup/") + kept.first());
        QCOMPARE(dialogs.texts().last(), texts::kRestored.arg(keptPath));
        QCOMPARE(customersFoundByCode(QStringLiteral("C0009")), 0);
        QCOMPARE(ReadBackup(keptPath).engine, engine);
        QCOMPARE(companyField(tool), QStringLiteral("ชื่อสถานประกอบการ"));
        tool->close();
    }
};

QTEST_MAIN(TestDataTools)
#include "tst_data_tools.moc"
