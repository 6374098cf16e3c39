#include "app/cash_drawer.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "rent_fixture.h"
#include "rental/rent_records.h"
#include "rental/rent_texts.h"
#include "rental/rent_window.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimeEdit>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;
namespace texts = vt::rent_texts;

namespace {

const QDateTime kNow(QDate(2007, 3, 1), QTime(10, 0));

void setDrawer(bool inUse)
{
    Connection c;
    Sql(c)
        .add(u" update rent_sys set cash_drawer=:p1, com_port='0' "_s)
        .bind(u"p1"_s, inUse ? u"1"_s : u"0"_s)
        .exec();
}

void addFixture()
{
    Connection c;
    AddRentalVehicle(c, {u"กข-1001"_s, u"Toyota Vios"_s});
    AddRentalVehicle(c, {u"กข-1002"_s, u"Honda City"_s});
    Sql::insert(c, u"nation"_s, {{u"nation_name"_s, u"อังกฤษ"_s}});
    Sql::insert(c, u"country"_s, {{u"country_name"_s, u"England"_s}});
    Sql::insert(c, u"driver_man"_s, {{u"cust_no"_s, u"00001"_s}, {u"cust_name"_s, u"นายสมศักดิ์ ขับดี"_s}});
}

QString page(QWidget* w)
{
    return control<QStackedWidget>(w, "pages")->currentWidget()->objectName();
}

void shoot(QWidget* w, const char* name)
{
    const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// Through the lookup page by vehicle number, back to the main page.
void chooseVehicle(QWidget* w, const QString& code)
{
    click(w, "vehicleLookup");
    QCOMPARE(page(w), u"vehiclePage"_s);
    type(w, "vehiclePageText", code);
    pressEnter(w, "vehiclePageText");
    shoot(w, "rental-vehicle-lookup.png");
    click(w, "vehiclePageBack");
    QCOMPARE(page(w), u"mainPage"_s);
}

// A new rental typed out at 10:00 on 01/03/2007 for two days.
void typeRental(QWidget* w, const QString& code)
{
    click(w, "add");
    type(w, "renterName", u"John Smith"_s);
    QCOMPARE(lineEdit(w, "driver")->text(), u"John Smith"_s);
    type(w, "passport", u"P1234567"_s);
    type(w, "hotel", u"โรงแรมริมหาด"_s);
    chooseVehicle(w, code);
    lineEdit(w, "rentDate")->setText(u"01/03/2550"_s);
    control<QTimeEdit>(w, "rentTime")->setTime(QTime(10, 0));
    type(w, "days", u"2"_s);
    pressEnter(w, "days");
}

struct OpenWindow
{
    OpenWindow() : window(OpenCashDrawer) { showActive(&window); }
    TRent_Car window;
};

int rentalRows()
{
    Connection c;
    return int(Sql(c).add(u"select count(*) as n from v_rent"_s).open().number(0, u"n"_s));
}

} // namespace

class TestRentWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::fix(kNow);
        processState() = ProcessState();
        processState().Login.UserLevel = 1;
    }
    void cleanup()
    {
        Clock::release();
        qunsetenv("VT_COM1");
    }

    // Rented through the lookup, refused a second time, returned late, returned again on time.
    void rentAndReturn_data() { addEngineRows(); }
    void rentAndReturn()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        setDrawer(true);
        PseudoTerminal line;
        QVERIFY(line.isReady());
        qputenv("VT_COM1", line.device().toLocal8Bit());
        ScriptedDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.answerInput(u"000001"_s);
        OpenWindow open;
        TRent_Car& w = open.window;
        QCOMPARE(w.windowTitle(), texts::kWindowTitle);
        QVERIFY(!enabled(&w, "printRental") && !enabled(&w, "printReturn") && !enabled(&w, "printFine"));

        typeRental(&w, u"กข-1001"_s);
        QCOMPARE(lineEdit(&w, "vehicleName")->text(), u"Toyota Vios"_s);
        QCOMPARE(lineEdit(&w, "price")->text(), u"1500"_s);
        QCOMPARE(lineEdit(&w, "deposit")->text(), u"5000"_s);
        QCOMPARE(lineEdit(&w, "grandTotal")->text(), u"8,000.00"_s);
        QVERIFY(!control<QWidget>(&w, "total")->isVisibleTo(&w)); // no VAT: no "Total", no "Vat 7%"
        shoot(&w, "rental-main-page.png");
        click(&w, "save");
        QCOMPARE(w.mode(), EditMode::Normal);
        QCOMPARE(lineEdit(&w, "rentalNumber")->text(), u"RENT1000001"_s);
        QCOMPARE(line.received(), QByteArray("0"));
        const RentRow saved = *w.shownRental();
        QCOMPARE(saved.status, u"1"_s);
        QCOMPARE(saved.stockPost, 1.0);
        QCOMPARE(saved.borrowed, kNow);
        QVERIFY(!saved.returned.isValid());
        QVERIFY(enabled(&w, "printRental") && !enabled(&w, "printReturn") && !enabled(&w, "printFine"));

        // The vehicle is out: the lookup lists only what can be rented; asked for every vehicle, it
        // shows why this one cannot, and refuses it.
        click(&w, "add");
        click(&w, "vehicleLookup");
        QCOMPARE(columnTexts(gridView(&w, "vehiclePageGrid"), 0), QStringList{u"กข-1002"_s});
        QCOMPARE(columnTexts(gridView(&w, "vehiclePageGrid"), 2), QStringList{texts::kRentable});
        click(&w, "everyVehicle");
        QCOMPARE(columnTexts(gridView(&w, "vehiclePageGrid"), 0), (QStringList{u"กข-1002"_s, u"กข-1001"_s}));
        QCOMPARE(columnTexts(gridView(&w, "vehiclePageGrid"), 2),
                 (QStringList{texts::kRentable, texts::kStateOutOnRent}));
        click(&w, "vehiclePageBack");
        dialogs.clear();
        chooseVehicle(&w, u"กข-1001"_s);
        QCOMPARE(dialogs.texts().last(), texts::kOutOnRent);
        QCOMPARE(lineEdit(&w, "vehicleCode")->text(), QString());
        click(&w, "cancel");
        QCOMPARE(lineEdit(&w, "rentalNumber")->text(), u"RENT1000001"_s);

        // Back a day and a half late.
        click(&w, "return");
        QCOMPARE(page(&w), u"returnPage"_s);
        lineEdit(&w, "returnDateEntry")->setText(u"04/03/2550"_s);
        control<QTimeEdit>(&w, "returnTimeEntry")->setTime(QTime(22, 0));
        pressEnter(&w, "returnTimeEntry");
        QCOMPARE(lineEdit(&w, "fineUnits")->text(), u"2"_s);
        QCOMPARE(lineEdit(&w, "fineAmount")->text(), u"1000"_s);
        QCOMPARE(control<QLabel>(&w, "returnStatus")->text(), texts::kLate);
        type(&w, "returnMileEntry", u"121000"_s);
        shoot(&w, "rental-return-late.png");
        click(&w, "returnSave");
        QCOMPARE(lineEdit(&w, "returnReturnNumber")->text(), u"RETN1000001"_s);
        QCOMPARE(lineEdit(&w, "returnFineNumber")->text(), u"FINE1000001"_s);
        QCOMPARE(line.received(), QByteArray("0"));
        click(&w, "returnBack");
        RentRow back = *w.shownRental();
        QCOMPARE(back.status, u"3"_s);
        QCOMPARE(back.fineUnits, 2.0);
        QCOMPARE(back.fineAmount, 1000.0);
        QCOMPARE(back.mileReturn, u"121000"_s);
        QCOMPARE(lineEdit(&w, "returnNumber")->text(), u"RETN1000001"_s);
        QVERIFY(enabled(&w, "printRental") && enabled(&w, "printReturn") && enabled(&w, "printFine"));
        Connection c;
        QCOMPARE(CheckRentable(c, u"กข-1001"_s), RentCheck::Rentable);

        // Again, on time, with the fine overwritten: the numbers stay.
        click(&w, "return");
        click(&w, "returnNow");
        QCOMPARE(control<QLabel>(&w, "returnStatus")->text(), texts::kOnTime);
        type(&w, "fineAmount", u"800"_s);
        click(&w, "returnSave");
        click(&w, "returnBack");
        back = *w.shownRental();
        QCOMPARE(back.status, u"2"_s);
        QCOMPARE(back.returnNumber, u"RETN1000001"_s);
        QCOMPARE(back.fineNumber, u"FINE1000001"_s);
        QCOMPARE(back.fineAmount, 800.0);
        QCOMPARE(dialogs.unanswered(), 0);
    }

    // A save the checks refuse keeps the window in its mode with everything typed, and the drawer shut.
    void refusedSaveKeepsWhatWasTyped_data()
    {
        addEngineColumn();
        QTest::addColumn<bool>("rentedMeanwhile");
        QTest::addColumn<QString>("message");
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("%s rented meanwhile", tag) << engine << true << texts::kOutOnRent;
            QTest::addRow("%s first number refused", tag) << engine << false << numbering_texts::kNotANumber;
        }
    }
    void refusedSaveKeepsWhatWasTyped()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, rentedMeanwhile);
        QFETCH(QString, message);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        setDrawer(true);
        PseudoTerminal line;
        QVERIFY(line.isReady());
        qputenv("VT_COM1", line.device().toLocal8Bit());
        ScriptedDialogs dialogs;
        OpenWindow open;
        TRent_Car& w = open.window;
        typeRental(&w, u"กข-1001"_s);
        if (rentedMeanwhile) {
            dialogs.answerInput(u"000001"_s);
            Connection other;
            QCOMPARE(
                SaveRental(other, ReadRentSetup(other), TypedRental(u"กข-1001"_s, kNow), kNow.date()).outcome,
                RentSaveOutcome::Saved);
        } else {
            dialogs.answerInput(u"12ab56"_s);
        }
        const int before = rentalRows();
        click(&w, "save");
        QVERIFY(dialogs.texts().contains(message));
        QCOMPARE(w.mode(), EditMode::Add);
        QCOMPARE(rentalRows(), before);
        QCOMPARE(lineEdit(&w, "renterName")->text(), u"John Smith"_s);
        QCOMPARE(lineEdit(&w, "passport")->text(), u"P1234567"_s);
        QCOMPARE(lineEdit(&w, "hotel")->text(), u"โรงแรมริมหาด"_s);
        QCOMPARE(lineEdit(&w, "vehicleCode")->text(), u"กข-1001"_s);
        QCOMPARE(lineEdit(&w, "days")->text(), u"2"_s);
        QCOMPARE(lineEdit(&w, "rentDate")->text(), u"01/03/2550"_s);
        QVERIFY(enabled(&w, "save"));
        QCOMPARE(line.received(), QByteArray());

        // Corrected, it saves: another vehicle, or a proper first number.
        if (rentedMeanwhile)
            chooseVehicle(&w, u"กข-1002"_s);
        else
            dialogs.answerInput(u"000001"_s);
        click(&w, "save");
        QCOMPARE(w.mode(), EditMode::Normal);
        QCOMPARE(rentalRows(), before + 1);
        QCOMPARE(line.received(), QByteArray("0"));
    }

    // A number typed by hand is checked like one chosen, and the row takes the typed vehicle.
    void vehicleTypedByHand_data() { addEngineRows(); }
    void vehicleTypedByHand()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        OpenWindow open;
        TRent_Car& w = open.window;
        typeRental(&w, u"กข-1001"_s);
        click(&w, "save");
        click(&w, "add");
        type(&w, "renterName", u"Jane Doe"_s);
        type(&w, "vehicleCode", u"กข-1001"_s);
        pressEnter(&w, "vehicleCode");
        QCOMPARE(dialogs.texts().last(), texts::kOutOnRent);
        type(&w, "vehicleCode", u"กข-1002"_s);
        pressEnter(&w, "vehicleCode");
        QCOMPARE(lineEdit(&w, "vehicleName")->text(), u"Honda City"_s);
        click(&w, "save");
        QCOMPARE(w.shownRental()->vehicleCode, u"กข-1002"_s);
        QCOMPARE(w.shownRental()->vehicleName, u"Honda City"_s);
    }

    // The earlier renter comes with the particulars no field shows; the search page moves the list.
    void searches_data() { addEngineRows(); }
    void searches()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addFixture();
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        {
            Connection c;
            RentRow earlier = TypedRental(u"กข-1001"_s, kNow.addDays(-10));
            earlier.agent = u"Sunny Tours"_s;
            earlier.magazine = u"Travel Asia"_s;
            QCOMPARE(SaveRental(c, ReadRentSetup(c), earlier, kNow.date()).outcome, RentSaveOutcome::Saved);
        }
        OpenWindow open;
        TRent_Car& w = open.window;
        click(&w, "add");
        click(&w, "renterLookup");
        type(&w, "renterPageText", u"John"_s);
        pressEnter(&w, "renterPageText");
        click(&w, "renterPageBack");
        QCOMPARE(lineEdit(&w, "renterName")->text(), u"John Smith"_s);
        QCOMPARE(lineEdit(&w, "passport")->text(), u"P1234567"_s);
        click(&w, "driverLookup");
        type(&w, "driverPageText", u"นายสม"_s);
        pressEnter(&w, "driverPageText");
        click(&w, "driverPageBack");
        QCOMPARE(lineEdit(&w, "driver")->text(), u"นายสมศักดิ์ ขับดี"_s);
        chooseVehicle(&w, u"กข-1002"_s);
        lineEdit(&w, "rentDate")->setText(u"01/03/2550"_s);
        click(&w, "save");
        QCOMPARE(w.shownRental()->agent, u"Sunny Tours"_s);
        QCOMPARE(w.shownRental()->magazine, u"Travel Asia"_s);
        QCOMPARE(w.shownRental()->rentalNumber, u"RENT1000002"_s);

        click(&w, "search");
        QCOMPARE(page(&w), u"searchPage"_s);
        click(&w, "searchPageChoice1");
        type(&w, "searchPageText", u"rent1000001"_s); // numbers ignore letter case
        pressEnter(&w, "searchPageText");
        QCOMPARE(lineEdit(&w, "searchPageText")->text(), u"RENT1000001"_s);
        click(&w, "searchPageBack");
        QCOMPARE(w.shownRental()->rentalNumber, u"RENT1000001"_s);
    }

    // The demo lot's late return on the main page, with its photograph, for looking at; only when asked for.
    void demoScreenshot()
    {
        if (qEnvironmentVariableIsEmpty("VT_SCREENSHOT_DIR"))
            QSKIP("VT_SCREENSHOT_DIR not set");
        NewDatabaseOptions demo;
        demo.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, demo);
        ScriptedDialogs dialogs;
        OpenWindow open;
        click(&open.window, "lastButton");
        QTest::qWait(50);
        shoot(&open.window, "rental-demo-late.png");
    }

    void levelFourSeesNoEditOrDelete_data() { addEngineRows(); }
    void levelFourSeesNoEditOrDelete()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        processState().Login.UserLevel = 4;
        ScriptedDialogs dialogs;
        OpenWindow open;
        QVERIFY(!control(&open.window, "edit")->isVisibleTo(&open.window));
        QVERIFY(!control(&open.window, "delete")->isVisibleTo(&open.window));
        QVERIFY(control(&open.window, "add")->isVisibleTo(&open.window));
    }
};

QTEST_MAIN(TestRentWindow)
#include "tst_rent_window.moc"
