#include "data/clock.h"
#include "data/process_state.h"
#include "hire/hp_rules_dialog.h"
#include "hire/hp_window.h"
#include "hp_fixture.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

class TestHpWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::release(); }

    // A contract typed with both rates shown, refused above the cap, saved, and its first
    // instalment received with a receipt.
    void typeSaveAndPay()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            Connection c(db.settings());
            AddHpParties(c);
        }
        Clock::fix(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        ScriptedDialogs dialogs;
        CapturedOutput output;
        THirePurchase window;
        showActive(&window);

        type(&window, "hirer", u"C0001"_s);
        pressEnter(&window, "hirer");
        type(&window, "vehicle", u"V001"_s);
        pressEnter(&window, "vehicle");
        type(&window, "cashPrice", u"120000"_s);
        type(&window, "downPayment", u"20000"_s);
        type(&window, "months", u"12"_s);
        type(&window, "rate", u"8"_s);
        control<QComboBox>(&window, "vehicleKind")->setCurrentIndex(int(HpVehicleKind::NewCar));
        auto* terms = control<QLabel>(&window, "terms");
        QVERIFY2(terms->text().contains(u"อัตราคงที่ 8.00 %"_s), qPrintable(terms->text()));
        QVERIFY(terms->text().contains(u"เกินเพดาน 10.00"_s));
        click(&window, "saveContract");
        QVERIFY(dialogs.texts().last().contains(u"เกินเพดาน"_s));
        QVERIFY(!window.shown());

        // An amount no document can write is refused with its field named.
        type(&window, "cashPrice", u"1e12"_s);
        click(&window, "saveContract");
        QVERIFY(dialogs.texts().last().startsWith(u"ราคาเงินสด ต้องเป็นตัวเลข"_s));
        QVERIFY(!window.shown());
        type(&window, "cashPrice", u"120000"_s);

        type(&window, "rate", u"5"_s);
        QVERIFY(terms->text().contains(u"ค่างวด 8,750.00 บาท"_s));
        QVERIFY(terms->text().contains(u"อัตราที่แท้จริง 9.10 %"_s));
        reachRow(gridView(&window, "paymentTable"), 12);
        QCOMPARE(gridView(&window, "paymentTable")->model()->rowCount(), 12);
        dialogs.clear();
        click(&window, "saveContract");
        QVERIFY(window.shown());
        const QString number = window.shown()->number;
        QCOMPARE(dialogs.texts().last(), hp_window_texts::kSaved.arg(number));
        QVERIFY(!enabled(&window, "saveContract"));

        // On the first due date the amount proposed is the first instalment.
        Clock::fix(QDateTime(QDate(2024, 2, 5), QTime(10, 0)));
        window.openContract(number);
        QCOMPARE(lineEdit(&window, "amount")->text(), u"8750.00"_s);
        click(&window, "recordPayment");
        QCOMPARE(output.delivered.size(), 1);
        const LaidOutDocument& receipt = output.delivered.last().first;
        QVERIFY(receipt.pages.first().texts().contains(u"ใบเสร็จรับเงิน"_s));
        QCOMPARE(cellText(gridView(&window, "paymentTable"), 0, 8), u"8,750.00"_s);
        QVERIFY(control<QLabel>(&window, "state")->text().startsWith(HpStateText(HpState::Current)));
        if (qEnvironmentVariableIsSet("VT_HP_SHOT"))
            window.grab().save(qEnvironmentVariable("VT_HP_SHOT"));
    }

    // The settings take what the law leaves open and refuse the rest, naming the field; only an
    // administrator opens them, and what is saved is read back.
    void rulesAreCheckedAndKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("used-car cap") << u"capUsedCar"_s << u"14.5"_s << true;
        QTest::newRow("cap not a number") << u"capUsedCar"_s << u"15%"_s << false;
        QTest::newRow("discount above 100") << u"discountFirstThird"_s << u"101"_s << false;
        QTest::newRow("notice of 30 days") << u"noticeDays"_s << u"30"_s << true;
        QTest::newRow("notice shorter than the law's") << u"noticeDays"_s << u"29"_s << false;
        QTest::newRow("two missed instalments") << u"missedToEnd"_s << u"2"_s << false;
        QTest::newRow("part of a day") << u"lateGraceDays"_s << u"1.5"_s << false;
    }
    void rulesAreCheckedAndKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        HpRulesDialog dialog{HpRules()};
        dialog.findChild<QLineEdit*>(field)->setText(text);
        const auto typed = dialog.typed();
        QCOMPARE(std::holds_alternative<HpRules>(typed), taken);
        if (!taken)
            QVERIFY2(std::get<QString>(typed).contains(u"ต้องเป็นตัวเลขตั้งแต่"_s), qPrintable(std::get<QString>(typed)));
    }

    void onlyAnAdministratorChangesTheRules()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        const int level = processState().Login.UserLevel;
        const auto restore = qScopeGuard([level] { processState().Login.UserLevel = level; });
        processState().Login.UserLevel = 2;
        QVERIFY(!control<QPushButton>(std::make_unique<THirePurchase>().get(), "hpRules")->isEnabled());
        processState().Login.UserLevel = 1;
        THirePurchase window;
        showActive(&window);
        QVERIFY(control<QPushButton>(&window, "hpRules")->isEnabled());
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<HpRulesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit*>(u"capUsedCar"_s)->setText(u"14"_s);
            dialog->findChild<QLineEdit*>(u"noticeDays"_s)->setText(u"45"_s);
            dialog->findChild<QPushButton*>(u"save"_s)->click();
        });
        click(&window, "hpRules");
        Connection c(db.settings());
        const HpRules kept = ReadHpRules(c);
        QCOMPARE(kept.capUsedCar, 14.0);
        QCOMPARE(kept.noticeDays, 45);
        QCOMPARE(kept.capNewCar, HpRules().capNewCar);
    }
};

QTEST_MAIN(TestHpWindow)
#include "tst_hp_window.moc"
