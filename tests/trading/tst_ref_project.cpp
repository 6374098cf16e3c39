/*
 * Tests the vehicle registry window by clicking through its toolbar, form and side pages on fresh
 * test databases, and checks both what it shows and what it writes to the project table. Each case
 * seeds vehicles and related rows (types, caretakers, sale lines, picture files) through direct
 * SQL, opens the window at a fixed size and types text key by key so Thai characters arrive. The
 * database is then read back to confirm which columns changed and which stayed. ScriptedDialogs
 * records messages and answers questions and file choices, so each answer has to be queued before
 * the click that asks for it.
 */
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/record_grid.h"
#include "trading/ref_project.h"
#include "trading/status_lamps.h"
#include "trading/vehicle_form.h"
#include "trading/vehicle_pages.h"
#include "trading/vehicle_picture.h"
#include "widgets/record_toolbar.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace vt;
using test::click;
using test::ScriptedDialogs;
using Kind = test::ScriptedDialogs::Kind;
using test::type;
namespace texts = vt::ref_project_texts;

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// Every vehicle starts with pro_no and a name made of a fixed prefix plus the code. An entry in
// more that names an existing column replaces its value instead of adding a second one, so passing
// pro_name "Toyota Vios" yields a single pro_name. Other entries are appended.
void addVehicle(Connection& c, const QString& code, Values more = {})
{
    Values values{{QStringLiteral("pro_no"), code},
                  {QStringLiteral("pro_name"), QString(QStringLiteral("รถ ") + code)}};
    for (const auto& [column, value] : more) {
        const auto same =
            std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; });
        if (same != values.end())
            same->second = value;
        else
            values.append({column, value});
    }
    Sql::insert(c, QStringLiteral("project"), values);
}

QSqlRecord vehicleRow(Connection& c, const QString& code)
{
    // The code is bound as a parameter rather than pasted into the SQL, so codes with Thai letters
    // or dashes arrive as typed.
    const Rows rows = Sql(c)
                          .add(QStringLiteral("select * from project where pro_no = :code"))
                          .bind(QStringLiteral("code"), code)
                          .open();
    // An empty record means no vehicle has that code; deleteAsksFirst checks isEmpty on it.
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

int vehicleCount(Connection& c)
{
    // The count is aliased as n so it can be read by column name on every engine.
    return Sql(c)
        .add(QStringLiteral("select count(*) as n from project"))
        .open()
        .value(0, QStringLiteral("n"))
        .toInt();
}

std::unique_ptr<TRef_Project> openRegistry()
{
    auto window = std::make_unique<TRef_Project>();
    // Delete-on-close is off so the unique_ptr stays the window's only owner.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // A fixed size keeps the layout, and the screenshot in demoVehicleScreenshot, the same from
    // run to run.
    window->resize(1360, 640);
    window->show();
    return window;
}

void typeInto(TRef_Project& window, const QString& column, const QString& text)
{
    // The cast yields null when the column has no field or the field is not a line edit, and
    // QVERIFY2 then fails with the column name. It returns only from this helper.
    auto* field = qobject_cast<QLineEdit*>(window.form()->field(column));
    QVERIFY2(field && !field->isReadOnly(), qPrintable(column));
    field->clear();
    // Key by key, Thai included (keyClicks takes ASCII only).
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void writeJpeg(const QString& file, QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save does not create folders, so a missing picture folder fails here rather than
    // later.
    QVERIFY(image.save(file, "JPG"));
}

// Pins Clock to 10:00 on the given day for the object's lifetime. The destructor releases it, so a
// check that returns early still restores the real clock.
struct FixedClock
{
    explicit FixedClock(const QDate& day) { Clock::fix(QDateTime(day, QTime(10, 0))); }
    ~FixedClock() { Clock::release(); }
};

} // namespace

class TestRefProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusLampsAndQuantity_data() { test::addEngineRows(); }

    void statusLampsAndQuantity()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        const QDate today(2026, 12, 13);
        FixedClock clock(today);
        Connection c;
        // Expiry dates are stored as Thai date text, so they are written relative to the pinned
        // day.
        const QString todayText = ThaiDateText(today);
        const QString yesterdayText = ThaiDateText(today.addDays(-1));
        // A: registration ends today and insurance ended yesterday; it also has a unit and
        // caretaker C1, so quantity and caretaker can be checked.
        addVehicle(c, QStringLiteral("A"),
                   {{QStringLiteral("license_end"), todayText},
                    {QStringLiteral("warn_end"), yesterdayText},
                    {QStringLiteral("pro_unit"), QStringLiteral("คัน")},
                    {QStringLiteral("pro_cust"), QStringLiteral("C1")}});
        // B: registration ended yesterday and the insurance end is an empty string.
        addVehicle(c, QStringLiteral("B"),
                   {{QStringLiteral("license_end"), yesterdayText},
                    {QStringLiteral("warn_end"), QStringLiteral("")}});
        // C: only the insurance end is set, to today; its registration end is left unset.
        addVehicle(c, QStringLiteral("C"), {{QStringLiteral("warn_end"), todayText}});
        Sql::insert(c, QStringLiteral("car_man"),
                    Values{{QStringLiteral("cust_no"), QStringLiteral("C1")},
                           {QStringLiteral("cust_name"), QStringLiteral("คุณดูแล")}});
        // These are three sale lines of quantity 1 for A with different stk_post values. The
        // quantity expected below is 1, so the form does not count every one of them.
        for (double stockPost : {2.0, 2.0})
            Sql::insert(c, QStringLiteral("order1"),
                        Values{{QStringLiteral("inv_no"), QStringLiteral("X")},
                               {QStringLiteral("pro_no"), QStringLiteral("A")},
                               {QStringLiteral("pro_qty"), 1.0},
                               {QStringLiteral("stk_post"), stockPost}});
        Sql::insert(c, QStringLiteral("invoice1"),
                    Values{{QStringLiteral("inv_no"), QStringLiteral("Y")},
                           {QStringLiteral("pro_no"), QStringLiteral("A")},
                           {QStringLiteral("pro_qty"), 1.0},
                           {QStringLiteral("stk_post"), 1.0}});

        auto window = openRegistry();
        VehicleForm* form = window->form();
        // The registry opens on the first vehicle by code, A.
        QCOMPARE(form->text(QStringLiteral("pro_no")), QStringLiteral("A"));
        QCOMPARE(form->quantityText(), QStringLiteral("1"));
        QCOMPARE(form->caretakerName(), QStringLiteral("คุณดูแล"));

        // code, registration text and lamp, insurance text and lamp (0 red, 1 yellow, 2 green)
        const QList<std::tuple<QString, QString, int, QString, int>> expected{
            {QStringLiteral("A"), QStringLiteral("ทะเบียนปกติ"), 2, QStringLiteral("ไม่มีประกันภัย"), 0},
            {QStringLiteral("B"), QStringLiteral("ทะเบียนขาด"), 0, QStringLiteral("ไม่ระบุประกันภัย"), 1},
            {QStringLiteral("C"), QStringLiteral("ไม่ระบุทะเบียน"), 1, QStringLiteral("มีประกันภัย"), 2},
        };
        // The table shows that an end date of today still counts as valid (green) and yesterday as
        // lapsed (red). An empty or unset end gives the unspecified text with the middle lamp.
        // Each pass checks the shown vehicle and then steps to the next.
        for (const auto& [code, registration, registrationLamp, insurance, insuranceLamp] : expected) {
            QCOMPARE(form->text(QStringLiteral("pro_no")), code);
            QCOMPARE(form->registrationStatus()->text(), registration);
            QCOMPARE(form->registrationStatus()->litLamp(), registrationLamp);
            QCOMPARE(form->insuranceStatus()->text(), insurance);
            QCOMPARE(form->insuranceStatus()->litLamp(), insuranceLamp);
            click(window->toolbar()->next);
        }
        // C has no caretaker and nothing bought: its quantity and caretaker do not linger from A.
        QCOMPARE(form->quantityText(), QStringLiteral("0"));
        QCOMPARE(form->caretakerName(), QString());
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    void editTouchesOnlyItsColumns_data() { test::addEngineRows(); }

    void editTouchesOnlyItsColumns()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        // Seeds columns the form is not expected to touch. It also sets warn_beg, fp and
        // cut_stock, which the save below writes over.
        addVehicle(c, QStringLiteral("กข-1"),
                   {{QStringLiteral("pro_total"), 2.0},
                    {QStringLiteral("tax_rate"), 7.0},
                    {QStringLiteral("f_vat"), QStringLiteral("1")},
                    {QStringLiteral("in_stock"), QStringLiteral("1")},
                    {QStringLiteral("fine"), 55.0},
                    {QStringLiteral("pro_pack"), QStringLiteral("ลัง")},
                    {QStringLiteral("option2"), QStringLiteral("เดิม")},
                    {QStringLiteral("pro_rorder"), 3.0},
                    {QStringLiteral("warn_beg"), QStringLiteral("01/01/2560")},
                    {QStringLiteral("fp"), QStringLiteral("X")},
                    {QStringLiteral("cut_stock"), QStringLiteral("0")},
                    {QStringLiteral("rent_d"), 9.0},
                    {QStringLiteral("pro_bprice"), 300000.5}});
        addVehicle(c, QStringLiteral("กข-2"));

        auto window = openRegistry();
        // Two edits in a row show that a second save still updates the same row and leaves the
        // window on it.
        for (const QString& name : {QStringLiteral("ชื่อใหม่"), QStringLiteral("ชื่อใหม่อีก")}) {
            click(window->toolbar()->edit);
            QCOMPARE(window->mode(), EditMode::Edit);
            // The code is the key of the update and cannot be changed while editing.
            QVERIFY(qobject_cast<QLineEdit*>(window->form()->field(QStringLiteral("pro_no")))->isReadOnly());
            typeInto(*window, QStringLiteral("pro_name"), name);
            click(window->toolbar()->save);
            QCOMPARE(window->mode(), EditMode::Normal);
            QCOMPARE(window->form()->text(QStringLiteral("pro_no")), QStringLiteral("กข-1"));
        }
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));

        // Every seeded column the form does not show keeps its value. cut_stock, warn_beg and fp
        // come back as 1, an empty string and empty, so the save writes those three.
        const QSqlRecord row = vehicleRow(c, QStringLiteral("กข-1"));
        QCOMPARE(row.value(QStringLiteral("pro_name")).toString(), QStringLiteral("ชื่อใหม่อีก"));
        QCOMPARE(row.value(QStringLiteral("pro_total")).toDouble(), 2.0);
        QCOMPARE(row.value(QStringLiteral("tax_rate")).toDouble(), 7.0);
        QCOMPARE(row.value(QStringLiteral("f_vat")).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(QStringLiteral("in_stock")).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(QStringLiteral("fine")).toDouble(), 55.0);
        QCOMPARE(row.value(QStringLiteral("pro_pack")).toString(), QStringLiteral("ลัง"));
        QCOMPARE(row.value(QStringLiteral("option2")).toString(), QStringLiteral("เดิม"));
        QCOMPARE(row.value(QStringLiteral("pro_rorder")).toDouble(), 3.0);
        QCOMPARE(row.value(QStringLiteral("rent_d")).toDouble(), 9.0);
        QCOMPARE(row.value(QStringLiteral("pro_bprice")).toDouble(), 300000.5);
        QCOMPARE(row.value(QStringLiteral("cut_stock")).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(QStringLiteral("warn_beg")).toString(), QString());
        // An empty string, not NULL, is what the edit stores in warn_beg.
        QVERIFY(!row.value(QStringLiteral("warn_beg")).isNull());
        QCOMPARE(row.value(QStringLiteral("fp")).toString(), QString());
        // The other vehicle's name is still its default, so the update touched only one row.
        QCOMPARE(vehicleRow(c, QStringLiteral("กข-2")).value(QStringLiteral("pro_name")).toString(),
                 QStringLiteral("รถ กข-2"));
    }

    void newVehicle_data() { test::addEngineRows(); }

    void newVehicle()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("Z-9"));
        auto window = openRegistry();
        // Add fills defaults: the placeholder picture temp.jpg, a selling price of 0 and a
        // quantity of 0. Navigation and search are off while adding; the picture button stays on.
        click(window->toolbar()->add);
        VehicleForm* form = window->form();
        QCOMPARE(window->mode(), EditMode::Add);
        QCOMPARE(form->text(QStringLiteral("pro_pict")), QStringLiteral("temp.jpg"));
        QCOMPARE(form->text(QStringLiteral("pro_sprice")), QStringLiteral("0"));
        QCOMPARE(form->quantityText(), QStringLiteral("0"));
        QVERIFY(!window->toolbar()->next->isEnabled());
        QVERIFY(window->pictureButton()->isEnabled());
        QVERIFY(!form->searchButton()->isEnabled());

        // The code mixes a digit, Thai letters and a dash to check it is stored as typed.
        typeInto(*window, QStringLiteral("pro_no"), QStringLiteral("1กข-77"));
        typeInto(*window, QStringLiteral("pro_name"), QStringLiteral("Toyota Yaris"));
        typeInto(*window, QStringLiteral("pro_sprice"), QStringLiteral("419000"));
        click(window->toolbar()->save);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(window->mode(), EditMode::Normal);
        // After an add the registry shows the last vehicle of the list.
        QCOMPARE(form->text(QStringLiteral("pro_no")), QStringLiteral("Z-9"));

        // Columns missing from the form get insert defaults: rent_d 0, cut_stock 1, empty fp and
        // f_vat, and pro_total 0.
        const QSqlRecord row = vehicleRow(c, QStringLiteral("1กข-77"));
        QCOMPARE(row.value(QStringLiteral("pro_name")).toString(), QStringLiteral("Toyota Yaris"));
        QCOMPARE(row.value(QStringLiteral("pro_pict")).toString(), QStringLiteral("temp.jpg"));
        QCOMPARE(row.value(QStringLiteral("pro_sprice")).toDouble(), 419000.0);
        QCOMPARE(row.value(QStringLiteral("rent_d")).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("cut_stock")).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(QStringLiteral("fp")).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("pro_total")).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("f_vat")).toString(), QString());
    }

    void badInputChangesNothing_data()
    {
        // Declares the engine column, followed by the mode ("add" or "edit"), the column to type
        // into, the text typed and the one message expected.
        test::addEngineColumn();
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each number message is kNotANumber with the field's label filled in through arg.
        const QString number = texts::kNotANumber;
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            // Tags join the engine and the description, e.g. "sqlite add, price emptied". The
            // QTestData is returned so the remaining columns can be streamed after the engine.
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(
                           qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(tag), QLatin1String(what))))
                       << engine;
            };
            row("add, price emptied") << "add"
                                      << "pro_sprice"
                                      << "" << number.arg(QStringLiteral("ราคาขาย"));
            row("add, letters in rate") << "add"
                                        << "pro_rprice"
                                        << "12a" << number.arg(QStringLiteral("ราคาเช่ารายวัน"));
            row("edit, deposit emptied") << "edit"
                                         << "earn"
                                         << "" << number.arg(QStringLiteral("มัดจำ"));
            // A thousands separator is refused just like letters.
            row("edit, thousands separator") << "edit"
                                             << "pro_bprice"
                                             << "1,200" << number.arg(QStringLiteral("ราคาซื้อ"));
            row("edit, letters in fine rate") << "edit"
                                              << "fine_c"
                                              << "สิบ" << number.arg(QStringLiteral("อัตราค่าปรับ"));
            // Only the missing-code row expects kNoCode instead of a number message.
            row("add, no code") << "add"
                                << "pro_no"
                                << "" << texts::kNoCode;
        }
    }

    void badInputChangesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, mode);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        // The vehicle is seeded with a purchase price and deposit, so emptying or spoiling those
        // fields would show in the row if anything were written.
        addVehicle(c, QStringLiteral("A-1"),
                   {{QStringLiteral("pro_bprice"), 100.0}, {QStringLiteral("earn"), 50.0}});
        const QSqlRecord before = vehicleRow(c, QStringLiteral("A-1"));

        auto window = openRegistry();
        // Edit applies to A-1, the only vehicle.
        click(mode == QLatin1String("add") ? window->toolbar()->add : window->toolbar()->edit);
        // A new row gets the free code B-2 unless the code itself is the field under test, so the
        // typed text is the only fault.
        if (mode == QLatin1String("add") && column != QLatin1String("pro_no"))
            typeInto(*window, QStringLiteral("pro_no"), QStringLiteral("B-2"));
        // The name is typed in every case, so the checks below can show that a refused save keeps
        // the typing on screen.
        typeInto(*window, QStringLiteral("pro_name"), QStringLiteral("ไม่ควรถูกบันทึก"));
        typeInto(*window, column, typed);
        click(window->toolbar()->save);

        // Exactly one message is shown. Mode, the enabled save button and the typed name all stay,
        // so the clerk can correct the field. The table still holds only A-1, exactly as before.
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(EditModeText(window->mode()), mode);
        QVERIFY(window->toolbar()->save->isEnabled());
        QCOMPARE(window->form()->text(QStringLiteral("pro_name")), QStringLiteral("ไม่ควรถูกบันทึก"));
        QCOMPARE(vehicleCount(c), 1);
        QCOMPARE(vehicleRow(c, QStringLiteral("A-1")), before);
    }

    void duplicateCode_data() { test::addEngineRows(); }

    void duplicateCode()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("กข-1"));
        auto window = openRegistry();
        click(window->toolbar()->add);
        typeInto(*window, QStringLiteral("pro_no"), QStringLiteral("กข-1"));
        // Return on the code field checks the code at once and reports kCodeExists.
        QTest::keyClick(window->form()->field(QStringLiteral("pro_no")), Qt::Key_Return);
        QCOMPARE(dialogs.texts(), QStringList{texts::kCodeExists});

        // Saved anyway: the unique key refuses it and the first vehicle stays as it was.
        dialogs.clear();
        typeInto(*window, QStringLiteral("pro_name"), QStringLiteral("ซ้ำ"));
        click(window->toolbar()->save);
        // The refused save shows kCodeTakenOnSave, a separate message from the Enter check, and
        // stays in Add mode.
        QCOMPARE(dialogs.texts(), QStringList{texts::kCodeTakenOnSave});
        QCOMPARE(window->mode(), EditMode::Add);
        QCOMPARE(vehicleCount(c), 1);
        QCOMPARE(vehicleRow(c, QStringLiteral("กข-1")).value(QStringLiteral("pro_name")).toString(),
                 QStringLiteral("รถ กข-1"));

        // A free code passes on Enter and moves on to the name.
        dialogs.clear();
        typeInto(*window, QStringLiteral("pro_no"), QStringLiteral("กข-2"));
        QTest::keyClick(window->form()->field(QStringLiteral("pro_no")), Qt::Key_Return);
        QVERIFY(dialogs.messages().isEmpty());
        // Saving with the free code then adds the second vehicle.
        click(window->toolbar()->save);
        QCOMPARE(vehicleCount(c), 2);
    }

    void vehicleDeletedWhileEditing()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("A"));
        auto window = openRegistry();
        click(window->toolbar()->edit);
        // The row disappears behind the window between edit and save.
        Sql(c).add(QStringLiteral("delete from project")).exec();
        click(window->toolbar()->save);
        // The save reports the missing vehicle with its code appended, keeps Edit mode, and does
        // not insert it again.
        QCOMPARE(dialogs.texts(), QStringList{texts::kDeletedMeanwhile + QStringLiteral(" : A")});
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(vehicleCount(c), 0);
    }

    void photographs()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        // The picture folder lies inside the test database's folder.
        const QString pictures = db.folder() + QStringLiteral("picture/");
        writeJpeg(pictures + QStringLiteral("red.jpg"), Qt::red);
        // A readable picture outside the picture folder must not be reachable through the code.
        writeJpeg(db.folder() + QStringLiteral("outside.jpg"), Qt::blue);
        Connection c;
        addVehicle(c, QStringLiteral("1"), {{QStringLiteral("pro_pict"), QStringLiteral("red.jpg")}});
        // Vehicle 2's path climbs out of the picture folder to the file written above.
        addVehicle(c, QStringLiteral("2"), {{QStringLiteral("pro_pict"), QStringLiteral("../outside.jpg")}});
        // The code holds 16 characters, so an absolute path must be short.
        const QString absolute = QStringLiteral("/tmp/vt-abs.jpg");
        writeJpeg(absolute, Qt::green);
        addVehicle(c, QStringLiteral("3"), {{QStringLiteral("pro_pict"), absolute}});
        // Vehicle 4 names a file that does not exist.
        addVehicle(c, QStringLiteral("4"), {{QStringLiteral("pro_pict"), QStringLiteral("missing.jpg")}});

        const QImage red(pictures + QStringLiteral("red.jpg"));
        const QImage placeholder(pictures + QStringLiteral("temp.jpg"));
        // The new database comes with temp.jpg as the placeholder picture.
        QVERIFY(!placeholder.isNull());
        auto window = openRegistry();
        VehicleForm* form = window->form();
        // Vehicle 1 shows its own picture with the normal caption. Vehicles 2, 3 and 4 (path
        // outside the folder, absolute path, missing file) each show the placeholder and the
        // not-found caption.
        QCOMPARE(form->picture(), red);
        QCOMPARE(form->pictureCaption(), QStringLiteral("รหัสรูป"));
        for (int vehicle = 2; vehicle <= 4; ++vehicle) {
            click(window->toolbar()->next);
            QCOMPARE(form->text(QStringLiteral("pro_no")), QString::number(vehicle));
            QCOMPARE(form->picture(), placeholder);
            QCOMPARE(form->pictureCaption(), QStringLiteral("ไม่พบรูป ..."));
        }
        // Removes the absolute-path file once it is no longer needed.
        QFile::remove(absolute);
        // Back on vehicle 1 the caption is normal again, so the not-found caption does not carry
        // over.
        click(window->toolbar()->first);
        QCOMPARE(form->pictureCaption(), QStringLiteral("รหัสรูป"));

        // The picture page lists the folder's photographs; the chosen one becomes the code.
        click(window->toolbar()->edit);
        click(window->pictureButton());
        PicturePage* page = window->picturePage();
        QCOMPARE(window->currentPage(), page);
        const QList<QListWidgetItem*> found =
            page->files()->findItems(QStringLiteral("temp.jpg"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The folder holds red.jpg and temp.jpg, so there are two entries; outside.jpg sits one
        // level up and is not listed.
        QCOMPARE(page->files()->count(), 2);
        page->files()->setCurrentItem(found.first());
        // Cancel discards the selection, so the code stays red.jpg.
        click(page->cancelButton());
        QCOMPARE(form->text(QStringLiteral("pro_pict")), QStringLiteral("red.jpg"));
        click(window->pictureButton());
        page->files()->setCurrentItem(
            page->files()->findItems(QStringLiteral("temp.jpg"), Qt::MatchExactly).first());
        // Use writes the chosen name into the form, returns to it, and shows that picture.
        click(page->useButton());
        QCOMPARE(window->currentPage(), form);
        QCOMPARE(form->text(QStringLiteral("pro_pict")), QStringLiteral("temp.jpg"));
        QCOMPARE(form->picture(), placeholder);
        click(window->toolbar()->save);
        QCOMPARE(vehicleRow(c, QStringLiteral("1")).value(QStringLiteral("pro_pict")).toString(),
                 QStringLiteral("temp.jpg"));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    // A photograph from outside the data folder is copied into picture/ under a safe name and used;
    // a different photograph of that name is replaced only when the clerk agrees.
    void photographFromAnywhere()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("1"));
        QTemporaryDir camera;
        // A Thai file name with a space and parentheses, saved as PNG.
        const QString white = camera.filePath(QStringLiteral("รถ ขาว (1).png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(white, "PNG"));
        // A different picture whose copy gets the same name, because its base name matches; it is
        // saved as JPEG in a subfolder.
        const QString other = camera.filePath(QStringLiteral("sub/รถ ขาว (1).jpg"));
        QVERIFY(QDir().mkpath(camera.filePath(QStringLiteral("sub"))));
        writeJpeg(other, Qt::black);
        // Expected copy name: each space and parenthesis becomes an underscore, so " (1)" turns
        // into "__1_", and the extension becomes .jpg.
        const QString copied = db.folder() + QStringLiteral("picture/รถ_ขาว__1_.jpg");

        auto window = openRegistry();
        VehicleForm* form = window->form();
        click(window->toolbar()->edit);
        click(window->pictureButton());
        // The file choice is queued before the click that opens the file dialog.
        dialogs.answerFileName(white);
        click(window->picturePage()->fromFileButton());
        QCOMPARE(window->currentPage(), form);
        QCOMPARE(form->text(QStringLiteral("pro_pict")), QStringLiteral("รถ_ขาว__1_.jpg"));
        // The source file stays where it was; it is copied, not moved.
        QVERIFY(QFile::exists(white));
        QCOMPARE(QImage(copied).pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(form->picture(), QImage(copied));

        // The same photograph again: used as it is, nothing asked.
        click(window->pictureButton());
        dialogs.answerFileName(white);
        click(window->picturePage()->fromFileButton());
        // Choosing the same photograph again reuses the copy without asking.
        QCOMPARE(dialogs.texts(Kind::Question), QStringList());

        // Another photograph of the same name: the clerk declines, then agrees.
        const QString question =
            vehicle_picture_texts::kReplaceQuestion.arg(QStringLiteral("รถ_ขาว__1_.jpg"));
        click(window->pictureButton());
        dialogs.answerFileName(other);
        // Declining the replacement keeps the picture page open and the white copy in place.
        dialogs.answerQuestion(false);
        click(window->picturePage()->fromFileButton());
        QCOMPARE(dialogs.texts(Kind::Question), QStringList{question});
        QCOMPARE(window->currentPage(), window->picturePage());
        QCOMPARE(QImage(copied).pixelColor(5, 5), QColor(Qt::white));
        dialogs.answerFileName(other);
        // Agreeing replaces the copy with the black picture. Lightness under 40 rather than exact
        // black allows for lossy JPEG.
        dialogs.answerQuestion(true);
        click(window->picturePage()->fromFileButton());
        QVERIFY(QImage(copied).pixelColor(5, 5).lightness() < 40);

        // Not a picture at all.
        QFile text(camera.filePath(QStringLiteral("notes.jpg")));
        // A text file with a .jpg name.
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a photo") > 0);
        text.close();
        click(window->pictureButton());
        dialogs.answerFileName(text.fileName());
        click(window->picturePage()->fromFileButton());
        // The warning names the file with native separators, and nothing is copied into the
        // picture folder.
        QCOMPARE(dialogs.texts(Kind::Warning), QStringList{vehicle_picture_texts::kUnreadable.arg(
                                                   QDir::toNativeSeparators(text.fileName()))});
        QVERIFY(!QFile::exists(db.folder() + QStringLiteral("picture/notes.jpg")));
        click(window->picturePage()->cancelButton());

        // The saved code is still the first copied name, whose file now holds the replacement.
        click(window->toolbar()->save);
        QCOMPARE(vehicleRow(c, QStringLiteral("1")).value(QStringLiteral("pro_pict")).toString(),
                 QStringLiteral("รถ_ขาว__1_.jpg"));
    }

    void pickers()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("A"));
        // Replaces the database's type list with two known types.
        Sql(c).add(QStringLiteral("delete from type")).exec();
        for (const auto& [code, name] : {std::pair{"01", "รถเก๋ง"}, std::pair{"02", "รถกระบะ"}})
            Sql::insert(c, QStringLiteral("type"),
                        Values{{QStringLiteral("type_no"), QString::fromUtf8(code)},
                               {QStringLiteral("type_name"), QString::fromUtf8(name)}});
        // Caretaker codes differ in letter case so the case-insensitive search can be checked.
        for (const auto& [code, name] : {std::pair{"A01", "Somchai"}, std::pair{"b02", "Malee Dee"}})
            Sql::insert(c, QStringLiteral("car_man"),
                        Values{{QStringLiteral("cust_no"), QString::fromUtf8(code)},
                               {QStringLiteral("cust_name"), QString::fromUtf8(name)}});
        auto window = openRegistry();
        VehicleForm* form = window->form();
        // The type button stays off until edit starts.
        QVERIFY(!form->typeButton()->isEnabled());
        click(window->toolbar()->edit);

        click(form->typeButton());
        TypePickerPage* types = window->typePage();
        QCOMPARE(window->currentPage(), types);
        // The type picker opens on the first row. Choosing row 1 writes that type's name, not its
        // code, into pro_type.
        QCOMPARE(types->grid()->currentRow(), 0);
        types->grid()->selectRow(1);
        click(types->okButton());
        QCOMPARE(form->text(QStringLiteral("pro_type")), QStringLiteral("รถกระบะ"));

        // The caretaker search matches the whole code or name, whatever the letter case.
        click(form->caretakerButton());
        CaretakerPickerPage* caretakers = window->caretakerPage();
        caretakers->byName()->setChecked(true);
        QTest::keyClicks(caretakers->searchText(), QStringLiteral("malee"));
        QTest::keyClick(caretakers->searchText(), Qt::Key_Return);
        QCOMPARE(caretakers->currentRow(), 0); // a prefix is not enough
        caretakers->searchText()->setText(QStringLiteral("malee dee"));
        QTest::keyClick(caretakers->searchText(), Qt::Key_Return);
        QCOMPARE(caretakers->currentRow(), 1);
        click(caretakers->okButton());
        QCOMPARE(form->text(QStringLiteral("pro_cust")), QStringLiteral("b02"));
        QCOMPARE(form->caretakerName(), QStringLiteral("Malee Dee"));

        // A typed caretaker code is looked up on Enter.
        for (const auto& [code, name] : {std::pair{"A01", "Somchai"}, std::pair{"X99", ""}}) {
            // An unknown code, X99, clears the caretaker name instead of keeping Somchai's.
            typeInto(*window, QStringLiteral("pro_cust"), QString::fromUtf8(code));
            QTest::keyClick(form->field(QStringLiteral("pro_cust")), Qt::Key_Return);
            QCOMPARE(form->caretakerName(), QString::fromUtf8(name));
        }
        // The loop left X99 in the field, so A01 is typed again before saving.
        typeInto(*window, QStringLiteral("pro_cust"), QStringLiteral("A01"));
        click(window->toolbar()->save);
        const QSqlRecord row = vehicleRow(c, QStringLiteral("A"));
        // pro_type keeps the picked type's name and pro_cust the typed code.
        QCOMPARE(row.value(QStringLiteral("pro_type")).toString(), QStringLiteral("รถกระบะ"));
        QCOMPARE(row.value(QStringLiteral("pro_cust")).toString(), QStringLiteral("A01"));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    void search()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("AB-1"), {{QStringLiteral("pro_name"), QStringLiteral("Toyota Vios")}});
        addVehicle(c, QStringLiteral("AC-2"), {{QStringLiteral("pro_name"), QStringLiteral("toyota yaris")}});
        addVehicle(c, QStringLiteral("AD-3"), {{QStringLiteral("pro_name"), QStringLiteral("Honda City")}});
        auto window = openRegistry();
        VehicleSearchPage* page = window->searchPage();

        // Each case names the search kind, the text and the vehicle expected. Name searches follow
        // letter case, so "toy" finds AC-2 and "Toy" finds AB-1.
        const QList<std::tuple<bool, QString, QString>> cases{
            {false, QStringLiteral("toy"), QStringLiteral("AC-2")}, // letter case counts
            {false, QStringLiteral("Toy"), QStringLiteral("AB-1")},
            {true, QStringLiteral("AD"), QStringLiteral("AD-3")},
            {true, QStringLiteral("ad"), QStringLiteral("AB-1")}, // no match: the list stays where it was
        };
        for (const auto& [byCode, text, code] : cases) {
            // Each case starts from the first vehicle, which is where a search that finds nothing
            // leaves the list.
            click(window->toolbar()->first);
            click(window->form()->searchButton());
            QCOMPARE(window->currentPage(), page);
            // The page opens with name search chosen each time, even after a previous case picked
            // code search.
            QVERIFY(page->byName()->isChecked());
            if (byCode)
                page->byCode()->setChecked(true);
            QTest::keyClicks(page->searchText(), text);
            QTest::keyClick(page->searchText(), Qt::Key_Return);
            click(page->okButton());
            QCOMPARE(window->currentPage(), window->form());
            QCOMPARE(window->form()->text(QStringLiteral("pro_no")), code);
        }
    }

    // The list and the search cover vehicles far past the first page read; the navigator steps
    // over vehicles removed meanwhile, the shown one included.
    void longListAndVehiclesRemovedMeanwhile_data() { test::addEngineRows(); }
    void longListAndVehiclesRemovedMeanwhile()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        {
            // One transaction for the 450 inserts.
            Transaction batch(c);
            for (int i = 1; i <= 450; ++i)
                addVehicle(c, QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0')));
            batch.commit();
        }
        auto window = openRegistry();
        VehicleSearchPage* page = window->searchPage();
        click(window->form()->searchButton());
        RecordGrid* grid = page->grid();
        // All 450 rows are in the grid, not just a first page.
        QCOMPARE(grid->rowCount(), 450);
        QCOMPARE(grid->currentRow(), 0);
        grid->scrollToBottom();
        QCOMPARE(grid->text(449, QStringLiteral("pro_no")), QStringLiteral("V0450"));

        // Names are the default prefix plus the code, so this text first matches V0420, row 419
        // counting from 0.
        page->searchText()->setText(QStringLiteral("รถ V042"));
        QTest::keyClick(page->searchText(), Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 419);
        page->byCode()->setChecked(true);
        page->searchText()->setText(QStringLiteral("V0433"));
        QTest::keyClick(page->searchText(), Qt::Key_Return);
        // V0433 is row 432 counting from 0.
        QCOMPARE(grid->currentRow(), 432);
        click(page->okButton());
        QCOMPARE(window->form()->text(QStringLiteral("pro_no")), QStringLiteral("V0433"));

        // Three vehicles are removed behind the window, including V0433, the one shown.
        Sql::run(c, QStringLiteral("delete from project where pro_no in ('V0434', 'V0433', 'V0432')"));
        click(window->toolbar()->next);
        // next from the vanished V0433 skips the gone V0434 and lands on V0435.
        QCOMPARE(window->form()->text(QStringLiteral("pro_no")), QStringLiteral("V0435"));
        Sql::run(c, QStringLiteral("delete from project where pro_no = 'V0435'"));
        click(window->toolbar()->prior);
        // With V0435 gone as well, prior steps back over V0434 to V0432 and lands on V0431.
        QCOMPARE(window->form()->text(QStringLiteral("pro_no")), QStringLiteral("V0431"));
        click(window->toolbar()->last);
        // next on the last vehicle stays there.
        click(window->toolbar()->next);
        QCOMPARE(window->form()->text(QStringLiteral("pro_no")), QStringLiteral("V0450"));
        // Searching again starts from the shown vehicle.
        click(window->form()->searchButton());
        // 450 vehicles minus the four deleted leaves 446 rows; V0450 is the last, row 445.
        QCOMPARE(grid->rowCount(), 446);
        QCOMPARE(grid->currentRow(), 445);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    void deleteAsksFirst()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicle(c, QStringLiteral("A"));
        addVehicle(c, QStringLiteral("B"));
        auto window = openRegistry();
        // Moves to B, so the delete applies to B.
        click(window->toolbar()->next);
        dialogs.answerQuestion(false);
        click(window->toolbar()->remove);
        QCOMPARE(vehicleCount(c), 2);
        dialogs.answerQuestion(true);
        click(window->toolbar()->remove);
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDeleteQuestion, texts::kDeleteQuestion}));
        QCOMPARE(vehicleCount(c), 1);
        QVERIFY(vehicleRow(c, QStringLiteral("B")).isEmpty());
        // After B is deleted the window shows A, the remaining vehicle.
        QCOMPARE(window->form()->text(QStringLiteral("pro_no")), QStringLiteral("A"));
    }

    // Each opening of the registry used to leave a hidden field without a parent behind for good.
    // Qt still lists such a widget, so LeakSanitizer does not see it; the list of windows does.
    void leavesNoWidgetBehind()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        // The top-level widgets before any window opens, as the baseline count.
        const QWidgetList before = QApplication::topLevelWidgets();
        for (int i = 0; i < 3; ++i)
            openRegistry().reset();
        // Objects freed with deleteLater go only when DeferredDelete events run, so these are
        // flushed before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
    }

    // The demo database's vehicles come with their photographs; VT_SCREENSHOT_DIR keeps a picture
    // of the window for a person to look at.
    void demoVehicleScreenshot()
    {
        NewDatabaseOptions options;
        // The demo database comes with vehicles, caretakers and photographs.
        options.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, options);
        ScriptedDialogs dialogs;
        auto window = openRegistry();
        VehicleForm* form = window->form();
        const QImage placeholder(db.folder() + QStringLiteral("picture/temp.jpg"));
        // The second demo vehicle must have its own picture, a caretaker and both status lamps
        // lit.
        click(window->toolbar()->next);
        QCOMPARE(form->pictureCaption(), QStringLiteral("รหัสรูป"));
        QVERIFY(!form->picture().isNull());
        QVERIFY(form->picture() != placeholder);
        QVERIFY(!form->caretakerName().isEmpty());
        QVERIFY(form->registrationStatus()->litLamp() >= 0);
        QVERIFY(form->insuranceStatus()->litLamp() >= 0);
        // Pending layout and paint events run before the window is grabbed.
        QCoreApplication::processEvents();
        // The screenshot is only written when VT_SCREENSHOT_DIR is set.
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT_DIR"))
            QVERIFY(window->grab().save(
                QDir(qEnvironmentVariable("VT_SCREENSHOT_DIR")).filePath(QStringLiteral("registry.png"))));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }
};

// QTEST_MAIN creates the application and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRefProject)
#include "tst_ref_project.moc"
