#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "service/parts_purchase_window.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/trade_texts.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTableView>

using namespace vt;
using namespace Qt::StringLiterals;
using namespace vt::test;

namespace {

void addFixture()
{
    Connection c;
    Sql(c).add(u"update velmosys set have_vat = '1', type_vat = '0'"_s).exec();
    Sql::insert(
        c, u"supply"_s,
        {{u"cust_no"_s, u"S0001"_s}, {u"cust_name"_s, u"ร้านอะไหล่ยนต์สยาม"_s}, {u"cust_cre"_s, u"สด"_s}});
    Sql::insert(c, u"sale"_s, {{u"sale_no"_s, u"00001"_s}, {u"sale_name"_s, u"คุณนพดล จัดซื้อ"_s}});
    Sql::insert(c, u"product"_s,
                {{u"pro_no"_s, u"BRK-01"_s},
                 {u"pro_name"_s, u"ผ้าเบรกหน้า"_s},
                 {u"pro_unit"_s, u"ชุด"_s},
                 {u"pro_bprice"_s, 600.0},
                 {u"tax_rate"_s, 7.0},
                 {u"warn_term"_s, u"3 ด."_s}});
    Sql::insert(c, u"product"_s,
                {{u"pro_no"_s, u"BOOK-1"_s},
                 {u"pro_name"_s, u"คู่มือซ่อม"_s},
                 {u"pro_unit"_s, u"เล่ม"_s},
                 {u"pro_bprice"_s, 100.0},
                 {u"tax_rate"_s, 0.0}});
}

double stock(const QString& code)
{
    Connection c;
    return PartStockOnHand(c, code);
}

void buyLine(QWidget* w, const QString& code, const QString& quantity)
{
    click(w, u"addLine"_s);
    type(w, u"code"_s, code);
    pressEnter(w, u"code"_s);
    type(w, u"quantity"_s, quantity);
    click(w, u"lineOk"_s);
}

} // namespace

class TestPartsPurchase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::fix(QDateTime(QDate(2026, 8, 10), QTime(9, 0)));
        processState() = ProcessState();
        processState().Login.UserLevel = 1;
    }
    void cleanup() { Clock::release(); }

    void purchaseRaisesPartStock_data() { addEngineRows(); }

    // Parts bought in kind 4: each line keeps its part's rate and warranty; the stock follows, and a
    // purchase cannot be cut below what repair jobs have drawn since.
    void purchaseRaisesPartStock()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Tmobile_service w;
        showActive(&w);
        QVERIFY(w.windowTitle().startsWith(u" นำเข้าอะไหล่โดยภาษีมูลค่าเพิ่ม.. "_s));
        QCOMPARE(w.kind(), TradeKind::PurchaseVat);
        QVERIFY(!processState().TradeWindowOpen); // any number of these may be open

        click(&w, u"add"_s);
        QTest::mouseClick(control<QRadioButton>(&w, u"partyByCode"_s), Qt::LeftButton);
        type(&w, u"partySearch"_s, u"S0001"_s);
        pressEnter(&w, u"partySearch"_s);
        click(&w, u"useParty"_s);
        control<QComboBox>(&w, u"staff"_s)->setCurrentIndex(0);
        click(&w, u"save"_s);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), QStringList());
        QCOMPARE(w.shownNumber(), u"BUYP4000001"_s);

        // The part's warranty shows beside "การรับประกัน" once the part is chosen.
        click(&w, u"addLine"_s);
        type(&w, u"code"_s, u"BRK-01"_s);
        pressEnter(&w, u"code"_s);
        QVERIFY(lineEdit(&w, u"warrantyTerm"_s)->isVisible());
        QCOMPARE(lineEdit(&w, u"warrantyTerm"_s)->text(), u"3 ด."_s);
        click(&w, u"lineCancel"_s);
        buyLine(&w, u"BRK-01"_s, u"5"_s);
        buyLine(&w, u"BOOK-1"_s, u"1"_s);
        QCOMPARE(stock(u"BRK-01"_s), 5.0);
        Connection c;
        const Rows lines = Sql(c).add(u"select * from ordersv1 order by auto"_s).open();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.number(0, u"stk_post"_s), 2.0);
        QCOMPARE(lines.text(0, u"warn_date"_s), u"09/11/2569"_s);
        QCOMPARE(lines.number(1, u"tax_rate"_s), 0.0);
        const Rows header = Sql(c).add(u"select total, tax, sum_total from ordersv"_s).open();
        QCOMPARE(header.number(0, u"total"_s), 3100.0);
        QCOMPARE(header.number(0, u"tax"_s), 210.0); // the book adds no VAT
        QCOMPARE(header.number(0, u"sum_total"_s), 3310.0);

        // Two drawn by a repair job: the purchase line may go down to 2, not to 1.
        dialogs.answerInput(u"000001"_s);
        RepairJob job;
        job.receivedDate = u"10/08/2569"_s;
        const QString number = *SaveRepairJob(c, {u"SERV"_s, false, u"0"_s}, job);
        RepairLineInput drawn;
        drawn.partCode = u"BRK-01"_s;
        drawn.quantity = 2;
        QCOMPARE(WriteRepairLine(c, u"0"_s, number, drawn), RepairLineOutcome::Written);
        c.close();
        control<QTableView>(&w, u"lines"_s)->selectRow(0);
        click(&w, u"editLine"_s);
        type(&w, u"quantity"_s, u"1"_s);
        dialogs.clear();
        click(&w, u"lineOk"_s);
        QCOMPARE(dialogs.texts(), QStringList{trade_texts::kNotEnough + u" : BRK-01 ผ้าเบรกหน้า"_s});
        QCOMPARE(stock(u"BRK-01"_s), 3.0);
        control<QTableView>(&w, u"lines"_s)->selectRow(0);
        click(&w, u"editLine"_s);
        type(&w, u"quantity"_s, u"2"_s);
        click(&w, u"lineOk"_s);
        QCOMPARE(stock(u"BRK-01"_s), 0.0);

        // Deleting the line would take back the two the job has drawn: refused, the line stays.
        control<QTableView>(&w, u"lines"_s)->selectRow(0);
        dialogs.clear();
        dialogs.answerQuestion(true);
        click(&w, u"deleteLine"_s);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information),
                 QStringList{trade_texts::kNotEnough + u" : BRK-01 ผ้าเบรกหน้า"_s});
        QCOMPARE(stock(u"BRK-01"_s), 0.0);
        Connection after;
        QCOMPARE(Sql(after).add(u"select * from ordersv1"_s).open().size(), 2);
    }
};

QTEST_MAIN(TestPartsPurchase)
#include "tst_parts_purchase.moc"
