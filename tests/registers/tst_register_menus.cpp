#include "app/main_window.h"
#include "registers/name_list_window.h"
#include "registers/party_registers.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/working_folder.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;

class TestRegisterMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachClickOpensAWindow_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        QTest::newRow("customers") << "N43"
                                   << "vt::TRef_Customer"
                                   << " ทะบียนลูกค้า";
        QTest::newRow("suppliers") << "N61"
                                   << "vt::TRef_Supply"
                                   << " ทะเบียนผู้ขาย";
        QTest::newRow("sales staff") << "N71"
                                     << "vt::TRef_Sale"
                                     << " ทะเบียนพนักงาน";
        QTest::newRow("drivers") << "N28"
                                 << "vt::TRef_Driver"
                                 << " ทะบียนพนักงานขับพาหนะ";
        QTest::newRow("caretakers") << "N51"
                                    << "vt::TRef_Car_Man"
                                    << " ทะบียนผู้ดูแลพาหนะ";
        QTest::newRow("nationalities") << "N52"
                                       << "vt::TRef_Nation"
                                       << " ตารางสัญชาติ";
        QTest::newRow("countries") << "N53"
                                   << "vt::TRef_Country"
                                   << " ตารางประเทศ";
    }

    void eachClickOpensAWindow()
    {
        QFETCH(QString, component);
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        NewDatabaseOptions demo;
        demo.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, demo);
        const test::WorkingFolder working(db.folder());
        ScriptedDialogs dialogs;

        TMainWindow window;
        window.ApplyMenuState(MenuState::Level1);
        auto* action = window.findChild<QAction*>(component);
        QVERIFY(action);
        action->trigger();
        action->trigger();
        const QList<QMdiSubWindow*> opened = window.workspace()->subWindowList();
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0]->widget() != opened[1]->widget());
        for (QMdiSubWindow* sub : opened) {
            QCOMPARE(QString::fromLatin1(sub->widget()->metaObject()->className()), windowClass);
            QCOMPARE(sub->widget()->windowTitle(), caption);
        }
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));

        // The window's own close button closes its frame as well.
        QTest::mouseClick(opened[0]->widget()->findChild<QWidget*>(QStringLiteral("closeButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(window.workspace()->subWindowList().size(), 1);
        dialogs.answerQuestion(true);
        window.close();
    }
};

QTEST_MAIN(TestRegisterMenus)
#include "tst_register_menus.moc"
