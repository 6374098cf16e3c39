// "อ่านบัตรประชาชน" in the windows, through the real PC/SC stack (a pcscd of the test's own and a
// virtual card): the fields it fills, what is saved, and that a failed read changes nothing.
#include "../rental/rent_fixture.h"
#include "data/clock.h"
#include "data/connection_settings.h"
#include "data/process_state.h"
#include "idcard/id_card_photo.h"
#include "idcard/thai_id_card.h"
#include "registers/party_registers.h"
#include "registers/party_tax.h"
#include "rental/rent_records.h"
#include "rental/rent_window.h"
#include "trading/tmobile.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/virtual_id_card.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTimeEdit>
#include <QApplication>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 6, 1), QTime(10, 0));
const QString kRenter = u"นางสาวฐิติมา ณ ศรีสุข"_s;

void shoot(QWidget* w, const char* name)
{
    const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

bool photoShown(QWidget* w)
{
    const QLabel* photo = control<QLabel>(w, "idCardPhoto");
    return !photo->pixmap().isNull();
}

// The renter's fields as the window shows them, in one list so a change anywhere is seen.
QStringList renterFields(QWidget* w)
{
    QStringList out;
    for (const char* name : {"renterName", "passport", "hotel", "room", "district", "province", "postcode", "driver"})
        out.append(lineEdit(w, name)->text());
    out.append(control<QComboBox>(w, "nationality")->currentText());
    return out;
}

} // namespace

class TestIdCardWindows : public QObject
{
    Q_OBJECT

    PcscStack stack_;

private Q_SLOTS:
    void initTestCase()
    {
        const QString failure = stack_.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
    void init()
    {
        Clock::fix(kNow);
        processState() = ProcessState();
        processState().Login.UserLevel = 1;
    }
    void cleanup() { Clock::release(); }

    // The button fills the renter, the saved rental holds it, and the photo is kept by the rental's
    // number because the settings say so.
    void rentalFromCard_data() { addEngineRows(); }
    void rentalFromCard()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        {
            Connection c;
            AddRentalVehicle(c, {u"กข-1001"_s, u"Toyota Vios"_s});
        }
        QVERIFY(!SetKeepIdCardPhotos(db.folder(), true));
        ScriptedDialogs dialogs;
        TRent_Car w;
        showActive(&w);
        QVERIFY(!enabled(&w, "readIdCard")); // nothing to fill while browsing

        click(&w, "add");
        lineEdit(&w, "room")->setText(u"1207"_s); // an earlier hotel guest's room must not stay
        const IdCardFixture fixture;
        VirtualCard card(stack_.port(), ImageOf(fixture, AtrNeedingP2One()));
        click(&w, "readIdCard");
        QTRY_COMPARE_WITH_TIMEOUT(lineEdit(&w, "renterName")->text(), kRenter, 10000);
        QCOMPARE(renterFields(&w), (QStringList{kRenter, u"1101700230708"_s,
                                                u"99/12 หมู่ที่ 5 ตรอกวัดเกาะ ซอยสุขุมวิท 101/1 ถนนสุขุมวิท"_s, QString(),
                                                u"ตำบลบางพูด อำเภอปากเกร็ด"_s, u"นนทบุรี"_s, QString(), kRenter,
                                                u"ไทย"_s}));
        QVERIFY(photoShown(&w));
        QCOMPARE(dialogs.texts(), QStringList());

        click(&w, "vehicleLookup");
        type(&w, "vehiclePageText", u"กข-1001"_s);
        pressEnter(&w, "vehiclePageText");
        click(&w, "vehiclePageBack");
        lineEdit(&w, "rentDate")->setText(u"01/06/2569"_s);
        control<QTimeEdit>(&w, "rentTime")->setTime(QTime(10, 0));
        type(&w, "days", u"2"_s);
        pressEnter(&w, "days");
        shoot(&w, "rental-renter-from-id-card.png");
        click(&w, "save");
        QCOMPARE(w.mode(), EditMode::Normal);
        QVERIFY2(w.shownRental(), qPrintable(dialogs.texts().join(u'\n')));

        Connection c;
        const RentRow saved = *ReadRental(c, w.shownRental()->autoId.value());
        QCOMPARE(saved.renterName, kRenter);
        QCOMPARE(saved.passport, u"1101700230708"_s);
        QCOMPARE(saved.nationality, u"ไทย"_s);
        QCOMPARE(saved.hotel, u"99/12 หมู่ที่ 5 ตรอกวัดเกาะ ซอยสุขุมวิท 101/1 ถนนสุขุมวิท"_s);
        QCOMPARE(saved.district, u"ตำบลบางพูด อำเภอปากเกร็ด"_s);
        QCOMPARE(saved.province, u"นนทบุรี"_s);
        QCOMPARE(saved.room, QString());
        QCOMPARE(KeptIdCardPhoto(db.folder(), saved.rentalNumber), SmallPhoto());
        QVERIFY(photoShown(&w)); // shown again with the saved rental
    }

    // The customer register takes the person from the card, the citizen ID as the tax number.
    void customerFromCard()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        QVERIFY(!SetKeepIdCardPhotos(db.folder(), true));
        ScriptedDialogs dialogs;
        TRef_Customer w;
        showActive(&w);
        QVERIFY(!enabled(&w, "readIdCard"));
        click(&w, "addButton");
        type(&w, "cust_no", u"00007"_s);
        pressEnter(&w, "cust_no");
        lineEdit(&w, "cust_zip")->setText(u"10110"_s);
        VirtualCard card(stack_.port(1), ImageOf(IdCardFixture(), AtrNeedingP2One()));
        click(&w, "readIdCard");
        QTRY_COMPARE_WITH_TIMEOUT(lineEdit(&w, "cust_name")->text(), kRenter, 10000);
        QVERIFY(photoShown(&w));
        shoot(&w, "customer-from-id-card.png");
        click(&w, "saveButton");
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(w.mode(), EditMode::Normal);

        Connection c;
        const Rows saved = Sql(c).add(u"select * from customer where cust_no = '00007'"_s).open();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.text(0, u"cust_name"_s), kRenter);
        QCOMPARE(saved.text(0, u"cust_add1"_s), u"99/12 หมู่ที่ 5 ตรอกวัดเกาะ ซอยสุขุมวิท 101/1 ถนนสุขุมวิท"_s);
        QCOMPARE(saved.text(0, u"cust_add2"_s), u"ตำบลบางพูด อำเภอปากเกร็ด"_s);
        QCOMPARE(saved.text(0, u"cust_add4"_s), u"นนทบุรี"_s);
        QCOMPARE(saved.text(0, u"cust_zip"_s).trimmed(), QString());
        QCOMPARE(PartyTaxIdentity(c, u"customer"_s, u"00007"_s).taxId, u"1101700230708"_s);
        QCOMPARE(KeptIdCardPhoto(db.folder(), u"00007"_s), SmallPhoto());
    }

    // The buy/sell window's party page adds the person from the card in place.
    void tradePartyFromCard()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Tmobile w(kTradeModeSell);
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        click(&w, "add");
        QVERIFY(!enabled(&w, "readIdCard"));
        click(&w, "partyAdd");
        type(&w, "pageCode", u"C0009"_s);
        pressEnter(&w, "pageCode");
        VirtualCard card(stack_.port(), ImageOf(IdCardFixture(), AtrNeedingP2Zero()));
        click(&w, "readIdCard");
        QTRY_COMPARE_WITH_TIMEOUT(lineEdit(&w, "pageName")->text(), kRenter, 10000);
        QCOMPARE(lineEdit(&w, "pageProvince")->text(), u"นนทบุรี"_s);
        QCOMPARE(lineEdit(&w, "tax_id")->text(), u"1101700230708"_s);
        QVERIFY(photoShown(&w));
        shoot(&w, "trade-party-from-id-card.png");
        click(&w, "partySave");
        QCOMPARE(dialogs.texts(), QStringList());
        Connection c;
        QCOMPARE(Sql(c).add(u"select cust_add2 from customer where cust_no = 'C0009'"_s).open().text(0, u"cust_add2"_s),
                 u"ตำบลบางพูด อำเภอปากเกร็ด"_s);
        QCOMPARE(PartyTaxIdentity(c, u"customer"_s, u"C0009"_s).taxId, u"1101700230708"_s);
    }

    // Without the setting the photo is shown but never written.
    void photoNotKeptUnlessSet()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            Connection c;
            AddRentalVehicle(c, {u"กข-1001"_s, u"Toyota Vios"_s});
        }
        ScriptedDialogs dialogs;
        TRent_Car w;
        showActive(&w);
        click(&w, "add");
        VirtualCard card(stack_.port(), ImageOf(IdCardFixture(), AtrNeedingP2Zero()));
        click(&w, "readIdCard");
        QTRY_VERIFY_WITH_TIMEOUT(photoShown(&w), 10000);
        click(&w, "vehicleLookup");
        type(&w, "vehiclePageText", u"กข-1001"_s);
        pressEnter(&w, "vehiclePageText");
        click(&w, "vehiclePageBack");
        type(&w, "days", u"1"_s);
        pressEnter(&w, "days");
        click(&w, "save");
        QVERIFY2(w.shownRental(), qPrintable(dialogs.texts().join(u'\n')));
        QCOMPARE(QDir(db.folder() + u"picture"_s).entryList({u"idcard-*"_s}), QStringList());
    }

    // A card that reads whole but is expired or fails its check digit fills the form and says so;
    // one that cannot be read leaves the form as it was and says why.
    void warningsAndFailures_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("citizenId");
        QTest::addColumn<int>("removedAtRead");
        QTest::addColumn<bool>("thaiApplet");
        QTest::addColumn<bool>("fills");
        QTest::addColumn<QString>("message");
        QTest::newRow("expired") << u"25690531"_s << u"1101700230708"_s << 0 << true << true
                                 << id_card_texts::kExpired.arg(u"31/05/2569"_s);
        QTest::newRow("bad check digit") << u"25740411"_s << u"1101700230705"_s << 0 << true << true
                                         << id_card_texts::kBadCheckDigit.arg(u"1101700230705"_s);
        QTest::newRow("pulled out at the third read")
            << u"25740411"_s << u"1101700230708"_s << 3 << true << false
            << IdCardError(IdCardError::Kind::CardRemoved).text();
        QTest::newRow("foreign card") << u"25740411"_s << u"1101700230708"_s << 0 << false << false
                                      << IdCardError(IdCardError::Kind::ForeignCard).text();
    }
    void warningsAndFailures()
    {
        QFETCH(QString, expiry);
        QFETCH(QString, citizenId);
        QFETCH(int, removedAtRead);
        QFETCH(bool, thaiApplet);
        QFETCH(bool, fills);
        QFETCH(QString, message);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        TRent_Car w;
        showActive(&w);
        click(&w, "add");
        type(&w, "renterName", u"John Smith"_s);
        type(&w, "passport", u"P1234567"_s);
        const QStringList before = renterFields(&w);

        IdCardFixture fixture;
        fixture.expiryDate = expiry;
        fixture.citizenId = citizenId;
        VirtualCardImage image = ImageOf(fixture, AtrNeedingP2Zero());
        image.removedAtRead = removedAtRead;
        image.thaiApplet = thaiApplet;
        VirtualCard card(stack_.port(), image);
        click(&w, "readIdCard");
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.texts(), QStringList{message}, 10000);
        QCOMPARE(dialogs.messages().first().kind, ScriptedDialogs::Kind::Warning);
        if (fills) {
            QCOMPARE(lineEdit(&w, "renterName")->text(), kRenter);
            QCOMPARE(lineEdit(&w, "passport")->text(), citizenId);
        } else {
            QCOMPARE(renterFields(&w), before);
            QVERIFY(!photoShown(&w));
        }
    }

    // Waiting for a card, the clerk cancels: nothing changes and nothing is said.
    void cancelWhileWaiting()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        TRent_Car w;
        showActive(&w);
        click(&w, "add");
        type(&w, "renterName", u"John Smith"_s);
        click(&w, "readIdCard");
        QDialog* waiting = w.findChild<QDialog*>(u"idCardWaiting"_s);
        QVERIFY(waiting && waiting->isVisible());
        QTest::qWait(300);
        click(waiting, "cancelIdCard");
        QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QDialog*>(u"idCardWaiting"_s), 3000);
        QCOMPARE(lineEdit(&w, "renterName")->text(), u"John Smith"_s);
        QCOMPARE(dialogs.texts(), QStringList());
    }
};

QTEST_MAIN(TestIdCardWindows)
#include "tst_id_card_windows.moc"
