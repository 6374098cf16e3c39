#include "data/clock.h"
#include "hire/hp_window.h"
#include "hp_fixture.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QLabel>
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
};

QTEST_MAIN(TestHpWindow)
#include "tst_hp_window.moc"
