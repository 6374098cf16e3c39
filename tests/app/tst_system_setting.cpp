#include "app/main_window.h"
#include "app/system_setting_window.h"
#include "billing/promptpay.h"
#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "report/printing.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/working_folder.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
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
namespace texts = vt::system_setting_texts;

namespace {

TSystemSetting* openWindow()
{
    auto* window = new TSystemSetting; // frees itself when closed
    window->show();
    return window;
}

QLineEdit* field(QWidget* window, const char* name)
{
    return test::lineEdit(window, QString::fromUtf8(name));
}

// Clicked on its indicator, where a user clicks.
void choose(QRadioButton* button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QRadioButton* option(QWidget* window, const char* group, const QString& caption)
{
    for (QRadioButton* button :
         window->findChild<QGroupBox*>(QString::fromUtf8(group))->findChildren<QRadioButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

QString chosen(QWidget* window, const char* group)
{
    for (QRadioButton* button :
         window->findChild<QGroupBox*>(QString::fromUtf8(group))->findChildren<QRadioButton*>())
        if (button->isChecked())
            return button->text();
    return {};
}

QString value(const QString& table, const QString& column)
{
    Connection connection;
    return Sql(connection).add(QStringLiteral("select %1 from %2").arg(column, table)).open().text(0, column);
}

void run(const QString& statement)
{
    Connection connection;
    Sql(connection).add(statement).exec();
}

} // namespace

class TestSystemSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesEveryRowAndReopenShowsIt_data() { test::addEngineRows(); }
    void saveWritesEveryRowAndReopenShowsIt()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        QCOMPARE(window->windowTitle(), texts::kCaption);
        QCOMPARE(field(window, "of_name")->text(), QStringLiteral("ชื่อสถานประกอบการ"));
        QCOMPARE(field(window, "prn_top")->text(), QStringLiteral("10"));
        QCOMPARE(chosen(window, "type_vat"), QStringLiteral("Ext VAT"));
        QCOMPARE(field(window, "rent_prefix1")->toolTip(), QStringLiteral("ตัวเลข หรือ ตัวหนังสือจำนวน 4 หลัก"));
        // Normal mode: the company and the first prefixes are read-only, the fine heading is not.
        QVERIFY(field(window, "of_name")->isReadOnly());
        QVERIFY(field(window, "rent_prefix1")->isReadOnly());
        QVERIFY(!field(window, "head3")->isReadOnly());
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("save"))->isEnabled());

        click(window, "edit");
        QCOMPARE(window->mode(), EditMode::Edit);
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("edit"))->isEnabled());
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("refresh"))->isEnabled());
        type(window, "of_name", QStringLiteral("บริษัท วันทา คาร์ จำกัด"));
        type(window, "rent_prefix1", QStringLiteral("RNT25")); // the fifth character cannot be typed
        QCOMPARE(field(window, "rent_prefix1")->text(), QStringLiteral("RNT2"));
        type(window, "sevr_prefix9", QStringLiteral("ซ่อม"));
        type(window, "prn_top", QStringLiteral("2.5"));
        choose(option(window, "type_vat", QStringLiteral("Inc VAT")));
        choose(option(window, "logo", QStringLiteral("มีโลโก้")));
        choose(option(window, "view1_trade", QStringLiteral("พิมพ์เลย")));
        type(window, "of_taxid", QStringLiteral("0105559012342"));
        click(window, "branchChosen");
        type(window, "branchNumber", QStringLiteral("00001"));
        click(window, "save");
        // The prefixes and the VAT method are taken in when windows open: a restart is asked for.
        const QStringList savedWithRestart{texts::kSaved + u'\n' + texts::kRestart};
        QCOMPARE(dialogs.texts(), savedWithRestart);
        QCOMPARE(window->mode(), EditMode::Normal);

        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("of_name")),
                 QStringLiteral("บริษัท วันทา คาร์ จำกัด"));
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("type_vat")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("line4")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("rent_sys"), QStringLiteral("line2")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("view1")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("rent_sys"), QStringLiteral("view2")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("rent_sys"), QStringLiteral("prefix1")), QStringLiteral("RNT2"));
        QCOMPARE(value(QStringLiteral("sevrsys"), QStringLiteral("prefix9")), QStringLiteral("ซ่อม"));
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("prn_top")).toDouble(), 2.5);
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("of_email")), QString());
        QCOMPARE(value(QStringLiteral("rent_sys"), QStringLiteral("head1")), QStringLiteral("สัญญาเช่ารถยนต์"));
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("of_taxid")),
                 QStringLiteral("0105559012342"));
        QCOMPARE(value(QStringLiteral("company_tax"), QStringLiteral("branch")), QStringLiteral("00001"));
        QVERIFY(!test::enabled(window, QStringLiteral("branchChosen")));

        click(window, "close");
        QTRY_VERIFY(!window);
        QCOMPARE(dialogs.texts(), savedWithRestart);

        window = openWindow();
        QCOMPARE(chosen(window, "type_vat"), QStringLiteral("Inc VAT"));
        QCOMPARE(chosen(window, "logo"), QStringLiteral("มีโลโก้"));
        QCOMPARE(field(window, "prn_top")->text(), QStringLiteral("2.5"));
        QCOMPARE(field(window, "of_name")->text(), QStringLiteral("บริษัท วันทา คาร์ จำกัด"));
        QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("branchChosen"))->isChecked());
        QCOMPARE(field(window, "branchNumber")->text(), QStringLiteral("00001"));
        window->close();
    }

    void refusedInputWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("fieldName");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("margin not a number")
            << QByteArray("prn_top") << "2,5x"
            << texts::kMarginNotNumber.arg(QStringLiteral("กั้นบน"), QStringLiteral("2,5x"));
        QTest::newRow("empty margin") << QByteArray("prn_left") << ""
                                      << texts::kMarginNotNumber.arg(QStringLiteral("กั้นซ้าย"), QString());
        QTest::newRow("short rental prefix")
            << QByteArray("rent_prefix1") << "RT" << texts::kPrefixTooShort.arg(QStringLiteral("ใบเช่า"));
        QTest::newRow("empty repair prefix")
            << QByteArray("sevr_prefix9") << "" << texts::kPrefixTooShort.arg(QStringLiteral("ซ่อม"));
        QTest::newRow("wrong tax number check digit")
            << QByteArray("of_taxid") << QStringLiteral("0105559012345") << tax_identity_texts::kBadTaxId;
        QTest::newRow("branch of four digits")
            << QByteArray("branchNumber") << QStringLiteral("0001") << tax_identity_texts::kBadBranch;
    }
    void refusedInputWritesNothing()
    {
        QFETCH(QByteArray, fieldName);
        QFETCH(QString, input);
        QFETCH(QString, message);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        click(window, "edit");
        type(window, "of_name", QStringLiteral("ไม่ควรถูกบันทึก"));
        choose(option(window, "type_vat", QStringLiteral("Inc VAT")));
        if (fieldName == QByteArrayLiteral("branchNumber"))
            click(window, "branchChosen");
        type(window, fieldName.constData(), input);
        click(window, "save");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning), QStringList{message});
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("of_name")),
                 QStringLiteral("ชื่อสถานประกอบการ"));
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("type_vat")), QStringLiteral("0"));
        // Still editing, so only the one field needs correcting.
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(chosen(window, "type_vat"), QStringLiteral("Inc VAT"));

        // Cancel puts the options back from the tables; typed texts stay on screen, unwritten.
        click(window, "cancel");
        QCOMPARE(window->mode(), EditMode::Normal);
        QCOMPARE(chosen(window, "type_vat"), QStringLiteral("Ext VAT"));
        QCOMPARE(field(window, "of_name")->text(), QStringLiteral("ไม่ควรถูกบันทึก"));
        QVERIFY(field(window, "of_name")->isReadOnly());
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("of_name")),
                 QStringLiteral("ชื่อสถานประกอบการ"));
        window->close();
    }

    // "พิมพ์ทดสอบ" prints the chosen form's grid with the margins as typed; a margin that is no
    // number is refused as a save refuses it, and nothing is printed. The rental forms' own margins
    // may stay empty (the trading ones then serve) and are written as typed.
    void calibrationPrintAndRentalMargins()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        test::CapturedOutput output;
        QPointer<TSystemSetting> window = openWindow();
        QCOMPARE(field(window, "rent_prn_top")->text(), QString());
        auto* form = window->findChild<QComboBox*>(u"calibrationForm"_s);
        QVERIFY(form);
        form->setCurrentIndex(form->findData(u"TPrnRent3"_s));
        type(window, "prn_top", u"abc"_s);
        click(window, "calibrationPrint");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning),
                 QStringList{texts::kMarginNotNumber.arg(u"กั้นบน"_s, u"abc"_s)});
        QVERIFY(output.delivered.isEmpty());

        dialogs.clear();
        type(window, "prn_top", u"14"_s);
        type(window, "prn_left", u"6.5"_s);
        click(window, "calibrationPrint");
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(output.delivered.size(), 1);
        const auto [page, mode] = output.delivered.first();
        QCOMPARE(mode, OutputMode::Print);
        QCOMPARE(page.paper, PaperKind::RentalForm);
        QVERIFY2(page.title.startsWith(u"พิมพ์ทดสอบ "_s), qPrintable(page.title));
        // The rental form follows the trading margins typed: its first box starts 6.5 mm in, and
        // two more millimetres of top margin move it two millimetres down.
        const auto corner = [](const LaidOutDocument& document) {
            QPointF least(1000, 1000);
            for (const PageItem& item : document.pages.first().items)
                if (item.kind == PageItem::Kind::Box)
                    least = QPointF(std::min(least.x(), item.rect.left()), std::min(least.y(), item.rect.top()));
            return least;
        };
        QCOMPARE(corner(page).x(), 6.5);
        type(window, "prn_top", u"16"_s);
        click(window, "calibrationPrint");
        QCOMPARE(output.delivered.size(), 2);
        QCOMPARE(corner(output.delivered.last().first) - corner(page), QPointF(0, 2));

        click(window, "edit");
        type(window, "prn_top", u"10"_s);
        type(window, "prn_left", u"10"_s);
        type(window, "rent_prn_top", u"3.5"_s);
        click(window, "save");
        QCOMPARE(value(u"rent_sys"_s, u"prn_top"_s).toDouble(), 3.5);
        QCOMPARE(value(u"rent_sys"_s, u"prn_left"_s), QString());
        window->close();
    }

    // Each kind of paper lists the workstation's printers; a choice is kept for this workstation.
    void printerChoicesAreKeptPerWorkstation()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        SetChosenPrinter(PaperKind::Bill, u"office-laser"_s);
        QPointer<TSystemSetting> window = openWindow();
        for (PaperKind kind : kPaperKinds)
            QVERIFY(window->findChild<QComboBox*>(texts::PrinterFieldName(kind)));
        auto* bills = window->findChild<QComboBox*>(texts::PrinterFieldName(PaperKind::Bill));
        // Not installed here, still shown as chosen.
        QCOMPARE(bills->currentText(), u"office-laser"_s);
        QCOMPARE(bills->itemText(0), texts::kDefaultPrinter);
        bills->setCurrentIndex(0);
        Q_EMIT bills->activated(0);
        QCOMPARE(ChosenPrinter(PaperKind::Bill), QString());
        window->close();
    }

    // The rows are written together or not at all.
    void rowWithAnotherKeyWritesNothing_data() { test::addEngineRows(); }
    void rowWithAnotherKeyWritesNothing()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        run(QStringLiteral("update sevrsys set of_no = '02'"));
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        click(window, "edit");
        type(window, "of_name", QStringLiteral("ไม่ควรถูกบันทึก"));
        type(window, "rent_prefix4", QStringLiteral("SELL"));
        click(window, "save");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{texts::kCannotSave});
        QCOMPARE(value(QStringLiteral("velmosys"), QStringLiteral("of_name")),
                 QStringLiteral("ชื่อสถานประกอบการ"));
        QCOMPARE(value(QStringLiteral("rent_sys"), QStringLiteral("prefix4")), QStringLiteral("SLRX"));
        QCOMPARE(window->mode(), EditMode::Normal);
        window->close();
    }

    void emptyOptionShowsTheFirst_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "''";
        QTest::newRow("null") << "null";
    }
    void emptyOptionShowsTheFirst()
    {
        QFETCH(QString, stored);
        VT_TEST_DATABASE(db, Engine::SQLite);
        run(QStringLiteral("update rent_sys set skin_rent = %1, com_port = '1'").arg(stored));
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        QCOMPARE(chosen(window, "skin_rent"), QStringLiteral("1"));
        QCOMPARE(chosen(window, "com_port"), QStringLiteral("COM2"));
        // Refresh rereads the rental row.
        run(QStringLiteral("update rent_sys set skin_rent = '2'"));
        click(window, "refresh");
        QCOMPARE(chosen(window, "skin_rent"), QStringLiteral("3"));
        window->close();
    }

    // Opened from its menu entry: a missing logo stops the loading, the next activation tries again.
    void missingLogoFromTheMenu()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        const test::WorkingFolder working(db.folder());
        const QString logo = db.folder() + QStringLiteral("logo.bmp");
        QVERIFY(QFile::rename(logo, logo + QStringLiteral(".away")));
        ScriptedDialogs dialogs;
        TMainWindow main;
        main.resize(1800, 1100);
        main.show();

        main.findChild<QAction*>(QStringLiteral("N20"))->trigger();
        QMdiSubWindow* sub = main.workspace()->activeSubWindow();
        auto* window = qobject_cast<TSystemSetting*>(sub->widget());
        QVERIFY(window);
        QTRY_COMPARE(sub->pos(), QPoint(25, 5));
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{texts::kLogoMissing.arg(logo)});
        QVERIFY(field(window, "of_name")->text().isEmpty());
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("edit"))->isEnabled());

        QVERIFY(QFile::rename(logo + QStringLiteral(".away"), logo));
        main.findChild<QAction*>(QStringLiteral("N21"))->trigger();
        main.workspace()->setActiveSubWindow(sub);
        QCOMPARE(field(window, "of_name")->text(), QStringLiteral("ชื่อสถานประกอบการ"));
        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("edit"))->isEnabled());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 1);

        // Pictures of both windows for people to look at.
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT")) {
            const QString path = qEnvironmentVariable("VT_SCREENSHOT");
            QVERIFY(window->grab().save(path));
            QVERIFY(main.grab().save(
                QString(path).replace(QStringLiteral(".png"), QStringLiteral("-workspace.png"))));
        }

        QDir::setCurrent(QDir::tempPath());
        dialogs.answerQuestion(true);
        main.close();
    }

    // A change that windows take in as they go is saved without asking for a restart; closing asks
    // nothing either.
    void restartOnlyWhenNeeded()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        click(window, "edit");
        type(window, "of_tel", QStringLiteral("02-123-4567"));
        choose(option(window, "logo", QStringLiteral("มีโลโก้")));
        click(window, "save");
        QCOMPARE(dialogs.texts(), QStringList{texts::kSaved});
        click(window, "close");
        QTRY_VERIFY(!window);
        QCOMPARE(dialogs.texts(), QStringList{texts::kSaved});
    }

    // Another workstation saved the settings after this one began editing: the save is refused
    // with nothing written, the clerk may look at what is stored now, and saving again then writes
    // what was typed. Each kind of change counts: a settings row, a column of another row, the branch.
    void saveOverAnotherWorkstationsChangeIsRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("otherChange");
        QTest::addColumn<QString>("shown");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("%s, company name", tag)
                << engine << u"update velmosys set of_name = 'บริษัท อื่น จำกัด'"_s
                << u"ชื่อสถานประกอบการ : บริษัท อื่น จำกัด"_s;
            QTest::addRow("%s, repair prefix", tag)
                << engine << u"update sevrsys set prefix9 = 'REPR'"_s << u"ซ่อม : REPR"_s;
            QTest::addRow("%s, an option only", tag)
                << engine << u"update rent_sys set skin_rent = '2'"_s << u"โทร. : "_s;
            QTest::addRow("%s, branch", tag) << engine << u"update company_tax set branch = '00007'"_s
                                             << tax_identity_texts::kBranchCaption + u" : 00007"_s;
        }
    }
    void saveOverAnotherWorkstationsChangeIsRefused()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, otherChange);
        QFETCH(QString, shown);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        click(window, "edit");
        type(window, "of_tel", QStringLiteral("02-123-4567"));
        run(otherChange);
        const QString before = value(u"velmosys"_s, u"of_tel"_s);

        dialogs.answerQuestion(false);
        click(window, "save");
        QCOMPARE(dialogs.texts(), QStringList{lock_texts::kEditedByOther});
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(value(u"velmosys"_s, u"of_tel"_s), before);
        QCOMPARE(field(window, "of_tel")->text(), QStringLiteral("02-123-4567"));

        // Looking at the settings as they are now makes them the ones this save goes over.
        dialogs.clear();
        dialogs.answerQuestion(true);
        click(window, "save");
        QCOMPARE(dialogs.texts().size(), 2);
        QCOMPARE(dialogs.texts().at(0), lock_texts::kEditedByOther);
        // What differs from what was typed, the telephone among it (stored empty, typed here).
        QVERIFY2(dialogs.texts().at(1).split(u'\n').contains(shown), qPrintable(dialogs.texts().at(1)));
        dialogs.clear();
        click(window, "save");
        QCOMPARE(window->mode(), EditMode::Normal);
        QCOMPARE(value(u"velmosys"_s, u"of_tel"_s), QStringLiteral("02-123-4567"));
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::WarningQuestion), QStringList());
        window->close();
    }

    // The PromptPay ID bills are paid to: checked, kept beside the settings rows, shown again.
    void promptPayId_data() { test::addEngineRows(); }
    void promptPayId()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = openWindow();
        QVERIFY(field(window, "promptpay_id")->isReadOnly());
        click(window, "edit");
        type(window, "promptpay_id", QStringLiteral("081-234"));
        click(window, "save");
        QCOMPARE(dialogs.texts(), QStringList{promptpay_texts::kBadId});
        QCOMPARE(window->mode(), EditMode::Edit);
        {
            Connection connection;
            QVERIFY(Sql(connection).add(QStringLiteral("select * from company_options")).open().isEmpty());
        }
        dialogs.clear();
        type(window, "promptpay_id", QStringLiteral("081-234-5678"));
        click(window, "save");
        QCOMPARE(dialogs.texts(), QStringList{texts::kSaved});
        QCOMPARE(value(QStringLiteral("company_options"), QStringLiteral("opt_value")),
                 QStringLiteral("0812345678"));
        window->close();
        window = openWindow();
        QCOMPARE(field(window, "promptpay_id")->text(), QStringLiteral("0812345678"));
        window->close();
    }
};

QTEST_MAIN(TestSystemSetting)
#include "tst_system_setting.moc"
