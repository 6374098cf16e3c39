#include "app/main_window.h"
#include "data/backup.h"
#include "data/clock.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/working_folder.h"
#include "trading/ref_book_type.h"
#include "trading/ref_project.h"
#include "widgets/child_window.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;
namespace texts = vt::main_window_texts;

namespace {

void writeAppPath(const QString& text)
{
    QFile file(QDir::current().filePath(QStringLiteral("app_path.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(working.isValid());
        QDir::setCurrent(working.path());
        QFile::remove(QStringLiteral("app_path.txt"));
        processState() = ProcessState();
    }

    void startUp_data()
    {
        QTest::addColumn<QString>("appPath"); // "-" for no file at all
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("no app_path.txt") << "-"
                                         << "app_path.txt";
        QTest::newRow("wrong folder") << "/nonexistent/folder/"
                                      << "dat_rent.abs";
        QTest::newRow("good folder") << ""
                                     << "";
    }

    void startUp()
    {
        QFETCH(QString, appPath);
        QFETCH(QString, errorPart);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        if (appPath != QLatin1String("-"))
            writeAppPath(appPath.isEmpty() ? db.folder() : appPath);
        processState().Login.UserLevel = 3;

        TMainWindow window;
        QCOMPARE(window.windowTitle(),
                 QStringLiteral(" Vanta Tiltra 3.0   โปรแกรมบริหารเต็นท์ขายรถและให้เช่า    ZoredAvod."));
        QCOMPARE(processState().Login.UserLevel, 0);
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("m_ChooseDatabase"))->isEnabled());
        if (errorPart.isEmpty()) {
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
            QCOMPARE(connectionSettings().DataFolder, db.folder());
        } else {
            // Without a data folder the proof of the database fails as well, and says so.
            const QStringList errors = dialogs.texts(ScriptedDialogs::Kind::Error);
            QCOMPARE(errors.size(), errorPart == QLatin1String("app_path.txt") ? 2 : 1);
            QVERIFY2(errors.first().contains(errorPart), qPrintable(errors.first()));
            QVERIFY(errors.last().contains(QStringLiteral("dat_rent.abs")));
        }
        dialogs.answerQuestion(true);
        window.close();
    }

    void exitAsksFirst()
    {
        ScriptedDialogs dialogs;
        TMainWindow window;
        window.show();
        dialogs.clear();

        // "No" keeps the program and its windows as they were, from the menu and from the frame.
        auto* child = new QWidget;
        window.addChildWindow(child);
        dialogs.answerQuestion(false);
        window.findChild<QAction*>(QStringLiteral("m_exit"))->trigger();
        dialogs.answerQuestion(false);
        window.close();
        QVERIFY(window.isVisible());
        QCOMPARE(window.workspace()->subWindowList().size(), 1);
        QCOMPARE(dialogs.texts(), (QStringList{texts::kExitQuestion, texts::kExitQuestion}));

        dialogs.clear();
        dialogs.answerQuestion(true);
        window.findChild<QAction*>(QStringLiteral("m_exit"))->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(dialogs.texts(), (QStringList{texts::kExitQuestion, texts::kBackupReminder}));
        QCOMPARE(dialogs.messages().last().kind, ScriptedDialogs::Kind::Information);
    }

    // The first start of a day backs up into backup/ beside the database, a later start that day does
    // not; closing the last copy backs up again, and the reminder says when and where.
    void automaticBackupsAtStartAndClose()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        const test::WorkingFolder working(db.folder());
        const QString folder = db.folder() + QStringLiteral("backup");
        ScriptedDialogs dialogs;
        Clock::fix(QDateTime(QDate(2025, 3, 31), QTime(8, 0)));
        {
            TMainWindow first;
            Clock::fix(QDateTime(QDate(2025, 3, 31), QTime(9, 0)));
            TMainWindow second;
            QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("auto-2568-03-31_080000")});
            second.databaseUseLock().release();
            dialogs.answerQuestion(true);
            Clock::fix(QDateTime(QDate(2025, 3, 31), QTime(18, 0)));
            first.close();
        }
        Clock::release();
        // A day keeps its newest.
        QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("auto-2568-03-31_180000")});
        QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Error).isEmpty(),
                 qPrintable(dialogs.texts().join(u'|')));
        const QString reminder = dialogs.texts().constLast();
        QVERIFY2(reminder.startsWith(texts::kBackupReminder) &&
                     reminder.endsWith(backup_texts::kLastGood.arg(
                         QStringLiteral("31/03/2568  18:00"),
                         QDir::toNativeSeparators(folder + QStringLiteral("/auto-2568-03-31_180000")))),
                 qPrintable(reminder));
    }

    void onlyOneTradeWindow()
    {
        ScriptedDialogs dialogs;
        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        dialogs.clear();
        window.findChild<QAction*>(QStringLiteral("m_instock"))->trigger();
        QCOMPARE(processState().TradeWindowMode, kTradeModeBuy);

        processState().TradeWindowOpen = true;
        window.findChild<QAction*>(QStringLiteral("mout_stock"))->trigger();
        QCOMPARE(dialogs.texts(), QStringList{texts::kCloseFirst});
        QCOMPARE(processState().TradeWindowMode, kTradeModeBuy);

        window.findChild<QAction*>(QStringLiteral("N66"))->trigger();
        QCOMPARE(processState().TradeReportKind, QStringLiteral("1"));
        window.findChild<QAction*>(QStringLiteral("N64"))->trigger();
        QCOMPARE(processState().TradeReportKind, QStringLiteral("0"));
        dialogs.answerQuestion(true);
    }

    void helpPagesOpenRelativeToTheWorkingFolder_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("page");
        QTest::newRow("product") << "AB2"
                                 << "Product/product.html";
        QTest::newRow("thai") << "CannotReadTHAI1"
                              << "Thai_Radavod/index.html";
        QTest::newRow("manual") << "N6"
                                << "HB_tiltra30.html";
        QTest::newRow("faq") << "N881"
                             << "FAQ_tiltra30.html";
    }

    void helpPagesOpenRelativeToTheWorkingFolder()
    {
        QFETCH(QString, component);
        QFETCH(QString, page);
        ScriptedDialogs dialogs;
        QString opened;
        TMainWindow::setPageOpener([&](const QString& path) { opened = path; });
        TMainWindow window;
        window.findChild<QAction*>(component)->trigger();
        QCOMPARE(opened, QDir::toNativeSeparators(QDir::current().absoluteFilePath(page)));
        dialogs.answerQuestion(true);
    }

    void everyMenuEntryIsThere()
    {
        ScriptedDialogs dialogs;
        TMainWindow window;
        const QStringList components =
            QStringLiteral("AB2 m_login m_logout m_ChooseDatabase N21 m_backup m_exit "
                           "m_instock mout_stock m_R_Bill m_P_Bill m_cash_drawer "
                           "m_inpart m_service m_instock_r m_rent N5 N49 N28 N51 "
                           "N52 N53 N39 N43 N61 N71 N50 N20 N62 N63 N47 N48 "
                           "N45 N57 N64 N65 N66 N67 mTbTaxAll mTsTaxAll N14 N60 N4 N7 N55 N15 N12 N16 "
                           "VDO1 N29 N36 N44 CannotReadTHAI1 N6 N881 N13 m_hire m_hp_balances m_hp_received m_hp_overdue "
                           "mbuy mservice mrent m_ref m_repbuy m_rep m_r_service")
                .split(u' ');
        for (const QString& component : components)
            QVERIFY2(window.findChild<QAction*>(component), qPrintable(component));
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("m_login"))->text(),
                 QStringLiteral("เข้าสู่ระบบ  ( Login )"));
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("N16"))->text(),
                 QStringLiteral("สินค้าส่งคืนแล้ว.. แต่เกินกำหนดเสียค่าปรับ"));

        // A picture of the window for people to look at.
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT")) {
            window.resize(1100, 700);
            window.show();
            window.findChild<QMenu*>(QStringLiteral("m_ref"))->menuAction()->setEnabled(true);
            QVERIFY(window.grab().save(qEnvironmentVariable("VT_SCREENSHOT")));
        }
        dialogs.answerQuestion(true);
    }

    // Each window has its own connection; one that meets a missing table reports it and stays usable.
    void childWindowsLoadOnceAndReportEngineFailures()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        struct Probe : ChildWindow
        {
            int loads = 0;
            void firstActivation() override
            {
                ++loads;
                Sql(connection()).add(QStringLiteral("select * from no_such_table")).open();
            }
        };
        writeAppPath(db.folder());
        TMainWindow window;
        window.show();
        auto* first = new Probe;
        auto* second = new Probe;
        window.addChildWindow(first);
        window.addChildWindow(second);
        first->hide();
        first->show();
        QCOMPARE(first->loads, 1);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 2);
        QVERIFY(first->runCommand(
            [&] { Sql(first->connection()).add(QStringLiteral("select * from velmosys")).open(); }));
        QVERIFY(first->connection().isOpen());
        QVERIFY(&first->connection() != &second->connection());
        QPointer<Probe> closed(first);
        first->close();
        QTRY_VERIFY(closed.isNull());
        dialogs.answerQuestion(true);
    }

    void vehicleMenus()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        writeAppPath(db.folder());
        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        window.findChild<QAction*>(QStringLiteral("N49"))->trigger();
        window.findChild<QAction*>(QStringLiteral("N5"))->trigger();
        const QList<QMdiSubWindow*> opened = window.workspace()->subWindowList();
        QCOMPARE(opened.size(), 2);
        QVERIFY(qobject_cast<TRef_Project*>(opened.at(0)->widget()));
        QVERIFY(qobject_cast<TRef_Book_Type*>(opened.at(1)->widget()));
        dialogs.answerQuestion(true);
        window.close();
    }

private:
    QTemporaryDir working;
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
