#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "service/parts_drawing_window.h"
#include "service/parts_stock.h"
#include "service/repair_job_window.h"
#include "service/repair_texts.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>

using namespace vt;
using namespace Qt::StringLiterals;
using namespace vt::test;
namespace texts = vt::repair_texts;

namespace {

void setTaxMode(Connection& c, const QString& haveVat, const QString& typeVat)
{
    Sql(c)
        .add(u"update velmosys set have_vat = :h, type_vat = :t"_s)
        .bind(u"h"_s, haveVat)
        .bind(u"t"_s, typeVat)
        .exec();
}

void addRegisters(Connection& c)
{
    Sql::insert(c, u"project"_s,
                {{u"pro_no"_s, u"กข-1234"_s},
                 {u"pro_name"_s, u"Toyota Vios"_s},
                 {u"pro_brand"_s, u"Toyota"_s},
                 {u"pro_model"_s, u"Vios 1.5"_s},
                 {u"pro_color"_s, u"ขาว"_s},
                 {u"pro_cust"_s, u"C0001"_s}});
    Sql::insert(c, u"car_man"_s,
                {{u"cust_no"_s, u"C0001"_s},
                 {u"cust_name"_s, u"คุณสมชาย ใจดี"_s},
                 {u"cust_add1"_s, u"12 ถนนพหลโยธิน"_s},
                 {u"cust_cre"_s, u"30 ว."_s}});
    Sql::insert(c, u"maker"_s,
                {{u"mak_no"_s, u"M01"_s}, {u"mak_name"_s, u"ช่างสมศักดิ์"_s}, {u"mak_com"_s, 10.0}});
    Sql::insert(c, u"product"_s,
                {{u"pro_no"_s, u"BRK-01"_s},
                 {u"pro_name"_s, u"ผ้าเบรกหน้า"_s},
                 {u"pro_unit"_s, u"ชุด"_s},
                 {u"pro_total"_s, 3.0},
                 {u"pro_sprice"_s, 1000.0},
                 {u"tax_rate"_s, 7.0}});
    Sql::insert(c, u"product"_s,
                {{u"pro_no"_s, u"0LAB"_s},
                 {u"pro_name"_s, u"ค่าแรงเปลี่ยนผ้าเบรก"_s},
                 {u"pro_unit"_s, u"ครั้ง"_s},
                 {u"pro_sprice"_s, 500.0},
                 {u"tax_rate"_s, 7.0}});
}

Tbetween* drawingWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* drawing = qobject_cast<Tbetween*>(widget); drawing && drawing->isVisible())
            return drawing;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* drawing = qobject_cast<Tbetween*>(widget); drawing && drawing->isVisible())
            return drawing;
    return nullptr;
}

// Draws a line through the entry panel: the part chosen by code, then quantity, price, discount.
void drawLine(Tbetween* drawing, const QString& code, const QString& quantity)
{
    click(drawing, u"addButton"_s);
    type(drawing, u"searchText"_s, code);
    pressEnter(drawing, u"searchText"_s);
    type(drawing, u"qty"_s, quantity);
    click(drawing, u"saveLine"_s);
}

QSqlRecord storedJob(const QString& number)
{
    Connection c;
    return ReadRepairJob(c, number);
}

} // namespace

class TestRepairWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::fix(QDateTime(QDate(2026, 8, 10), QTime(9, 0)));
        processState().Login.UserLevel = 1;
    }
    void cleanup() { Clock::release(); }

    void jobThroughItsStages_data() { addEngineRows(); }

    // A job received in VAT mode, parts and a charge drawn, moved through the stages; after each
    // line change the job holds the amounts of the job rules.
    void jobThroughItsStages()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        {
            Connection c;
            setTaxMode(c, u"1"_s, u"0"_s);
            addRegisters(c);
        }
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        auto window = std::make_unique<TService_Car>();
        showActive(window.get());
        QVERIFY(!window->findChild<QWidget*>(u"sumBox"_s)->isVisibleTo(window.get()));
        QVERIFY(!enabled(window.get(), u"sheetButton"_s));

        click(window.get(), u"addButton"_s);
        QCOMPARE(lineEdit(window.get(), u"serv_no"_s)->text(), kNewJobNumber);
        type(window.get(), u"vehicleSearch"_s, u"กข"_s);
        pressEnter(window.get(), u"vehicleSearch"_s);
        click(window.get(), u"vehicleOk"_s);
        QCOMPARE(lineEdit(window.get(), u"brand"_s)->text(), u"Toyota"_s);
        QCOMPARE(lineEdit(window.get(), u"cust_name"_s)->text(), u"คุณสมชาย ใจดี"_s);
        control<QComboBox>(window.get(), u"maker_name"_s)->setCurrentText(u"ช่างสมศักดิ์"_s);
        type(window.get(), u"damage"_s, u"เบรกมีเสียงดัง"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), QStringList());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList());
        QCOMPARE(window->mode(), EditMode::Normal);
        const QString number = window->shownNumber();
        QCOMPARE(number, u"SERV2000001"_s);
        QSqlRecord job = storedJob(number);
        QCOMPARE(job.value(u"tax"_s).toInt(), 7);
        QCOMPARE(job.value(u"maker_no"_s).toString(), u"M01"_s);
        QCOMPARE(job.value(u"cust_cre"_s).toString(), u"30 ว."_s);
        QCOMPARE(job.value(u"total"_s).toDouble(), 0.0);

        click(window.get(), u"drawPartsButton"_s);
        Tbetween* drawing = drawingWindow();
        QVERIFY(drawing);
        QVERIFY(!window->isEnabled());
        showActive(drawing);
        QCOMPARE(control<QLabel>(drawing, u"serv_no"_s)->text(), number);

        // 3 on hand: 4 refused, 3 taken.
        dialogs.clear();
        drawLine(drawing, u"BRK"_s, u"4"_s);
        QCOMPARE(dialogs.texts(), QStringList{texts::kNotEnough + u" : BRK-01 ผ้าเบรกหน้า"_s});
        QCOMPARE(lineEdit(drawing, u"stockBox"_s)->text(), u"3"_s);
        type(drawing, u"qty"_s, u"3"_s);
        click(drawing, u"saveLine"_s);
        {
            Connection c;
            QCOMPARE(PartStockOnHand(c, u"BRK-01"_s), 0.0);
            const RepairJobAmounts expected = StoredRepairJobAmounts(c, number, u"0"_s);
            job = storedJob(number);
            QCOMPARE(job.value(u"sum"_s).toDouble(), 3000.0);
            QCOMPARE(job.value(u"stax"_s).toDouble(), 210.0);
            QCOMPARE(job.value(u"total"_s).toDouble(), 3210.0);
            QCOMPARE(job.value(u"for_maker"_s).toDouble(), expected.makerShare);
            QCOMPARE(job.value(u"for_maker"_s).toDouble(), 300.0);
        }
        // A service charge never touches stock, whatever is on hand; the panel says so beside the
        // stock, and the line saves without a box to close.
        dialogs.clear();
        drawLine(drawing, u"0L"_s, u"2"_s);
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(control<QLabel>(drawing, u"stockNote"_s)->text(), texts::kServiceCharge);
        QCOMPARE(storedJob(number).value(u"total"_s).toDouble(), 4280.0);

        // Editing the part's line without choosing it again keeps its rate.
        gridView(drawing, u"lines"_s)->setCurrentIndex(gridView(drawing, u"lines"_s)->model()->index(0, 0));
        click(drawing, u"editButton"_s);
        QCOMPARE(lineEdit(drawing, u"stockBox"_s)->text(), u"3"_s);
        type(drawing, u"qty"_s, u"2"_s);
        click(drawing, u"saveLine"_s);
        {
            Connection c;
            const Rows lines = ReadRepairLines(c, number);
            QCOMPARE(lines.number(0, u"qty"_s), 2.0);
            QCOMPARE(lines.number(0, u"tax_rate"_s), 7.0);
            QCOMPARE(PartStockOnHand(c, u"BRK-01"_s), 1.0);
        }
        QCOMPARE(storedJob(number).value(u"total"_s).toDouble(), 3210.0);

        // Pictures of the two windows for a person to look at.
        const QString shots = qEnvironmentVariable("VT_SCREENSHOT_DIR");
        if (!shots.isEmpty() && engine == Engine::SQLite) {
            click(drawing, u"addButton"_s);
            type(drawing, u"searchText"_s, u"BRK"_s);
            pressEnter(drawing, u"searchText"_s);
            QVERIFY(drawing->grab().save(shots + u"/parts_drawing.png"_s));
            click(drawing, u"cancelLine"_s);
        }
        drawing->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!shots.isEmpty() && engine == Engine::SQLite)
            QVERIFY(window->grab().save(shots + u"/repair_job_vat.png"_s));
        QVERIFY(window->isEnabled());
        QCOMPARE(window->shownNumber(), number);
        QCOMPARE(lineEdit(window.get(), u"shownBox"_s)->text(), u"3,000.00"_s);

        click(window.get(), u"finishedButton"_s);
        type(window.get(), u"fini_date"_s, u"12082569"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(storedJob(number).value(u"process"_s).toInt(), 1);
        click(window.get(), u"handBackButton"_s);
        showActive(window.get());
        lineEdit(window.get(), u"recv_date"_s)->setFocus();
        type(window.get(), u"recv_date"_s, u"15082569"_s);
        lineEdit(window.get(), u"status"_s)->setFocus(); // leaving the field sets the due date
        click(window.get(), u"saveButton"_s);
        job = storedJob(number);
        QCOMPARE(job.value(u"process"_s).toInt(), 2);
        QCOMPARE(job.value(u"recv_date"_s).toString(), u"15/08/2569"_s);
        QCOMPARE(job.value(u"due_date"_s).toString(), u"14/09/2569"_s);
        QCOMPARE(job.value(u"total"_s).toDouble(), 3210.0);

        // A VAT job is cancelled rather than deleted; where the company lets its administrators
        // delete, a job with lines is still not deleted.
        dialogs.clear();
        click(window.get(), u"deleteButton"_s);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information),
                 QStringList{cancel_texts::kDeleteRefused});
        {
            Connection c;
            SetTaxDocumentDeleteAllowed(c, true);
        }
        dialogs.clear();
        click(window.get(), u"deleteButton"_s);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), QStringList{texts::kJobHasLines});

        // Deleting the last lines zeroes the job.
        click(window.get(), u"drawPartsButton"_s);
        drawing = drawingWindow();
        showActive(drawing);
        for (int i = 0; i < 2; ++i) {
            dialogs.answerQuestion(true);
            click(drawing, u"deleteButton"_s);
        }
        job = storedJob(number);
        QCOMPARE(job.value(u"sum"_s).toDouble(), 0.0);
        QCOMPARE(job.value(u"total"_s).toDouble(), 0.0);
        QCOMPARE(job.value(u"stax"_s).toDouble(), 0.0);
        QCOMPARE(job.value(u"for_maker"_s).toDouble(), 0.0);
        drawing->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void refusedSaveKeepsTyping_data() { addEngineRows(); }

    void refusedSaveKeepsTyping()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        {
            Connection c;
            addRegisters(c);
        }
        ScriptedDialogs dialogs;
        auto window = std::make_unique<TService_Car>();
        showActive(window.get());
        // No job yet: drawing parts says so and opens nothing.
        click(window.get(), u"drawPartsButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{texts::kNoJob});
        QVERIFY(!drawingWindow());

        dialogs.clear();
        click(window.get(), u"addButton"_s);
        click(window.get(), u"vehicleCancel"_s);
        type(window.get(), u"serv_date"_s, u"31022569"_s);
        type(window.get(), u"status"_s, u"กันชนบุบ"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{texts::kBadReceivedDate});
        QCOMPARE(window->mode(), EditMode::Add);
        QCOMPARE(lineEdit(window.get(), u"status"_s)->text(), u"กันชนบุบ"_s);
        dialogs.clear();
        type(window.get(), u"serv_date"_s, u"10082569"_s);
        type(window.get(), u"discount"_s, u"ห้าสิบ"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{texts::kBadDiscount});
        QCOMPARE(window->mode(), EditMode::Add);
        Connection c;
        QCOMPARE(RepairJobOrder({u"SERV"_s, false, u"0"_s}).count(c), 0);
    }

    void sheetChoosersAndWording_data() { addEngineRows(); }

    // The repair sheet from the toolbar, the search by vehicle, the customer chooser behind an
    // empty caretaker code, and the service side's wording.
    void sheetChoosersAndWording()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        QString number;
        {
            Connection c;
            addRegisters(c);
            Sql(c).add(u"update sevrsys set catagory = '1'"_s).exec();
            Sql::insert(c, u"customer"_s,
                        {{u"cust_no"_s, u"00007"_s},
                         {u"cust_name"_s, u"บริษัท ขนส่งดี จำกัด"_s},
                         {u"cust_add1"_s, u"9 ถนนสุขุมวิท"_s},
                         {u"cust_add4"_s, u"ชลบุรี"_s},
                         {u"cust_tel"_s, u"038-111222"_s},
                         {u"cust_cre"_s, u"30 ว."_s}});
            RepairJob job;
            job.receivedDate = u"01/08/2569"_s;
            job.vehicleCode = u"กข-1234"_s;
            job.caretakerCode = u"C0001"_s;
            number = SaveRepairJob(c, {u"SERV"_s, false, u"0"_s}, job).value_or(QString());
        }
        test::CapturedOutput captured;
        auto window = std::make_unique<TService_Car>();
        showActive(window.get());
        QCOMPARE(window->shownNumber(), number);

        for (const char* hidden : {"firstButton", "lastButton"})
            QVERIFY(!control(window.get(), QString::fromLatin1(hidden))->isVisibleTo(window.get()));
        for (const char* shown : {"priorButton", "nextButton", "refreshButton"})
            QVERIFY(control(window.get(), QString::fromLatin1(shown))->isVisibleTo(window.get()));
        QStringList captions;
        for (QLabel* label : window->findChildren<QLabel*>())
            captions.append(label->text());
        QVERIFY(captions.contains(u"วันที่รับแจ้ง"_s));
        QVERIFY(captions.contains(u"เงื่อนไข"_s));

        // A picture of the window for people to look at.
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT"))
            QVERIFY(window->grab().save(qEnvironmentVariable("VT_SCREENSHOT")));
        click(window.get(), u"sheetButton"_s);
        QCOMPARE(captured.delivered.size(), 1);
        QCOMPARE(captured.delivered.first().first.number, number);
        QCOMPARE(captured.delivered.first().second, OutputMode::Preview);

        click(window.get(), u"vehicleButton"_s);
        type(window.get(), u"vehicleSearchText"_s, u"กข"_s);
        QCOMPARE(cellText(gridView(window.get(), u"jobsByVehicle"_s), 0, 1), number);
        pressEnter(window.get(), u"vehicleSearchText"_s);
        QVERIFY(lineEdit(window.get(), u"ser_no1"_s)->isVisible());

        click(window.get(), u"editButton"_s);
        lineEdit(window.get(), u"cust_no"_s)->clear();
        pressEnter(window.get(), u"cust_no"_s);
        QVERIFY(lineEdit(window.get(), u"customerSearch"_s)->isVisible());
        type(window.get(), u"customerSearch"_s, u"00007"_s);
        click(window.get(), u"customerOk"_s);
        QCOMPARE(lineEdit(window.get(), u"cust_name"_s)->text(), u"บริษัท ขนส่งดี จำกัด"_s);
        QCOMPARE(lineEdit(window.get(), u"cust_add4"_s)->text(), u"ชลบุรี"_s);
        QCOMPARE(lineEdit(window.get(), u"cust_tel"_s)->text(), u"038-111222"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(storedJob(number).value(u"cust_no"_s).toString(), u"00007"_s);
        QCOMPARE(storedJob(number).value(u"cust_cre"_s).toString(), u"30 ว."_s);
    }

    void sheetSwitchesTaxSystem_data() { addEngineRows(); }

    // Once a sheet is printed, new jobs are numbered in the tax system of the service settings; the
    // job list keeps walking its series until it is read again after a delete.
    void sheetSwitchesTaxSystem()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        // Each series asks for its first number once.
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        dialogs.answerInput(u"000001"_s);
        QString flatJob;
        {
            Connection c;
            setTaxMode(c, u"0"_s, u"0"_s);
            addRegisters(c);
            Sql(c).add(u"update sevrsys set f_per1 = '1'"_s).exec();
            RepairJob job;
            job.receivedDate = u"01/08/2569"_s;
            job.vehicleCode = u"กข-1234"_s;
            flatJob = SaveRepairJob(c, {u"SERV"_s, false, u"0"_s}, job).value_or(QString());
        }
        QCOMPARE(flatJob, u"SERV1000001"_s);
        test::CapturedOutput captured;
        auto window = std::make_unique<TService_Car>();
        showActive(window.get());
        QVERIFY(window->findChild<QWidget*>(u"sumBox"_s)->isVisibleTo(window.get()));
        click(window.get(), u"sheetButton"_s);
        QCOMPARE(captured.delivered.size(), 1);
        QVERIFY(!window->findChild<QWidget*>(u"sumBox"_s)->isVisibleTo(window.get()));

        click(window.get(), u"addButton"_s);
        type(window.get(), u"vehicleSearch"_s, u"กข"_s);
        pressEnter(window.get(), u"vehicleSearch"_s);
        click(window.get(), u"vehicleOk"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(window->mode(), EditMode::Normal);
        const QString vatJob = window->shownNumber();
        QCOMPARE(vatJob, u"SERV2000001"_s);
        // The list still walks the flat-tax series.
        click(window.get(), u"refreshButton"_s);
        QCOMPARE(window->shownNumber(), flatJob);

        dialogs.answerQuestion(true);
        click(window.get(), u"deleteButton"_s);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information).last(), texts::kDeleted);
        QCOMPARE(window->shownNumber(), vatJob);
    }

    void levelFourSeesNoEditOrDelete_data() { addEngineRows(); }

    void levelFourSeesNoEditOrDelete()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        processState().Login.UserLevel = 4;
        auto window = std::make_unique<TService_Car>();
        showActive(window.get());
        QVERIFY(!control(window.get(), u"editButton"_s)->isVisibleTo(window.get()));
        QVERIFY(!control(window.get(), u"deleteButton"_s)->isVisibleTo(window.get()));
        QVERIFY(control(window.get(), u"addButton"_s)->isVisibleTo(window.get()));
    }
};

QTEST_MAIN(TestRepairWindows)
#include "tst_repair_windows.moc"
