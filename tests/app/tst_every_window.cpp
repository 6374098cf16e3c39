#include "app/cash_drawer_window.h"
#include "app/database_chooser.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/message_dialogs.h"
#include "app/report_list.h"
#include "app/setup_guide.h"
#include "app/system_setting_window.h"
#include "app/thai_qt_texts.h"
#include "billing/creditor_billing_window.h"
#include "billing/debtor_billing_window.h"
#include "data/process_state.h"
#include "data/tovifunc.h"
#include "registers/name_list_window.h"
#include "registers/party_registers.h"
#include "hire/hp_window.h"
#include "rental/rent_window.h"
#include "report/preview_window.h"
#include "service/parts_purchase_window.h"
#include "service/repair_job_window.h"
#include "service/service_registers.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/working_folder.h"
#include "tools/data_tools_window.h"
#include "trading/ref_book_type.h"
#include "trading/ref_project.h"
#include "trading/sale_note_window.h"
#include "trading/tmobile.h"
#include "widgets/date_field.h"
#include "widgets/report_window.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;

namespace {

using Factory = std::function<QWidget*(TMainWindow&)>;

struct Listed
{
    const char* name;
    Factory make;
    const char* closeButton; // the window's own way out
};

// Every window the menus open. A new window is covered by being listed here.
const QList<Listed>& everyWindow()
{
    static const QList<Listed> windows = {
        {"TLogin", [](TMainWindow& main) { return new TLogin(&main); }, "btEnterWork"},
        {"TChangePassword", [](TMainWindow&) { return new TChangePassword; }, "btClose"},
        {"TChooseDatabase", [](TMainWindow&) { return new TChooseDatabase; }, nullptr},
        {"TCashDrawer", [](TMainWindow&) { return new TCashDrawer; }, nullptr},
        {"TDataTools", [](TMainWindow&) { return new TDataTools; }, "close"},
        {"TSystemSetting", [](TMainWindow&) { return new TSystemSetting; }, "close"},
        {"TSetupGuide", [](TMainWindow&) { return new TSetupGuide; }, "close"},
        {"TRef_Book_Type", [](TMainWindow&) { return new TRef_Book_Type; }, "closeButton"},
        {"TRef_Project", [](TMainWindow&) { return new TRef_Project; }, "closeButton"},
        {"TRef_Customer", [](TMainWindow&) { return new TRef_Customer; }, "closeButton"},
        {"TRef_Supply", [](TMainWindow&) { return new TRef_Supply; }, "closeButton"},
        {"TRef_Sale", [](TMainWindow&) { return new TRef_Sale; }, "closeButton"},
        {"TRef_Driver", [](TMainWindow&) { return new TRef_Driver; }, "closeButton"},
        {"TRef_Car_Man", [](TMainWindow&) { return new TRef_Car_Man; }, "closeButton"},
        {"TRef_Nation", [](TMainWindow&) { return new TRef_Nation; }, "closeButton"},
        {"TRef_Country", [](TMainWindow&) { return new TRef_Country; }, "closeButton"},
        {"Tmobile sell", [](TMainWindow&) { return new Tmobile(kTradeModeSell); }, "close"},
        {"TSaleNote", [](TMainWindow&) { return new TSaleNote; }, "close"},
        {"Tmobile buy", [](TMainWindow&) { return new Tmobile(kTradeModeBuy); }, "close"},
        {"TRent_Car", [](TMainWindow&) { return new TRent_Car; }, "close"},
        {"THirePurchase", [](TMainWindow&) { return new THirePurchase; }, "close"},
        {"ReportWindow",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("Trep_cust"))); },
         "closeButton"},
        {"Trbuy_sale",
         [](TMainWindow&) {
             return new ReportWindow(*FindReport(QStringLiteral("Trbuy_sale")), nullptr,
                                     {{QStringLiteral("kind"), QStringLiteral("1")}});
         },
         "closeButton"},
        {"ReportWindow search",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("Tfind_product_code"))); },
         "closeButton"},
        {"ReportWindow survey date",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("TrLicense"))); },
         "closeButton"},
        {"ReportWindow chart",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("TRproduct2"))); },
         "closeButton"},
        {"TProfit", [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("TProfit"))); },
         "closeButton"},
        {"TProfit_Car",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("TProfit_Car"))); },
         "closeButton"},
        {"TReportPreview", [](TMainWindow&) { return new TReportPreview(LaidOutDocument{}); },
         "closePreview"},
        // repairs
        {"TRef_Part_Sql", [](TMainWindow&) { return new TRef_Part_Sql; }, "closeButton"},
        {"TRef_Maker_Sql", [](TMainWindow&) { return new TRef_Maker_Sql; }, "closeButton"},
        {"TService_Car", [](TMainWindow&) { return new TService_Car; }, "closeButton"},
        {"Tmobile_service", [](TMainWindow&) { return new Tmobile_service; }, "close"},
        {"Trep_service",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("Trep_service"))); },
         "closeButton"},
        {"Tfind_part_code",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("Tfind_part_code"))); },
         "closeButton"},
        {"Tfind_project_service",
         [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("Tfind_project_service"))); },
         "closeButton"},
        {"TP_Bill2", [](TMainWindow&) { return new TP_Bill2; }, "btClose"},
        {"TR_Bill", [](TMainWindow&) { return new TR_Bill; }, "btClose"},
    };
    return windows;
}

QMdiSubWindow* frameOf(QWidget* window)
{
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

} // namespace

class TestEveryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { processState() = ProcessState(); }

    void windowKit_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("index");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}})
            for (int i = 0; i < everyWindow().size(); ++i)
                QTest::addRow("%s/%s", tag, everyWindow().at(i).name) << engine << i;
    }

    // On a 1366×768 screen, with another window maximised: the new window opens in a frame of its
    // own, wholly inside the workspace and not squeezed below what it needs (or it scrolls); its
    // dates are masked; and Enter on its own close button closes it together with its frame, even
    // when it says something on its way out.
    void windowKit()
    {
        QFETCH(Engine, engine);
        QFETCH(int, index);
        const Listed& listed = everyWindow().at(index);
        VT_TEST_DATABASE(db, engine);
        const test::WorkingFolder working(db.folder());
        ScriptedDialogs dialogs;
        processState().Login.UserLevel = 1;
        TMainWindow main;
        main.resize(1366, 768);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        auto* maximised = new TRef_Nation;
        main.addChildWindow(maximised);
        frameOf(maximised)->showMaximized();

        QWidget* window = listed.make(main);
        main.addChildWindow(window);
        QPointer<QMdiSubWindow> frame = frameOf(window);
        QVERIFY(frame);
        QTest::qWait(20);
        const QRect workspace = main.workspace()->viewport()->rect();
        QVERIFY(!frame->isMaximized());
        QVERIFY2(workspace.contains(frame->geometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3×%4 outside the workspace %5×%6")
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(workspace.width())
                                .arg(workspace.height())));
        const QSize needed = window->minimumSizeHint();
        QVERIFY2(needed.width() <= window->width() && needed.height() <= window->height(),
                 qPrintable(QStringLiteral("needs %1×%2, has %3×%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(window->width())
                                .arg(window->height())));

        for (DateField* date : window->findChildren<DateField*>()) {
            QVERIFY(!date->caption().isEmpty());
            QVERIFY(date->inputMask().startsWith(QStringLiteral("99/99/9999")));
        }

        if (!listed.closeButton)
            return;
        auto* close = window->findChild<QAbstractButton*>(QString::fromLatin1(listed.closeButton));
        QVERIFY(close);
        if (!close->isVisible())
            return; // shown only in some states (the login's "เข้าที่ทำงาน")
        QVERIFY(close->isEnabled());
        // A box shown while closing holds the command up in its own event loop, as a real one does.
        dialogs.runEventsWhileShown(true);
        if (close->focusPolicy() & Qt::TabFocus) {
            close->setFocus();
            QTest::keyClick(close, Qt::Key_Return);
        } else {
            QTest::mouseClick(close, Qt::LeftButton);
        }
        QTRY_VERIFY(!frame);
        QCOMPARE(main.workspace()->subWindowList().size(), 1);
    }

    // Qt's file dialog speaks Thai with the program's own texts installed: labels, buttons and the
    // heads of its file list.
    void fileDialogSpeaksThai()
    {
        ThaiQtTexts thai;
        QCoreApplication::installTranslator(&thai);
        std::unique_ptr<QFileDialog> save(MakeSaveDialog(
            nullptr, QStringLiteral("ส่งออก"), QStringLiteral("รายงาน.csv"), QStringLiteral("CSV (*.csv)")));
        save->setViewMode(QFileDialog::Detail);
        save->show();
        QVERIFY(QTest::qWaitForWindowExposed(save.get()));
        QStringList shown;
        for (const QLabel* label : save->findChildren<QLabel*>())
            shown.append(label->text());
        for (const QAbstractButton* button : save->findChildren<QAbstractButton*>())
            shown.append(button->text() + button->toolTip());
        const auto* list = save->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(list);
        for (int column = 0; column < list->model()->columnCount(); ++column)
            shown.append(list->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ชื่อ"));
        const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        for (const QString& text : std::as_const(shown))
            QVERIFY2(!english.match(text).hasMatch(), qPrintable(text));
        QCoreApplication::removeTranslator(&thai);
    }

    // Pictures of the largest windows on a 1366×768 screen, for looking at; only when asked for.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("VT_SCREENSHOT_DIR not set");
        VT_TEST_DATABASE(db, Engine::SQLite);
        const test::WorkingFolder working(db.folder());
        ScriptedDialogs dialogs;
        ThaiQtTexts thai;
        QCoreApplication::installTranslator(&thai);
        const std::pair<const char*, Factory> shots[] = {
            {"settings-window.png", [](TMainWindow&) { return new TSystemSetting; }},
            {"buy-sell-window.png", [](TMainWindow&) { return new Tmobile(kTradeModeSell); }},
            {"sale-note-window.png", [](TMainWindow&) { return new TSaleNote; }},
            {"vehicle-registry.png", [](TMainWindow&) { return new TRef_Project; }},
            {"customer-register.png", [](TMainWindow&) { return new TRef_Customer; }},
            {"debtor-billing.png", [](TMainWindow&) { return new TP_Bill2; }},
            {"creditor-billing.png", [](TMainWindow&) { return new TR_Bill; }},
            {"rent-out-window.png", [](TMainWindow&) { return new TRent_Car; }},
            {"repair-job-window.png", [](TMainWindow&) { return new TService_Car; }},
            {"popularity-chart.png",
             [](TMainWindow&) { return new ReportWindow(*FindReport(QStringLiteral("TRproduct2"))); }},
        };
        for (const auto& [file, make] : shots) {
            TMainWindow main;
            main.resize(1366, 768);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.addChildWindow(make(main));
            QTest::qWait(100);
            QVERIFY(main.grab().save(QDir(folder).filePath(QString::fromLatin1(file))));
            processState().TradeWindowOpen = false;
        }
        TMainWindow main;
        main.resize(1366, 768);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        std::unique_ptr<QFileDialog> save(
            MakeSaveDialog(&main, QStringLiteral("ส่งออก"), QStringLiteral("รายงาน.xlsx"),
                           QStringLiteral("CSV (*.csv);;Excel (*.xlsx);;PDF (*.pdf)")));
        save->show();
        QTest::qWait(100);
        QCOMPARE(save->selectedNameFilter(), QStringLiteral("Excel (*.xlsx)"));
        QVERIFY(save->grab().save(QDir(folder).filePath(QStringLiteral("save-dialog.png"))));
    }

    // A box opens over the child window whose command asked, inside this program's own window: the
    // clerk sees which window it is about, and it never lands over another copy of the program.
    void boxesOpenOverTheirOwnWindow()
    {
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(1366, 768);
        auto* field = new QLineEdit;
        QMdiSubWindow* child = area->addSubWindow(field);
        child->setGeometry(700, 400, 400, 250);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        field->setFocus();

        struct Seen
        {
            QWidget* parent = nullptr;
            QPoint centre;
        };
        QList<Seen> seen;
        const auto answerNextBox = [&] {
            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(box);
                seen.append({box->parentWidget(), box->mapToGlobal(box->rect().center())});
                qobject_cast<QDialog*>(box)->done(0);
            });
        };
        MessageDialogs boxes;
        answerNextBox();
        QVERIFY(!boxes.question(QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่ ?")));
        answerNextBox();
        QCOMPARE(boxes.input(QStringLiteral("เลขที่"), QStringLiteral("เลขที่เริ่มต้น"), QStringLiteral("000001")),
                 std::nullopt);

        const QPoint childCentre = child->mapToGlobal(child->rect().center());
        QCOMPARE(seen.size(), 2);
        for (const Seen& box : seen) {
            QCOMPARE(box.parent, &main);
            QVERIFY2((box.centre - childCentre).manhattanLength() <= 8,
                     qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                    .arg(box.centre.x())
                                    .arg(box.centre.y())
                                    .arg(childCentre.x())
                                    .arg(childCentre.y())));
        }
    }
};

QTEST_MAIN(TestEveryWindow)
#include "tst_every_window.moc"
