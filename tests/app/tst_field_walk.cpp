#include "billing/bill_fixture.h"
#include "billing/bills.h"
#include "billing/creditor_billing_window.h"
#include "billing/debtor_billing_window.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "registers/party_registers.h"
#include "rental/rent_fixture.h"
#include "rental/rent_window.h"
#include "service/parts_drawing_window.h"
#include "service/parts_purchase_window.h"
#include "service/repair_job_window.h"
#include "service/service_registers.h"
#include "support/field_walk.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/ref_project.h"
#include "trading/tmobile.h"

#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <memory>

using namespace vt;
using namespace vt::test;

namespace {

// One record window as a clerk meets it: how it is opened and put into entry with the focus on
// its first field, how the walk goes through it, and how the typed record is saved and shown
// again from the database.
struct RecordWindow
{
    const char* name;
    std::function<QWidget*()> make;
    // Puts the window into entry with the focus where the clerk starts typing; returns the window
    // the walk goes through (a window the first one opens, or the first one itself).
    std::function<QWidget*(QWidget*)> startEntry;
    std::function<void(QWidget*)> save;
    FieldWalkRules rules;
    // What the database holds afterwards, by field name; without it the window's fields are read.
    std::function<QHash<QString, QString>()> stored = {};
    std::function<void()> fixture = {};
};

QHash<QString, QString> lastRow(const QString& statement)
{
    Connection c;
    const Rows rows = Sql(c).add(statement).open();
    QHash<QString, QString> values;
    if (rows.isEmpty())
        return values;
    for (const QString& column : rows.columns())
        values.insert(column, rows.value(rows.size() - 1, column).toString());
    return values;
}

// Renames the columns of a stored row to the fields they were typed into.
QHash<QString, QString> byField(const QHash<QString, QString>& row,
                                const QHash<QString, QString>& fieldOfColumn)
{
    QHash<QString, QString> values;
    for (auto it = fieldOfColumn.begin(); it != fieldOfColumn.end(); ++it)
        values.insert(it.value(), row.value(it.key()));
    return values;
}

void addRepairFixture()
{
    Connection c;
    Sql::insert(c, QStringLiteral("project"),
                {{QStringLiteral("pro_no"), QStringLiteral("กข-1234")},
                 {QStringLiteral("pro_name"), QStringLiteral("Toyota Vios")},
                 {QStringLiteral("pro_cust"), QStringLiteral("C0001")}});
    Sql::insert(c, QStringLiteral("car_man"),
                {{QStringLiteral("cust_no"), QStringLiteral("C0001")},
                 {QStringLiteral("cust_name"), QStringLiteral("คุณสมชาย ใจดี")},
                 {QStringLiteral("cust_cre"), QStringLiteral("30 ว.")}});
    Sql::insert(c, QStringLiteral("maker"),
                {{QStringLiteral("mak_no"), QStringLiteral("M01")},
                 {QStringLiteral("mak_name"), QStringLiteral("ช่างสมศักดิ์")}});
    Sql::insert(c, QStringLiteral("product"),
                {{QStringLiteral("pro_no"), QStringLiteral("BRK-01")},
                 {QStringLiteral("pro_name"), QStringLiteral("ผ้าเบรกหน้า")},
                 {QStringLiteral("pro_unit"), QStringLiteral("ชุด")},
                 {QStringLiteral("pro_bprice"), 600.0},
                 {QStringLiteral("pro_sprice"), 1000.0},
                 {QStringLiteral("tax_rate"), 7.0}});
    Sql::insert(c, QStringLiteral("supply"),
                {{QStringLiteral("cust_no"), QStringLiteral("S0001")},
                 {QStringLiteral("cust_name"), QStringLiteral("ร้านอะไหล่ยนต์สยาม")},
                 {QStringLiteral("cust_cre"), QStringLiteral("สด")}});
    Sql::insert(c, QStringLiteral("sale"),
                {{QStringLiteral("sale_no"), QStringLiteral("00001")},
                 {QStringLiteral("sale_name"), QStringLiteral("คุณนพดล")}});
    // Parts on hand for the drawing window.
    Sql::insert(c, QStringLiteral("ordersv1"),
                {{QStringLiteral("inv_no"), QStringLiteral("BUYP4000009")},
                 {QStringLiteral("pro_no"), QStringLiteral("BRK-01")},
                 {QStringLiteral("pro_qty"), 20.0},
                 {QStringLiteral("stk_post"), 2.0}});
}

// A repair job received for the fixture's vehicle and saved, left on screen.
void receiveJob(QWidget* window)
{
    click(window, "addButton");
    type(window, "vehicleSearch", QStringLiteral("กข"));
    pressEnter(window, "vehicleSearch");
    click(window, "vehicleOk");
    click(window, "saveButton");
}

QWidget* openedDrawing(QWidget* job)
{
    click(job, "drawPartsButton");
    auto* drawing = job->findChild<Tbetween*>();
    if (drawing)
        showActive(drawing);
    return drawing;
}

// A customer with a credit term and a discount, a salesperson and a car in stock, for the buy/sell
// window.
void addSaleFixture()
{
    Connection c;
    Sql::insert(c, QStringLiteral("customer"),
                {{QStringLiteral("cust_no"), QStringLiteral("C0001")},
                 {QStringLiteral("cust_name"), QStringLiteral("คุณสมชาย ใจดี")},
                 {QStringLiteral("cust_cre"), QStringLiteral("30 ว.")},
                 {QStringLiteral("cust_disc"), 500.0}});
    Sql::insert(c, QStringLiteral("sale"),
                {{QStringLiteral("sale_no"), QStringLiteral("00001")},
                 {QStringLiteral("sale_name"), QStringLiteral("คุณนพดล ขายเก่ง")}});
    Sql::insert(c, QStringLiteral("project"),
                {{QStringLiteral("pro_no"), QStringLiteral("กข-1234")},
                 {QStringLiteral("pro_name"), QStringLiteral("Toyota Vios 1.5 E")},
                 {QStringLiteral("pro_unit"), QStringLiteral("คัน")},
                 {QStringLiteral("pro_total"), 1.0},
                 {QStringLiteral("pro_bprice"), 310000.0},
                 {QStringLiteral("pro_sprice"), 365000.0},
                 {QStringLiteral("cut_stock"), QStringLiteral("1")}});
}

// A new sale with its customer chosen on the party page, back on the header.
void startSale(QWidget* window)
{
    click(window, "add");
    QTest::mouseClick(control<QRadioButton>(window, "partyByCode"), Qt::LeftButton);
    type(window, "partySearch", QStringLiteral("C0001"));
    pressEnter(window, "partySearch");
    click(window, "useParty");
    control<QComboBox>(window, "staff")->setCurrentIndex(0);
}

// The payment recorded for a bill, by the panel's field names.
QHash<QString, QString> storedPayment(const QString& bill)
{
    Connection c;
    const BillPayment payment = ReadBillPayment(c, bill);
    return {{QStringLiteral("edCash"), QString::number(payment.cash)},
            {QStringLiteral("edCheque"), QString::number(payment.cheque)},
            {QStringLiteral("edBank"), payment.bank.trimmed()},
            {QStringLiteral("edBranch"), payment.branch.trimmed()},
            {QStringLiteral("edChequeNo"), payment.chequeNumber.trimmed()},
            {QStringLiteral("edPayDate"), payment.payDate}};
}

const QDateTime kRentNow(QDate(2007, 3, 1), QTime(10, 0));

std::function<void(QWidget*)> clicking(const char* button)
{
    return [button](QWidget* window) { click(window, QString::fromLatin1(button)); };
}

std::function<QWidget*(QWidget*)> clickingToStart(const char* button)
{
    return [button](QWidget* window) {
        click(window, QString::fromLatin1(button));
        return window;
    };
}

RecordWindow registerWindow(const char* name, std::function<QWidget*()> make, FieldWalkRules rules = {})
{
    return {name, std::move(make), clickingToStart("addButton"), clicking("saveButton"), std::move(rules)};
}

// A party's credit term is chosen from its list of terms, its tax number must check, and a
// customer's structured postcode is five digits.
const FieldWalkRules kPartyRules{.values = {{QStringLiteral("cust_cre"), QStringLiteral("สด")},
                                            {QStringLiteral("tax_id"), QStringLiteral("0105536000160")},
                                            {QStringLiteral("addr_postcode"), QStringLiteral("10400")}}};

const QList<RecordWindow>& recordWindows()
{
    static const QList<RecordWindow> windows = {
        registerWindow(
            "TRef_Customer", [] { return new TRef_Customer; }, kPartyRules),
        registerWindow(
            "TRef_Supply", [] { return new TRef_Supply; }, kPartyRules),
        registerWindow("TRef_Sale", [] { return new TRef_Sale; }),
        registerWindow("TRef_Driver", [] { return new TRef_Driver; }),
        registerWindow("TRef_Car_Man", [] { return new TRef_Car_Man; }),
        registerWindow("TRef_Part_Sql", [] { return new TRef_Part_Sql; }),
        registerWindow("TRef_Maker_Sql", [] { return new TRef_Maker_Sql; }),
        registerWindow("TRef_Project", [] { return new TRef_Project; }),
        {"TRent_Car rent out",
         [] { return new TRent_Car; },
         clickingToStart("add"),
         clicking("save"),
         // The vehicle's name comes from the registry with its number.
         {.values = {{QStringLiteral("vehicleCode"), QStringLiteral("กข-1001")},
                     {QStringLiteral("rentDate"), QStringLiteral("02/03/2007")}},
          .passOver = {QStringLiteral("vehicleName")}},
         {},
         [] {
             Connection c;
             AddRentalVehicle(c, {QStringLiteral("กข-1001"), QStringLiteral("Toyota Vios")});
             Sql::insert(c, QStringLiteral("nation"),
                         {{QStringLiteral("nation_name"), QStringLiteral("อังกฤษ")}});
         }},
        {"TRent_Car return",
         [] { return new TRent_Car; },
         [](QWidget* window) {
             click(window, "return");
             lineEdit(window, "returnDateEntry")->setFocus();
             return window;
         },
         clicking("returnSave"),
         {.values = {{QStringLiteral("returnDateEntry"), QStringLiteral("03/03/2007")}}},
         [] {
             const QHash<QString, QString> row =
                 lastRow(QStringLiteral("select mile_return, fuel_return from v_rent"));
             return QHash<QString, QString>{
                 {QStringLiteral("returnMileEntry"), row.value(QStringLiteral("mile_return"))},
                 {QStringLiteral("returnFuelEntry"),
                  QString::number(row.value(QStringLiteral("fuel_return")).toDouble() / 10)}};
         },
         [] {
             Connection c;
             AddRentalVehicle(c, {QStringLiteral("กข-1001"), QStringLiteral("Toyota Vios")});
             SaveRental(c, ReadRentSetup(c), TypedRental(QStringLiteral("กข-1001"), kRentNow),
                        kRentNow.date());
         }},
        {"TService_Car received",
         [] { return new TService_Car; },
         [](QWidget* window) {
             click(window, "addButton");
             type(window, "vehicleSearch", QStringLiteral("กข"));
             pressEnter(window, "vehicleSearch");
             click(window, "vehicleOk");
             return window;
         },
         clicking("saveButton"),
         {},
         {},
         addRepairFixture},
        {"TService_Car finished",
         [] { return new TService_Car; },
         [](QWidget* window) {
             receiveJob(window);
             click(window, "finishedButton");
             return window;
         },
         clicking("saveButton"),
         {},
         {},
         addRepairFixture},
        {"TService_Car handed back",
         [] { return new TService_Car; },
         [](QWidget* window) {
             receiveJob(window);
             click(window, "handBackButton");
             return window;
         },
         clicking("saveButton"),
         {},
         {},
         addRepairFixture},
        {"Tbetween",
         [] { return new TService_Car; },
         [](QWidget* window) {
             receiveJob(window);
             QWidget* drawing = openedDrawing(window);
             click(drawing, "addButton");
             return drawing;
         },
         clicking("saveLine"),
         {.values = {{QStringLiteral("searchText"), QStringLiteral("BRK-01")}}},
         [] { return lastRow(QStringLiteral("select qty, p_peru, disc from service1 order by auto")); },
         addRepairFixture},
        {"Tmobile sale header",
         [] { return new Tmobile(kTradeModeSell); },
         [](QWidget* window) {
             startSale(window);
             QWidget* first = window->findChild<QWidget*>(QStringLiteral("date"));
             first->setFocus();
             return window;
         },
         clicking("save"),
         {},
         [] {
             return byField(lastRow(QStringLiteral("select inv_date, cust_disc, ref_order from invoice")),
                            {{QStringLiteral("inv_date"), QStringLiteral("date")},
                             {QStringLiteral("cust_disc"), QStringLiteral("discount")},
                             {QStringLiteral("ref_order"), QStringLiteral("reference")}});
         },
         addSaleFixture},
        {"Tmobile sale line",
         [] { return new Tmobile(kTradeModeSell); },
         [](QWidget* window) {
             startSale(window);
             click(window, "save");
             click(window, "addLine");
             return window;
         },
         clicking("lineOk"),
         // One car on hand: typing over the shown 1 must leave 1, not 11.
         {.values = {{QStringLiteral("code"), QStringLiteral("กข-1234")},
                     {QStringLiteral("quantity"), QStringLiteral("1")}}},
         [] {
             return byField(lastRow(QStringLiteral("select pro_qty, unit_price, discount from invoice1 order by auto")),
                            {{QStringLiteral("pro_qty"), QStringLiteral("quantity")},
                             {QStringLiteral("unit_price"), QStringLiteral("unitPrice")},
                             {QStringLiteral("discount"), QStringLiteral("lineDiscount")}});
         },
         addSaleFixture},
        {"TP_Bill2",
         [] { return new TP_Bill2; },
         [](QWidget* window) {
             lineEdit(window, "edFrom")->setText(QStringLiteral("01/04/2549"));
             lineEdit(window, "edTo")->setText(QStringLiteral("30/04/2549"));
             click(window, "btRun");
             click(window, "btEdit");
             return window;
         },
         clicking("btSave"),
         {},
         [] { return storedPayment(QStringLiteral("049041C0001")); },
         [] {
             Connection c;
             addSales(c);
         }},
        {"TR_Bill",
         [] { return new TR_Bill; },
         [](QWidget* window) {
             control<QComboBox>(window, "cbMonth")->setCurrentText(QStringLiteral("04"));
             control<QComboBox>(window, "cbYear")->setCurrentText(QStringLiteral("2549"));
             click(window, "btRun");
             click(window, "btEdit");
             return window;
         },
         clicking("btSave"),
         {},
         [] { return storedPayment(QStringLiteral("049043S0001")); },
         [] {
             Connection c;
             Sql::insert(c, QStringLiteral("supply"),
                         {{QStringLiteral("cust_no"), QStringLiteral("S0001")},
                          {QStringLiteral("cust_name"), QStringLiteral("บริษัท รถดี จำกัด")}});
             addDocument(c, QStringLiteral("order0"),
                         {QStringLiteral("BYRX3000001"), QStringLiteral("10/04/2549"), QStringLiteral("S0001"), 100});
         }},
        {"Tmobile_service",
         [] { return new Tmobile_service; },
         [](QWidget* window) {
             click(window, "add");
             QTest::mouseClick(control<QRadioButton>(window, "partyByCode"), Qt::LeftButton);
             type(window, "partySearch", QStringLiteral("S0001"));
             pressEnter(window, "partySearch");
             click(window, "useParty");
             control<QComboBox>(window, "staff")->setCurrentIndex(0);
             click(window, "save");
             click(window, "addLine");
             return window;
         },
         clicking("lineOk"),
         {.values = {{QStringLiteral("code"), QStringLiteral("BRK-01")}}},
         [] {
             return byField(lastRow(QStringLiteral("select pro_qty, unit_price, discount from ordersv1 where "
                                                   "inv_no <> 'BUYP4000009' order by auto")),
                            {{QStringLiteral("pro_qty"), QStringLiteral("quantity")},
                             {QStringLiteral("unit_price"), QStringLiteral("unitPrice")},
                             {QStringLiteral("discount"), QStringLiteral("lineDiscount")}});
         },
         addRepairFixture},
    };
    return windows;
}

} // namespace

class TestFieldWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        processState() = ProcessState();
        Clock::fix(kRentNow);
    }
    void cleanup() { Clock::release(); }

    void everyRecordWindow_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("index");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}})
            for (int i = 0; i < recordWindows().size(); ++i)
                QTest::addRow("%s/%s", tag, recordWindows().at(i).name) << engine << i;
    }

    // A clerk enters a record by Enter alone, typing into each field as the focus reaches it:
    // defaults are replaced, not appended to, dates take their digits, a slider keeps the focus
    // while it moves, and everything typed is what the window shows once it is saved and read back.
    void everyRecordWindow()
    {
        QFETCH(Engine, engine);
        QFETCH(int, index);
        const RecordWindow& record = recordWindows().at(index);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.answerInput(QStringLiteral("000001")); // the first number of each document kind
        if (record.fixture)
            record.fixture();
        processState().Login.UserLevel = 1;
        std::unique_ptr<QWidget> window(record.make());
        showActive(window.get());
        QPointer<QWidget> walked = record.startEntry(window.get());
        QVERIFY(walked);
        const FieldWalk walk = WalkFieldsByEnter(walked, record.rules);
        const QString route = walk.visited.join(QLatin1Char(' ')) + QStringLiteral(" → ") + walk.stoppedAt;
        QVERIFY2(walk.fault.isEmpty(), qPrintable(walk.fault + QStringLiteral("\n") + route));
        QVERIFY2(!walk.typed.isEmpty(), qPrintable(route));
        record.save(walked);
        const QStringList told = dialogs.texts(ScriptedDialogs::Kind::Information) +
                                 dialogs.texts(ScriptedDialogs::Kind::Warning) +
                                 dialogs.texts(ScriptedDialogs::Kind::Error);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n')) + QStringLiteral("\n") + route));
        const QStringList differences = record.stored ? DifferencesFromStored(record.stored(), walk)
                                                      : DifferencesFromTyped(walked, walk, record.rules);
        QVERIFY2(differences.isEmpty(),
                 qPrintable(differences.join(QLatin1Char('\n')) + QStringLiteral("\n") + route));
    }
};

QTEST_MAIN(TestFieldWalk)
#include "tst_field_walk.moc"
