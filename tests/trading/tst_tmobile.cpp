/*
 * Drives the Tmobile buy and sell window through its named child controls on scratch SQLite and
 * PostgreSQL databases. Each test checks what the window shows, which scripted dialogs it raises,
 * and what lands in invoice, invoice1, order0 and the party tables. addFixture seeds one customer,
 * one salesman and two vehicles, one with nothing on hand, and existingSale writes a document
 * through the trade core so the window opens on it. Before each test, init pins the clock to
 * kToday and resets the shared process state at user level 1, and cleanup releases the clock.
 * Dialog answers are queued on ScriptedDialogs before the click that raises them.
 */
#include "app/main_window.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "registers/party_tax.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/tmobile.h"
#include "trading/trade_texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

using namespace vt;
using namespace Qt::StringLiterals;
using namespace vt::test;
using test::ScriptedDialogs;

// Registers TradeKind with the meta-type system, which QTest::addColumn and QFETCH need for the
// kind column of perKindLayout_data.
Q_DECLARE_METATYPE(vt::TradeKind)
namespace texts = vt::trade_texts;

namespace {

// Due dates count from this day: the 30 ว. term gives 10/08/2569 + 30 days = 09/09/2569, and the 7
// ว. term gives 17/08/2569.
const QDate kToday(2026, 8, 10); // 10/08/2569
// kCar has one unit on hand and kSoldCar none, which is what the stock checks below turn on.
const QString kCar = QStringLiteral("กข-1234");
const QString kSoldCar = QStringLiteral("ขค-9999");

// A customer with a credit term and discount, one salesman, a car in stock and one already gone.
void addFixture()
{
    // The customer's 500 discount and 30 ว. term reappear on the party page. The vehicles' sale
    // price of 365000 fills a line's unit price.
    Connection c;
    Sql::insert(c, QStringLiteral("customer"),
                {{QStringLiteral("cust_no"), QStringLiteral("C0001")},
                 {QStringLiteral("cust_name"), QStringLiteral("คุณสมชาย ใจดี")},
                 {QStringLiteral("cust_add1"), QStringLiteral("12 ถนนพหลโยธิน")},
                 {QStringLiteral("cust_add4"), QStringLiteral("กรุงเทพมหานคร")},
                 {QStringLiteral("cust_tel"), QStringLiteral("081-234-5678")},
                 {QStringLiteral("cust_cre"), QStringLiteral("30 ว.")},
                 {QStringLiteral("cust_disc"), 500.0}});
    Sql::insert(c, QStringLiteral("sale"),
                {{QStringLiteral("sale_no"), QStringLiteral("00001")},
                 {QStringLiteral("sale_name"), QStringLiteral("คุณนพดล ขายเก่ง")}});
    // cut_stock 1 makes a line with either vehicle move stock. pro_total is what the line panel
    // shows as available.
    for (const auto& [code, name, onHand] : {std::tuple{kCar, QStringLiteral("Toyota Vios 1.5 E"), 1.0},
                                             std::tuple{kSoldCar, QStringLiteral("Honda City 1.0"), 0.0}}) {
        Sql::insert(c, QStringLiteral("project"),
                    {{QStringLiteral("pro_no"), code},
                     {QStringLiteral("pro_name"), name},
                     {QStringLiteral("pro_unit"), QStringLiteral("คัน")},
                     {QStringLiteral("pro_total"), onHand},
                     {QStringLiteral("pro_bprice"), 310000.0},
                     {QStringLiteral("pro_sprice"), 365000.0},
                     {QStringLiteral("cut_stock"), QStringLiteral("1")}});
    }
}

// A sale made through the core, as an earlier session of the window would have left it.
QString existingSale(bool withLine)
{
    Connection c;
    // The setup names the flat-tax sale kind, its tables and the SLRX prefix, the same kind a sell
    // window opens on, so the window shows the saved number.
    const TradeDocumentSetup setup{TradeKind::SaleFlat, VehicleTradeTables(TradeKind::SaleFlat),
                                   QStringLiteral("SLRX"), QStringLiteral("0")};
    TradeHeader header;
    header.date = QStringLiteral("01/08/2569");
    // A cash term, so the due date is the document date itself.
    header.creditTerm = kCashTerm;
    header.dueDate = header.date;
    header.partyCode = QStringLiteral("C0001");
    header.partyName = QStringLiteral("คุณสมชาย ใจดี");
    header.staffCode = QStringLiteral("00001");
    header.staffName = QStringLiteral("คุณนพดล ขายเก่ง");
    header.reference = QStringLiteral("PO-1");
    const QString number = *SaveTradeHeader(c, setup, header);
    if (withLine) {
        TradeLine line;
        line.productCode = kCar;
        line.productName = QStringLiteral("Toyota Vios 1.5 E");
        line.quantity = 1;
        line.unitPrice = 365000;
        line.cutStock = QStringLiteral("1");
        // The line is written after the header, under the number the header save returned.
        WriteTradeLine(c, setup, number, header.date, line);
    }
    return number;
}

// Row count of a table, returned as a double because it is read through Rows::number.
double count(const QString& table)
{
    Connection c;
    return Sql(c)
        .add(QStringLiteral("select count(*) as n from ") + table)
        .open()
        .number(0, QStringLiteral("n"));
}

// Returns the statement's first row, or an empty record when there is none, so a value read from
// an empty result is invalid.
QSqlRecord row(const QString& statement)
{
    Connection c;
    const Rows rows = Sql(c).add(statement).open();
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

// Picks the party on the party page by its code.
void pickParty(QWidget* window, const QString& code)
{
    // Switches the search to codes, types the code and runs the search with Enter; useParty then
    // carries the found party onto the document.
    QTest::mouseClick(control<QRadioButton>(window, "partyByCode"), Qt::LeftButton);
    type(window, "partySearch", code);
    pressEnter(window, "partySearch");
    click(window, "useParty");
}

// Shows the window and makes it the active one, so keyboard focus lands in it; focusName and the
// Enter steps depend on that. The window is destroyed along with the struct.
struct OpenWindow
{
    explicit OpenWindow(int mode = kTradeModeSell) : window(mode)
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    Tmobile window;
};

} // namespace

class TestTmobile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // With the clock pinned, document dates and due dates are predictable. The process state
        // is reset so that TradeWindowOpen, the print fields and the user level do not carry over
        // from the previous test.
        Clock::fix(QDateTime(kToday, QTime(9, 0)));
        processState() = ProcessState();
        processState().Login.UserLevel = 1;
    }
    void cleanup() { Clock::release(); }

    // From "เพิ่ม" through the party page to a saved sale with a vehicle and a free-text line.
    void saleFromStartToTotals_data() { test::addEngineRows(); }

    void saleFromStartToTotals()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        // The number prompt is answered 000001 in advance; the first saved sale then shows as
        // SLRX1000001.
        dialogs.answerInput(QStringLiteral("000001"));
        OpenWindow open;
        Tmobile& w = open.window;
        // Opening the window sets the shared open flag, and closing it at the end clears the flag
        // again.
        QVERIFY(processState().TradeWindowOpen);
        QCOMPARE(w.kind(), TradeKind::SaleFlat);
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("จำหน่ายโดยภาษีเหมาจ่าย..")));
        QVERIFY(control<QPushButton>(&w, "print1")->isVisible());

        // Add goes straight to the party page.
        click(&w, "add");
        QCOMPARE(control<QStackedWidget>(&w, "pages")->currentWidget()->objectName(),
                 QStringLiteral("partyPageWidget"));
        pickParty(&w, QStringLiteral("c0001")); // letter case ignored on the page
        QCOMPARE(control<QLineEdit>(&w, "partyName")->text(), QStringLiteral("คุณสมชาย ใจดี"));
        QCOMPARE(control<QComboBox>(&w, "term")->currentText(), QStringLiteral("30 ว."));
        QCOMPARE(control<QLineEdit>(&w, "discount")->text(), QStringLiteral("500"));
        // Using the party fills the name, term and discount from the customer row, and sets the
        // due date to 10/08/2569 + 30 days.
        QCOMPARE(control<QLineEdit>(&w, "dueDate")->text(), QStringLiteral("09/09/2569"));
        // The print buttons stay disabled until the header has been saved.
        QVERIFY(!control<QPushButton>(&w, "print2")->isEnabled());
        control<QComboBox>(&w, "staff")->setCurrentIndex(0);
        type(&w, "reference", QStringLiteral("PO-77"));
        click(&w, "save");

        // After the save the header leaves add mode, and the stored row carries the due date,
        // salesman, reference and the customer's discount.
        QCOMPARE(w.headerState(), EditMode::Normal);
        QCOMPARE(w.shownNumber(), QStringLiteral("SLRX1000001"));
        QSqlRecord header = row(QStringLiteral("select * from invoice"));
        QCOMPARE(header.value(QStringLiteral("fg_ok")).toInt(), 0);
        QCOMPARE(header.value(QStringLiteral("due_date")).toString(), QStringLiteral("09/09/2569"));
        QCOMPARE(header.value(QStringLiteral("p_bill")).toString(), QStringLiteral("069091C0001"));
        QCOMPARE(header.value(QStringLiteral("sale_no")).toString(), QStringLiteral("00001"));
        QCOMPARE(header.value(QStringLiteral("ref_order")).toString(), QStringLiteral("PO-77"));
        QCOMPARE(header.value(QStringLiteral("cust_disc")).toDouble(), 500.0);

        // A vehicle line, moving through its fields with Enter.
        click(&w, "addLine");
        // While the line panel is open, the header's add button is disabled.
        QVERIFY(control<QWidget>(&w, "linePanel")->isVisible());
        QVERIFY(!control<QPushButton>(&w, "add")->isEnabled());
        type(&w, "code", kCar);
        // Enter on a known code loads the on-hand count, the sale price and the stock note.
        pressEnter(&w, "code");
        QCOMPARE(control<QLineEdit>(&w, "available")->text(), QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>(&w, "unitPrice")->text(), QStringLiteral("365000"));
        QCOMPARE(control<QLabel>(&w, "stockText")->text(), texts::kMovesStock);
        // Enter moves focus along this order. The loop checks each of the first five fields and
        // presses Return; Return on lineOk then writes the line and closes the panel.
        const QStringList order{u"contract"_s,  u"second"_s,       u"quantity"_s,
                                u"unitPrice"_s, u"lineDiscount"_s, u"lineOk"_s};
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            QCOMPARE(focusName(), order.at(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(focusName(), QStringLiteral("lineOk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!control<QWidget>(&w, "linePanel")->isVisible());

        // A free-text line: Enter on an empty code.
        click(&w, "addLine");
        // Enter on an empty code starts a free-text line, which moves no stock and has no contract
        // field.
        pressEnter(&w, "code");
        QCOMPARE(control<QLabel>(&w, "stockText")->text(), texts::kNoStock);
        QVERIFY(!control<QLineEdit>(&w, "contract")->isVisible());
        type(&w, "name", QStringLiteral("ค่าโอนทะเบียน"));
        pressEnter(&w, "name");
        type(&w, "unit", QStringLiteral("ครั้ง"));
        type(&w, "unitPrice", QStringLiteral("2500"));
        click(&w, "lineOk");

        // Read through the window's own connection, ordered by auto so the lines come back in
        // writing order.
        const Rows lines =
            Sql(w.connection()).add(QStringLiteral("select * from invoice1 order by auto")).open();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.text(0, QStringLiteral("pro_no")), kCar);
        // Only the vehicle line moves stock, taken from the vehicle's cut_stock setting.
        QCOMPARE(lines.number(0, QStringLiteral("stk_post")), 1.0);
        QCOMPARE(lines.number(0, QStringLiteral("unit_price")), 365000.0);
        QCOMPARE(lines.text(1, QStringLiteral("pro_no")), QString());
        QCOMPARE(lines.text(1, QStringLiteral("pro_unit")), QStringLiteral("ครั้ง"));
        QCOMPARE(lines.number(1, QStringLiteral("stk_post")), 0.0);
        header = row(QStringLiteral("select * from invoice"));
        // total is 365000 + 2500 = 367500, and sum_total takes off the customer's 500 discount,
        // giving 367000.
        QCOMPARE(header.value(QStringLiteral("total")).toDouble(), 367500.0);
        QCOMPARE(header.value(QStringLiteral("sum_total")).toDouble(), 367000.0);
        QCOMPARE(control<QLineEdit>(&w, "total")->text(), QStringLiteral("367,500.00"));
        QCOMPARE(control<QLineEdit>(&w, "sumTotal")->text(), QStringLiteral("367,000.00"));
        QCOMPARE(control<QTableView>(&w, "lines")->model()->rowCount(), 2);
        // Column 6 of the grid holds the line's price.
        QCOMPARE(test::cellText(control<QTableView>(&w, "lines"), 0, 6), QStringLiteral("365,000.00"));
        QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Information).isEmpty(),
                 qPrintable(dialogs.texts().join(u'|')));

        if (qEnvironmentVariableIsSet("VT_SCREENSHOT") && engine == Engine::SQLite)
            QVERIFY(w.grab().save(qEnvironmentVariable("VT_SCREENSHOT")));

        // Editing the sold vehicle's line: the same quantity passes the stock check although
        // nothing is left, and the totals follow the new discount.
        control<QTableView>(&w, "lines")->selectRow(0);
        click(&w, "editLine");
        QCOMPARE(control<QLineEdit>(&w, "quantity")->text(), QStringLiteral("1"));
        // A line discount of 10 takes 10% off: 365000 × 0.9 = 328500. The sum becomes 328500 +
        // 2500 − 500 = 330500.
        type(&w, "lineDiscount", QStringLiteral("10"));
        click(&w, "lineOk");
        // The edit rewrites the existing line, so no third line appears.
        QCOMPARE(count(QStringLiteral("invoice1")), 2.0);
        QCOMPARE(row(QStringLiteral("select price from invoice1 where pro_no <> ''")).value(0).toDouble(),
                 328500.0);
        QCOMPARE(control<QLineEdit>(&w, "sumTotal")->text(), QStringLiteral("330,500.00"));
        QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Information).isEmpty(),
                 qPrintable(dialogs.texts().join(u'|')));

        w.close();
        QVERIFY(!processState().TradeWindowOpen);
    }

    // Each check stops the save and leaves nothing written; the last two are reported together.
    void saveChecks_data()
    {
        // Each row sets one or two wrong fields and lists the exact dialogs expected, in order.
        QTest::addColumn<bool>("chooseParty");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("chooseStaff");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no party") << false << "สด" << true << QStringList{texts::kNoParty};
        QTest::newRow("unknown term") << true << "10 ว." << true << QStringList{texts::kUnknownTerm};
        // With both party and term wrong, the term message comes before the party message.
        QTest::newRow("both") << false << "10 ว." << true
                              << QStringList{texts::kUnknownTerm, texts::kNoParty};
        QTest::newRow("no term") << true << "" << true << QStringList{texts::kNoTerm};
        QTest::newRow("no staff") << true << "สด" << false << QStringList{texts::kNoStaff};
    }

    void saveChecks()
    {
        QFETCH(bool, chooseParty);
        QFETCH(QString, term);
        QFETCH(bool, chooseStaff);
        QFETCH(QStringList, messages);
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        OpenWindow open;
        Tmobile& w = open.window;
        click(&w, "add");
        // Without a party, the party page is left through partyBack.
        if (chooseParty)
            pickParty(&w, QStringLiteral("C0001"));
        else
            click(&w, "partyBack");
        QComboBox* terms = control<QComboBox>(&w, "term");
        // setEditText can put text in the combo that is none of its items, which is how an unknown
        // or empty term is entered.
        terms->setEditText(term);
        if (chooseStaff)
            control<QComboBox>(&w, "staff")->setCurrentIndex(0);
        click(&w, "save");
        QCOMPARE(dialogs.texts(), messages);
        // The header stays in add mode and nothing reaches invoice.
        QCOMPARE(w.headerState(), EditMode::Add);
        QCOMPARE(count(QStringLiteral("invoice")), 0.0);

        // A wrong date is caught first.
        dialogs.clear();
        // 31042569 is typed without separators and names 31 April, which does not exist. The date
        // refusal is then the only message, even in rows that also lack a party or term, so the
        // date is checked first.
        type(&w, "date", QStringLiteral("31042569"));
        click(&w, "save");
        QCOMPARE(dialogs.texts(), QStringList{texts::kBadDate});
    }

    // A new lot buys its first cars before anyone is registered as staff: a purchase is saved with the
    // field left empty. A sale still needs its salesperson, and so does a purchase once staff exist.
    void purchaseWithoutSalesperson_data() { test::addEngineRows(); }

    void purchaseWithoutSalesperson()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        Connection c;
        // With the salesman table emptied, the staff box has no entries.
        Sql(c).add(u"delete from sale"_s).exec();
        Sql::insert(
            c, u"supply"_s,
            {{u"cust_no"_s, u"S0001"_s}, {u"cust_name"_s, u"เต็นท์รถมือสอง"_s}, {u"cust_cre"_s, u"สด"_s}});
        ScriptedDialogs dialogs;
        // The same steps run in sell mode, then in buy mode; each pass's window is destroyed at
        // the end of its iteration.
        for (const int mode : {kTradeModeSell, kTradeModeBuy}) {
            OpenWindow open(mode);
            Tmobile& w = open.window;
            dialogs.clear();
            // Only the purchase gets as far as being numbered, so only it needs the number prompt
            // answered.
            if (mode == kTradeModeBuy)
                dialogs.answerInput(u"000001"_s);
            click(&w, "add");
            pickParty(&w, mode == kTradeModeSell ? u"C0001"_s : u"S0001"_s);
            QComboBox* staff = control<QComboBox>(&w, "staff");
            QVERIFY(staff->isVisible());
            QCOMPARE(staff->count(), 0);
            click(&w, "save");
            // The sale is refused for lack of a salesman and writes nothing.
            if (mode == kTradeModeSell) {
                QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), QStringList{texts::kNoStaff});
                QCOMPARE(count(u"invoice"_s), 0.0);
                continue;
            }
            QVERIFY2(dialogs.texts(ScriptedDialogs::Kind::Information).isEmpty(),
                     qPrintable(dialogs.texts().join(u'|')));
            QCOMPARE(w.headerState(), EditMode::Normal);
            // The purchase is stored with both salesman fields empty.
            const QSqlRecord header = row(u"select sale_no, sale_name from order0"_s);
            QCOMPARE(header.value(u"sale_no"_s).toString(), QString());
            QCOMPARE(header.value(u"sale_name"_s).toString(), QString());
            QCOMPARE(staff->currentText(), QString());
        }

        // Once someone is registered, a purchase names them again.
        Sql::insert(c, u"sale"_s, {{u"sale_no"_s, u"00001"_s}, {u"sale_name"_s, u"คุณนพดล ขายเก่ง"_s}});
        // With one salesman now registered and the fresh window's staff box left alone, the
        // purchase is refused, and order0 keeps only the earlier row.
        dialogs.clear();
        OpenWindow open(kTradeModeBuy);
        click(&open.window, "add");
        pickParty(&open.window, u"S0001"_s);
        click(&open.window, "save");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), QStringList{texts::kNoStaff});
        QCOMPARE(count(u"order0"_s), 1.0);
    }

    // The line panel shows the VAT rate the line is charged, not the vehicle's own TAX_RATE (0 in the
    // fixture): the standard rate on a VAT sale, none on a flat-tax one.
    void lineShowsTheRateCharged_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sqlite, flat tax") << Engine::SQLite << u"0"_s << u"0 %"_s;
        QTest::newRow("sqlite, vat") << Engine::SQLite << u"1"_s << u"7 %"_s;
        QTest::newRow("postgresql, vat") << Engine::PostgreSQL << u"1"_s << u"7 %"_s;
    }

    void lineShowsTheRateCharged()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, haveVat);
        QFETCH(QString, shown);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        {
            Connection c;
            // have_vat chooses between the flat-tax and VAT sale kinds, so it is set before the
            // window opens.
            Sql(c).add(u"update velmosys set have_vat = :v"_s).bind(u"v"_s, haveVat).exec();
        }
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        OpenWindow open;
        Tmobile& w = open.window;
        click(&w, "add");
        pickParty(&w, u"C0001"_s);
        control<QComboBox>(&w, "staff")->setCurrentIndex(0);
        click(&w, "save");
        QCOMPARE(w.headerState(), EditMode::Normal);
        click(&w, "addLine");
        type(&w, "code", kCar);
        pressEnter(&w, "code");
        QCOMPARE(control<QLabel>(&w, "vatRate")->text(), shown);
    }

    // A document goes only when its lines are gone, and then the vehicle is back in stock.
    void deletingADocument()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        const QString number = existingSale(true);
        dialogs.clear();
        OpenWindow open;
        Tmobile& w = open.window;
        // The window opens on the single saved sale.
        QCOMPARE(w.shownNumber(), number);

        dialogs.answerQuestion(true);
        // The delete is confirmed, then refused with kHasLines because the document still has its
        // line.
        click(&w, "delete");
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDeleteQuestion, texts::kHasLines}));
        QCOMPARE(count(QStringLiteral("invoice")), 1.0);

        dialogs.clear();
        dialogs.answerQuestion(true);
        // The line goes after one question, and the header's sum_total drops to 0.
        click(&w, "deleteLine");
        QCOMPARE(dialogs.texts(), QStringList{texts::kDeleteLineQuestion});
        QCOMPARE(count(QStringLiteral("invoice1")), 0.0);
        QCOMPARE(row(QStringLiteral("select sum_total from invoice")).value(0).toDouble(), 0.0);

        dialogs.clear();
        dialogs.answerQuestion(true);
        // Deleting the now empty document asks twice, and both answers are yes. Afterwards no
        // number is shown and delete is disabled.
        dialogs.answerQuestion(true);
        click(&w, "delete");
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDeleteQuestion, texts::kDeleteConfirm}));
        QCOMPARE(count(QStringLiteral("invoice")), 0.0);
        QCOMPARE(w.shownNumber(), QString());
        QVERIFY(!control<QPushButton>(&w, "delete")->isEnabled());
    }

    // The search page lists the series' numbers with the shown one current; moving in it shows
    // that document.
    void searchPage_data() { test::addEngineRows(); }

    void searchPage()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        // Three headers without lines in one series. The window opens on one of them, and the test
        // only needs it to be among the three.
        const QStringList numbers{existingSale(false), existingSale(false), existingSale(false)};
        dialogs.clear();
        OpenWindow open;
        Tmobile& w = open.window;
        const qsizetype shown = numbers.indexOf(w.shownNumber());
        QVERIFY(shown >= 0);

        click(&w, "search");
        auto* list = control<QTableView>(&w, "documentNumbers");
        QVERIFY(list->isVisible());
        QCOMPARE(list->model()->rowCount(), 3);
        // The list holds the numbers in saving order, with the shown one current.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(test::cellText(list, row, 0), numbers.at(row));
        QCOMPARE(list->currentIndex().row(), int(shown));
        QCOMPARE(w.shownNumber(), numbers.at(shown));

        // Any row other than the shown one; making it current switches the shown document at once.
        const int other = shown == 0 ? 1 : 0;
        list->setCurrentIndex(list->model()->index(other, 0));
        QCOMPARE(w.shownNumber(), numbers.at(other));
        click(&w, "backToMain");
        QVERIFY(!list->isVisible());
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    // The navigator steps through the series in the database: over numbers removed meanwhile,
    // the shown one included; the search page lists a series longer than a page, ending on the
    // shown number.
    void navigatorAndLongSeries_data() { test::addEngineRows(); }
    void navigatorAndLongSeries()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        const QStringList numbers{existingSale(false), existingSale(false), existingSale(false),
                                  existingSale(false)};
        dialogs.clear();
        OpenWindow open;
        Tmobile& w = open.window;
        // The window opens on the newest of the four.
        QCOMPARE(w.shownNumber(), numbers.at(3));

        Connection c;
        const auto remove = [&c](const QString& number) {
            Sql(c)
                .add(QStringLiteral("delete from invoice where inv_no =:n"))
                .bind(QStringLiteral("n"), number)
                .exec();
        };
        // numbers[2] is removed behind the window's back, so Prior skips over it to numbers[1].
        remove(numbers.at(2));
        click(&w, "navPrior");
        QCOMPARE(w.shownNumber(), numbers.at(1));
        // Now the shown number itself is removed, and Prior still finds numbers[0] from the
        // database.
        remove(numbers.at(1));
        click(&w, "navPrior");
        QCOMPARE(w.shownNumber(), numbers.at(0));
        // At the first number Prior stays put. Next from numbers[0] then skips both removed
        // numbers to numbers[3], and at the end Next stays put too.
        click(&w, "navPrior");
        QCOMPARE(w.shownNumber(), numbers.at(0));
        click(&w, "navNext");
        QCOMPARE(w.shownNumber(), numbers.at(3));
        click(&w, "navNext");
        QCOMPARE(w.shownNumber(), numbers.at(3));
        click(&w, "navFirst");
        QCOMPARE(w.shownNumber(), numbers.at(0));

        // Numbers of the same series written by another workstation, well past one page.
        const QString head = numbers.at(0).left(5);
        {
            // head is the first five characters of an existing number. The loop writes running
            // numbers 000101 to 001100 after it, 1000 rows in one transaction.
            Transaction batch(c);
            for (int running = 101; running <= 1100; ++running)
                Sql::insert(c, QStringLiteral("invoice"),
                            {{QStringLiteral("inv_no"),
                              QString(head + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0')))},
                             {QStringLiteral("inv_date"), QStringLiteral("01/08/2569")}});
            batch.commit();
        }
        click(&w, "navLast");
        // Last reads the database, so it lands on the newest row written through the other
        // connection.
        QCOMPARE(w.shownNumber(), QString(head + QStringLiteral("001100")));
        click(&w, "search");
        auto* list = control<QTableView>(&w, "documentNumbers");
        // 1000 new rows plus numbers[0] and numbers[3] make 1002. Both older numbers sort ahead of
        // 000101, as the row 2 check requires, so row k holds running number 99 + k: row 1001 is
        // 001100, row 700 is 000799 and row 500 is 000599.
        QCOMPARE(list->model()->rowCount(), 1002);
        QCOMPARE(list->currentIndex().row(), 1001);
        QCOMPARE(test::cellText(list, 1001, 0), QString(head + QStringLiteral("001100")));
        // Pages in the back half are read from the end.
        QCOMPARE(test::cellText(list, 700, 0), QString(head + QStringLiteral("000799")));
        QCOMPARE(test::cellText(list, 500, 0), QString(head + QStringLiteral("000599")));
        list->setCurrentIndex(list->model()->index(2, 0));
        QCOMPARE(w.shownNumber(), QString(head + QStringLiteral("000101")));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    // A vehicle that is no longer there cannot be sold; nothing is written.
    void sellingAVehicleThatIsGone()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        // A saved header without lines, so addLine is usable at once.
        existingSale(false);
        dialogs.clear();
        OpenWindow open;
        Tmobile& w = open.window;
        click(&w, "addLine");
        type(&w, "code", kSoldCar);
        pressEnter(&w, "code");
        QCOMPARE(control<QLineEdit>(&w, "available")->text(), QStringLiteral("0"));
        // With 0 available, lineOk is refused with the vehicle's code and name appended. The panel
        // closes and add is enabled again.
        click(&w, "lineOk");
        QCOMPARE(dialogs.texts(),
                 QStringList{texts::kNotEnough + QStringLiteral(" : ขค-9999 Honda City 1.0")});
        QCOMPARE(count(QStringLiteral("invoice1")), 0.0);
        QVERIFY(!control<QWidget>(&w, "linePanel")->isVisible());
        QVERIFY(control<QPushButton>(&w, "add")->isEnabled());

        // Not a number: told, nothing written.
        dialogs.clear();
        click(&w, "addLine");
        type(&w, "code", kCar);
        pressEnter(&w, "code");
        // A quantity that is not a number gets a fixed message and writes nothing.
        type(&w, "quantity", QStringLiteral("หนึ่ง"));
        click(&w, "lineOk");
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("ตัวเลข...ไม่ถูกต้อง ")});
        QCOMPARE(count(QStringLiteral("invoice1")), 0.0);
    }

    // The line panel's own check counts the line's old quantity for whatever vehicle is picked now;
    // the write counts again per vehicle under its lock, and its refusal reads the same.
    void lineMovedToAVehicleThatIsGone_data() { test::addEngineRows(); }

    void lineMovedToAVehicleThatIsGone()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        existingSale(true);
        dialogs.clear();
        OpenWindow open;
        Tmobile& w = open.window;
        // The existing kCar line is edited to point at kSoldCar; after the refusal, the stored
        // line still names kCar.
        control<QTableView>(&w, "lines")->selectRow(0);
        click(&w, "editLine");
        type(&w, "code", kSoldCar);
        pressEnter(&w, "code");
        click(&w, "lineOk");
        QCOMPARE(dialogs.texts(),
                 QStringList{texts::kNotEnough + QStringLiteral(" : ขค-9999 Honda City 1.0")});
        QCOMPARE(row(QStringLiteral("select pro_no from invoice1")).value(0).toString(), kCar);
        QCOMPARE(count(QStringLiteral("invoice1")), 1.0);
    }

    // A header save or line write that meets another workstation's lock says so and changes nothing.
    void headerSaveMeetsALock_data() { test::addEngineRows(); }

    void headerSaveMeetsALock()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        const QString number = existingSale(false);
        dialogs.clear();
        OpenWindow open;
        Tmobile& w = open.window;
        click(&w, "edit");
        type(&w, "reference", QStringLiteral("PO-2"));
        {
            // A second connection updates the same invoice row inside a transaction it never
            // commits, so it holds that row while the window saves.
            Connection other;
            Transaction holding(other);
            Sql(other)
                .add(QStringLiteral("update invoice set earn = 0 where inv_no = :n"))
                .bind(QStringLiteral("n"), number)
                .exec();
            click(&w, "save");
        }
        // The window reports kLocked, stays in edit mode, and the stored reference is still PO-1.
        QCOMPARE(dialogs.texts(), QStringList{texts::kLocked});
        QCOMPARE(w.headerState(), EditMode::Edit);
        QCOMPARE(row(QStringLiteral("select ref_order from invoice")).value(0).toString(),
                 QStringLiteral("PO-1"));

        // Once the lock is gone the same save goes through.
        dialogs.clear();
        // Once the block has ended, the same save stores PO-2 without adding a second row.
        click(&w, "save");
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(row(QStringLiteral("select ref_order from invoice")).value(0).toString(),
                 QStringLiteral("PO-2"));
        QCOMPARE(count(QStringLiteral("invoice")), 1.0);

        // A line write meeting a lock is rolled back whole: no line, totals as they were.
        dialogs.clear();
        // A free-text line this time. Its write meets the same lock and leaves neither a line nor
        // a changed total.
        click(&w, "addLine");
        pressEnter(&w, "code");
        type(&w, "name", QStringLiteral("ค่าโอนทะเบียน"));
        type(&w, "unitPrice", QStringLiteral("2500"));
        {
            Connection other;
            Transaction holding(other);
            Sql(other)
                .add(QStringLiteral("update invoice set earn = 0 where inv_no = :n"))
                .bind(QStringLiteral("n"), number)
                .exec();
            click(&w, "lineOk");
        }
        QCOMPARE(dialogs.texts(), QStringList{texts::kLocked});
        QCOMPARE(count(QStringLiteral("invoice1")), 0.0);
        QCOMPARE(row(QStringLiteral("select total from invoice")).value(0).toDouble(), 0.0);
        QVERIFY(control<QPushButton>(&w, "add")->isEnabled());
    }

    void editAndDeleteFollowTheLevel_data()
    {
        // Levels 1 and 3 see edit and delete; levels 4 and 5 do not.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("shown");
        QTest::newRow("administrator") << 1 << true;
        QTest::newRow("level 3") << 3 << true;
        QTest::newRow("level 4") << 4 << false;
        QTest::newRow("level 5") << 5 << false;
    }

    void editAndDeleteFollowTheLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, shown);
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        existingSale(true);
        dialogs.clear();
        processState().Login.UserLevel = level;
        OpenWindow open;
        Tmobile& w = open.window;
        // The header buttons are hidden at low levels but stay enabled.
        for (const char* name : {"edit", "delete"}) {
            QCOMPARE(control<QPushButton>(&w, name)->isVisible(), shown);
            QCOMPARE(control<QPushButton>(&w, name)->isEnabled(), true);
        }
        // The lines of a saved document follow the same rule.
        for (const char* name : {"editLine", "deleteLine"})
            QCOMPARE(control<QPushButton>(&w, name)->isEnabled(), shown);
        // Each command asks again: a level lowered since the buttons were set changes nothing.
        processState().Login.UserLevel = 5;
        // QPushButton::click still fires on a hidden button as long as it is enabled, so these
        // clicks reach each command's own level check. At level 5 none of them opens the panel,
        // asks a question or deletes a row.
        control<QPushButton>(&w, "editLine")->click();
        QVERIFY(!control<QWidget>(&w, "linePanel")->isVisible());
        control<QPushButton>(&w, "deleteLine")->click();
        control<QPushButton>(&w, "delete")->click();
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(count(QStringLiteral("invoice1")), 1.0);
        QCOMPARE(count(QStringLiteral("invoice")), 1.0);
        processState().Login.UserLevel = level;
        // A new document and its save leave them as they were.
        click(&w, "add");
        click(&w, "partyBack");
        click(&w, "cancel");
        QCOMPARE(control<QPushButton>(&w, "edit")->isVisible(), shown);
    }

    // The receipt button hands the print request over and prints in the form LINE5 names.
    void printing()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        const QString number = existingSale(true);
        dialogs.clear();
        test::CapturedOutput captured;
        OpenWindow open;
        Tmobile& w = open.window;
        // print3 stays disabled for this document.
        QVERIFY(!control<QPushButton>(&w, "print3")->isEnabled());
        QCOMPARE(control<QPushButton>(&w, "print2")->text(), QStringLiteral("ใบเสร็จ"));
        // line5 3 with view1 1 is the pair the choice table maps to TPrnDO9 without preview, so
        // print2 delivers one document as a print, not a preview.
        Sql(w.connection()).add(QStringLiteral("update velmosys set line5 = '3', view1 = '1'")).exec();
        click(&w, "print2");
        QCOMPARE(captured.delivered.size(), 1);
        QVERIFY(captured.delivered.at(0).first.pages.at(0).find(QStringLiteral("ลำดับที่"))); // TPrnDO9
        QVERIFY(captured.delivered.at(0).first.pages.at(0).find(QStringLiteral("ใบเสร็จรับเงิน")));
        QCOMPARE(captured.delivered.at(0).second, OutputMode::Print);
        // The print request is recorded in the process state: document kind 1, copy kind 2 for
        // print2, and the shown number.
        QCOMPARE(processState().Print.DocumentKind, 1);
        QCOMPARE(processState().Print.CopyKind, 2);
        QCOMPARE(processState().Print.DocumentNumber, number);

        // A layout the settings do not know prints nothing.
        Sql(w.connection()).add(QStringLiteral("update velmosys set line5 = '9'")).exec();
        // print1 still records copy kind 1, but line5 9 has no layout, so nothing more is
        // delivered.
        click(&w, "print1");
        QCOMPARE(captured.delivered.size(), 1);
        QCOMPARE(processState().Print.CopyKind, 1);
    }

    // The rental menu's buy entry gives the purchase window; only one buy/sell window at a time.
    void openedFromTheMenus()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        // A temporary working folder gets app_path.txt holding the database folder before the main
        // window is built.
        QTemporaryDir working;
        QDir::setCurrent(working.path());
        QFile path(QStringLiteral("app_path.txt"));
        QVERIFY(path.open(QIODevice::WriteOnly));
        path.write(db.folder().toUtf8());
        path.close();
        TMainWindow main;
        main.show();
        main.ApplyMenuState(MenuState::Level1);
        dialogs.clear();

        // m_instock_r opens the flat-tax purchase window, which hides print1 and sets the shared
        // mode to buy.
        main.findChild<QAction*>(QStringLiteral("m_instock_r"))->trigger();
        QCOMPARE(main.workspace()->subWindowList().size(), 1);
        auto* buy = qobject_cast<Tmobile*>(main.workspace()->subWindowList().at(0)->widget());
        QVERIFY(buy);
        QCOMPARE(buy->kind(), TradeKind::PurchaseFlat);
        QVERIFY(buy->windowTitle().startsWith(QStringLiteral("นำเข้าโดยภาษีเหมาจ่าย..")));
        QVERIFY(!control<QPushButton>(buy, "print1")->isVisible());
        QCOMPARE(processState().TradeWindowMode, kTradeModeBuy);

        // A purchase goes to order0 and brings the vehicle in.
        dialogs.answerInput(QStringLiteral("000001"));
        Sql::insert(buy->connection(), QStringLiteral("supply"),
                    {{QStringLiteral("cust_no"), QStringLiteral("S0001")},
                     {QStringLiteral("cust_name"), QStringLiteral("เต็นท์รถมือสอง")},
                     {QStringLiteral("cust_cre"), QStringLiteral("สด")}});
        // This time the party is typed into the main page's code field instead of being found on
        // the search page.
        click(buy, "add");
        click(buy, "partyBack");
        type(buy, "partyCode", QStringLiteral("S0001"));
        pressEnter(buy, "partyCode");
        control<QComboBox>(buy, "staff")->setCurrentIndex(0);
        click(buy, "save");
        QCOMPARE(count(QStringLiteral("order0")), 1.0);
        QCOMPARE(count(QStringLiteral("invoice")), 0.0);
        // The purchase is numbered in its own series in order0, with fg_ok 1 where the sale
        // earlier had 0.
        QCOMPARE(row(QStringLiteral("select inv_no from order0")).value(0).toString(),
                 QStringLiteral("BUYV3000001"));
        QCOMPARE(row(QStringLiteral("select fg_ok from order0")).value(0).toInt(), 1);

        // While a buy window is open, the sell entry only shows a message; the window count and
        // the mode stay as they were.
        main.findChild<QAction*>(QStringLiteral("mout_stock"))->trigger();
        QCOMPARE(dialogs.texts().last(), QStringLiteral(" ปิดรายการ.. ก่อน "));
        QCOMPARE(main.workspace()->subWindowList().size(), 1);
        QCOMPARE(processState().TradeWindowMode, kTradeModeBuy);

        main.workspace()->subWindowList().at(0)->close();
        // Deletions queued by the close are run before the open flag is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!processState().TradeWindowOpen);
        main.findChild<QAction*>(QStringLiteral("mout_stock"))->trigger();
        auto* sell = qobject_cast<Tmobile*>(main.workspace()->subWindowList().at(0)->widget());
        QVERIFY(sell);
        QCOMPARE(sell->kind(), TradeKind::SaleFlat);
        // The yes answer is queued for the question closing the main window can raise.
        dialogs.answerQuestion(true);
        main.close();
        // Moves out of the temporary folder before that folder is removed at the end of scope.
        QDir::setCurrent(QDir::tempPath());
    }

    // What each kind shows: the tax system picks the kind within the mode.
    void perKindLayout_data()
    {
        // Mode and have_vat together pick one of four kinds. Flat-tax kinds show the discount
        // field and VAT kinds show the tax field instead, and only the sale kinds show the three
        // print buttons.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<TradeKind>("kind");
        QTest::addColumn<QString>("titleWords");
        QTest::addColumn<QString>("partyLabel");
        QTest::addColumn<bool>("discount");
        QTest::addColumn<QStringList>("prints");
        QTest::newRow("sale, flat tax")
            << kTradeModeSell << u"0"_s << TradeKind::SaleFlat << u"จำหน่ายโดยภาษีเหมาจ่าย.."_s << u"รหัสลูกค้า"_s
            << true << QStringList{u"ใบส่งของ"_s, u"ใบเสร็จ"_s, u"------"_s};
        QTest::newRow("sale, vat") << kTradeModeSell << u"1"_s << TradeKind::SaleVat
                                   << u"จำหน่ายโดยภาษีมูลค่าเพิ่ม.."_s << u"รหัสลูกค้า"_s << false
                                   << QStringList{u"ใบส่งสินค้า/กำกับ"_s, u"ใบเสร็จ/กำกับ"_s, u"เอกสารชุด"_s};
        QTest::newRow("purchase, flat tax")
            << kTradeModeBuy << u"0"_s << TradeKind::PurchaseFlat << u"นำเข้าโดยภาษีเหมาจ่าย.."_s << u"รหัสผู้ขาย"_s
            << true << QStringList{};
        QTest::newRow("purchase, vat") << kTradeModeBuy << u"1"_s << TradeKind::PurchaseVat
                                       << u"นำเข้าโดยภาษีมูลค่าเพิ่ม.."_s << "รหัสผู้ขาย" << false << QStringList{};
    }

    void perKindLayout()
    {
        QFETCH(int, mode);
        QFETCH(QString, haveVat);
        QFETCH(TradeKind, kind);
        QFETCH(QString, titleWords);
        QFETCH(QString, partyLabel);
        QFETCH(bool, discount);
        QFETCH(QStringList, prints);
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            Connection c;
            // The first address line has spaces at both ends and the second is empty. The expected
            // title shows the address trimmed, after one space, with the empty line dropped.
            Sql(c)
                .add(QStringLiteral("update velmosys set have_vat = :v, of_name = 'เต็นท์รถดี', of_add1 = ' 9 "
                                    "ถนนพระราม 4 ', of_add2 = ''"))
                .bind(QStringLiteral("v"), haveVat)
                .exec();
        }
        ScriptedDialogs dialogs;
        OpenWindow open(mode);
        Tmobile& w = open.window;
        QCOMPARE(w.kind(), kind);
        QCOMPARE(w.windowTitle(), titleWords + QStringLiteral(" เต็นท์รถดี 9 ถนนพระราม 4"));
        bool labelled = false;
        // Any label with the party caption counts, provided it is visible.
        for (const QLabel* label : w.findChildren<QLabel*>())
            labelled = labelled || (label->text() == partyLabel && label->isVisible());
        QVERIFY(labelled);
        QCOMPARE(control<QLineEdit>(&w, "discount")->isVisible(), discount);
        QCOMPARE(control<QLineEdit>(&w, "tax")->isVisible(), !discount);
        for (int i = 0; i < 3; ++i) {
            // control takes a C string, hence the Latin-1 conversion of print1 to print3.
            QPushButton* button =
                control<QPushButton>(&w, QStringLiteral("print%1").arg(i + 1).toLatin1().constData());
            QCOMPARE(button->isVisible(), !prints.isEmpty());
            if (!prints.isEmpty())
                QCOMPARE(button->text(), prints.at(i));
        }
        QVERIFY(!control<QPushButton>(&w, "print3")->isEnabled());
        click(&w, "add");
        click(&w, "partyBack");
        QVERIFY(!control<QPushButton>(&w, "addLine")->isVisible()); // lines wait for the saved header
    }

    // The party page shows a party's tax number and branch, refuses a wrong number with nothing
    // written, and saves both with the party, for customers and suppliers alike.
    void partyPageTaxIdentity_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("table");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("sell %s", tag) << engine << kTradeModeSell << QStringLiteral("customer");
            QTest::addRow("buy %s", tag) << engine << kTradeModeBuy << QStringLiteral("supply");
        }
    }

    void partyPageTaxIdentity()
    {
        QFETCH(Engine, engine);
        QFETCH(int, mode);
        QFETCH(QString, table);
        VT_TEST_DATABASE(db, engine);
        // P0001 starts with this tax id and branch 00002; P0002 starts with none.
        const TaxIdentity company{QStringLiteral("0105564083210"), QStringLiteral("00002")};
        // kept reads what the table holds for a party through a fresh connection, independent of
        // what the page shows.
        const auto kept = [&](const QString& code) {
            Connection c;
            return PartyTaxIdentity(c, table, code);
        };
        {
            Connection c;
            for (const auto& [code, name] :
                 {std::pair{QStringLiteral("P0001"), QStringLiteral("บริษัท ลาดพร้าวลิสซิ่ง จำกัด")},
                  {QStringLiteral("P0002"), QStringLiteral("คุณมานพ สุขใจ")}})
                Sql::insert(c, table,
                            {{QStringLiteral("cust_no"), code},
                             {QStringLiteral("cust_name"), name},
                             {QStringLiteral("cust_cre"), kCashTerm}});
            WritePartyTaxIdentity(c, table, QStringLiteral("P0001"), std::nullopt, company);
        }
        ScriptedDialogs dialogs;
        OpenWindow open(mode);
        Tmobile& w = open.window;
        click(&w, "add");
        const auto show = [&](const QString& code) {
            QTest::mouseClick(control<QRadioButton>(&w, "partyByCode"), Qt::LeftButton);
            type(&w, "partySearch", code);
            pressEnter(&w, "partySearch");
        };
        show(QStringLiteral("P0001"));
        // A party with a branch shows the branch chosen, with its number. The tax id stays
        // read-only until partyEdit.
        QCOMPARE(control<QLineEdit>(&w, "tax_id")->text(), company.taxId);
        QVERIFY(control<QRadioButton>(&w, "branchChosen")->isChecked());
        QCOMPARE(control<QLineEdit>(&w, "branchNumber")->text(), QStringLiteral("00002"));
        QVERIFY(control<QLineEdit>(&w, "tax_id")->isReadOnly());
        show(QStringLiteral("P0002"));
        QCOMPARE(control<QLineEdit>(&w, "tax_id")->text(), QString());
        QVERIFY(control<QRadioButton>(&w, "headOffice")->isChecked());

        click(&w, "partyEdit");
        // A 12-digit tax id is refused, with focus back on the field and the typed text kept;
        // nothing is stored.
        type(&w, "tax_id", QStringLiteral("110170020345"));
        click(&w, "partySave");
        QCOMPARE(dialogs.texts(), QStringList{tax_identity_texts::kBadTaxId});
        QCOMPARE(focusName(), QStringLiteral("tax_id"));
        QCOMPARE(control<QLineEdit>(&w, "tax_id")->text(), QStringLiteral("110170020345"));
        QVERIFY(kept(QStringLiteral("P0002")).isEmpty());

        dialogs.clear();
        // The 13-digit id is stored with the head-office branch, and P0001 keeps its own values.
        type(&w, "tax_id", QStringLiteral("1101700203450"));
        click(&w, "partySave");
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(kept(QStringLiteral("P0002")),
                 (TaxIdentity{QStringLiteral("1101700203450"), kHeadOfficeBranch}));
        QCOMPARE(kept(QStringLiteral("P0001")), company);

        // A new party with a branch.
        click(&w, "partyAdd");
        // partyAdd clears the fields for a new party, which is saved here with branch 00015.
        QCOMPARE(control<QLineEdit>(&w, "tax_id")->text(), QString());
        type(&w, "pageCode", QStringLiteral("P0003"));
        type(&w, "pageName", QStringLiteral("บริษัท สยามขนส่ง จำกัด"));
        type(&w, "tax_id", QStringLiteral("0105559012342"));
        QTest::mouseClick(control<QRadioButton>(&w, "branchChosen"), Qt::LeftButton);
        type(&w, "branchNumber", QStringLiteral("00015"));
        click(&w, "partySave");
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(kept(QStringLiteral("P0003")),
                 (TaxIdentity{QStringLiteral("0105559012342"), QStringLiteral("00015")}));
    }

    // A party added on the party page is checked, stored and then taken for the document.
    void addingAPartyInPlace()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addFixture();
        ScriptedDialogs dialogs;
        OpenWindow open;
        Tmobile& w = open.window;
        click(&w, "add");
        click(&w, "partyBack");
        type(&w, "partyCode", QStringLiteral("+")); // the field's hint: + and Enter adds a new party
        pressEnter(&w, "partyCode");
        QVERIFY(!control<QLineEdit>(&w, "pageCode")->isReadOnly());
        // An existing code is refused on Enter, before any other field is filled.
        type(&w, "pageCode", QStringLiteral("C0001"));
        pressEnter(&w, "pageCode");
        QCOMPARE(dialogs.texts(), QStringList{texts::kPartyCodeTaken});

        dialogs.clear();
        type(&w, "pageCode", QStringLiteral("C0002"));
        // A free code moves focus on to the name.
        pressEnter(&w, "pageCode");
        QCOMPARE(focusName(), QStringLiteral("pageName"));
        type(&w, "pageName", QStringLiteral("คุณมานี มีรถ"));
        // 30ว. without a space is refused as a credit term, and no customer row is added. 7 ว. is
        // then accepted and stored as typed.
        control<QComboBox>(&w, "pageCredit")->setEditText(QStringLiteral("30ว."));
        click(&w, "partySave");
        QCOMPARE(dialogs.texts(), QStringList{texts::kPartyBadCredit});
        QCOMPARE(count(QStringLiteral("customer")), 1.0);

        dialogs.clear();
        control<QComboBox>(&w, "pageCredit")->setEditText(QStringLiteral("7 ว."));
        click(&w, "partySave");
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(
            row(QStringLiteral("select cust_cre from customer where cust_no = 'C0002'")).value(0).toString(),
            QStringLiteral("7 ว."));
        // Using the new party sets its name and a due date of 10/08/2569 + 7 days = 17/08/2569.
        click(&w, "useParty");
        QCOMPARE(control<QLineEdit>(&w, "partyName")->text(), QStringLiteral("คุณมานี มีรถ"));
        QCOMPARE(control<QLineEdit>(&w, "dueDate")->text(), QStringLiteral("17/08/2569"));

        // An unknown code typed on the main page is refused and cleared.
        type(&w, "partyCode", QStringLiteral("X9"));
        pressEnter(&w, "partyCode");
        QCOMPARE(dialogs.texts(), QStringList{texts::kPartyNotFound});
        QCOMPARE(control<QLineEdit>(&w, "partyCode")->text(), QString());
        QCOMPARE(control<QLineEdit>(&w, "partyName")->text(), QString());
    }
};

QTEST_MAIN(TestTmobile)
#include "tst_tmobile.moc"
