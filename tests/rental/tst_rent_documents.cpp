#include "billing/sales_printing.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "rent_fixture.h"
#include "rental/rent_printing.h"
#include "rental/rent_window.h"
#include "report/render.h"
#include "report/report_layout.h"
#include "support/captured_output.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vt::RentLayout)

namespace {

const QDateTime kOut(QDate(2007, 3, 1), QTime(10, 0));
// A day and a half late on a three-day rental: two started days fined at 500.
const QDateTime kLateBack(QDate(2007, 3, 5), QTime(22, 0));

void setTable(Connection& c, const QString& table, const QString& column, const QString& value)
{
    Sql(c).add(u"update %1 set %2 = :v"_s.arg(table, column)).bind(u"v"_s, value).exec();
}
void setCompany(Connection& c, const QString& column, const QString& value)
{
    setTable(c, u"velmosys"_s, column, value);
}
void setRent(Connection& c, const QString& column, const QString& value)
{
    setTable(c, u"rent_sys"_s, column, value);
}

struct Rental
{
    QString rentalNumber;
    QString returnNumber;
    QString fineNumber;
};

// 1,500 a day for 3 days with a 5,000 deposit, out at 10:00 on 01/03/2007 under the tax system in
// force; returned at `back` when it is valid, as the return page saves it.
Rental makeRental(Connection& c, ScriptedDialogs& dialogs, const QDateTime& back = {})
{
    for (int i = 0; i < 3; ++i)
        dialogs.answerInput(u"000001"_s);
    AddRentalVehicle(c, {u"กข-1001"_s, u"Toyota Vios"_s});
    RentRow typed = TypedRental(u"กข-1001"_s, kOut, 3, 1500, 5000);
    typed.room = u"305"_s;
    typed.district = u"ตำบลหนองปรือ อำเภอบางละมุง"_s;
    typed.province = u"ชลบุรี"_s;
    typed.postcode = u"20150"_s;
    typed.phone = u"038-123456"_s;
    typed.mobile = u"081-2345678"_s;
    const RentSetup setup = ReadRentSetup(c);
    const RentSaveResult saved = SaveRental(c, setup, typed, kOut.date());
    Rental rental{saved.rentalNumber, {}, {}};
    if (back.isValid()) {
        const RentRow row = *ReadRental(c, saved.autoId);
        const FineResult fine = FineComputation(row.borrowed, back, row.days, row.fineRate);
        ReturnEntry entry;
        entry.autoId = saved.autoId;
        entry.returned = back;
        entry.mileReturn = u"121000"_s;
        entry.fuelReturn = 50;
        entry.fineUnits = fine.units;
        entry.fineAmount = fine.amount;
        entry.lateFlag = fine.late;
        const ReturnSaveResult result = SaveReturn(c, setup, entry);
        rental.returnNumber = result.returnNumber;
        rental.fineNumber = result.fineNumber;
    }
    return rental;
}

LaidOutDocument laidOut(Connection& c, RentLayout layout, const QString& number)
{
    return LayOutRentDocument(layout, LoadRentDocument(c, RentLayoutKind(layout), number));
}

LaidOutPage page(Connection& c, RentLayout layout, const QString& number)
{
    const LaidOutDocument document = laidOut(c, layout, number);
    return document.pages.value(0);
}

QString all(const LaidOutPage& page)
{
    return page.texts().join(u'|');
}

// The value printed on the caption's line, right of it: what a reader takes as its figure.
QString beside(const LaidOutPage& page, const QString& caption)
{
    const PageItem* label = page.find(caption);
    if (!label)
        return u"<no caption %1>"_s.arg(caption);
    const PageItem* nearest = nullptr;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && &item != label &&
            qAbs(item.rect.top() - label->rect.top()) < 0.5 &&
            item.rect.left() >= label->rect.right() - 0.01 &&
            (!nearest || item.rect.left() < nearest->rect.left()))
            nearest = &item;
    return nearest ? nearest->text : QString();
}

void keep(const LaidOutDocument& document, const QString& name)
{
    if (!qEnvironmentVariableIsSet("VT_KEEP_PAGES"))
        return;
    RenderPageImage(document, 0, 100 / 25.4).save(QDir(qEnvironmentVariable("VT_KEEP_PAGES")).filePath(name));
}

// Nothing printed over anything else, and nothing outside the paper.
void checkClear(const LaidOutDocument& document)
{
    QCOMPARE(document.pages.size(), 1);
    const LaidOutPage& p = document.pages.value(0);
    const QRectF paper(QPointF(0, 0), document.pageSize);
    for (const PageItem& item : p.items) {
        // Corners, as a line's rectangle has no height.
        QVERIFY2(paper.contains(item.rect.topLeft()) && paper.contains(item.rect.bottomRight()),
                 qPrintable(item.text));
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty())
            continue;
        for (const PageItem& other : p.items)
            if (&other != &item && other.kind == PageItem::Kind::Text && !other.text.isEmpty())
                QVERIFY2(!other.rect.intersects(item.rect), qPrintable(item.text + u" / "_s + other.text));
    }
}

} // namespace

class TestRentDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::fix(QDateTime(kOut.date(), QTime(9, 0)));
        processState() = ProcessState();
        processState().Login.UserLevel = 1;
    }
    void cleanup() { Clock::release(); }

    // The contract's figures recomputed under each tax system, on both rental forms.
    void rentalFigures_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<RentLayout>("layout");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("grandTotal");
        for (RentLayout layout : {RentLayout::Rent1, RentLayout::Rent3}) {
            const QString name = RentLayoutName(layout);
            QTest::addRow("%s no vat", qPrintable(name)) << Engine::SQLite << layout << u"0"_s << u"0"_s
                                                         << u"9,500.00"_s << QString() << u"9,500.00"_s;
            QTest::addRow("%s vat excluded", qPrintable(name))
                << Engine::SQLite << layout << u"1"_s << u"0"_s << u"9,500.00"_s << u"665.00"_s
                << u"10,165.00"_s;
            QTest::addRow("%s vat included", qPrintable(name))
                << Engine::SQLite << layout << u"1"_s << u"1"_s << u"8,878.50"_s << u"621.50"_s
                << u"9,500.00"_s;
        }
        QTest::addRow("TPrnRent3 vat included postgresql")
            << Engine::PostgreSQL << RentLayout::Rent3 << u"1"_s << u"1"_s << u"8,878.50"_s << u"621.50"_s
            << u"9,500.00"_s;
    }

    void rentalFigures()
    {
        QFETCH(Engine, engine);
        QFETCH(RentLayout, layout);
        QFETCH(QString, haveVat);
        QFETCH(QString, typeVat);
        QFETCH(QString, total);
        QFETCH(QString, vat);
        QFETCH(QString, grandTotal);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        // Saved without VAT; the documents follow the tax system of the day they print.
        const Rental rental = makeRental(c, dialogs);
        setCompany(c, u"have_vat"_s, haveVat);
        setCompany(c, u"type_vat"_s, typeVat);
        const LaidOutDocument document = laidOut(c, layout, rental.rentalNumber);
        const LaidOutPage p = document.pages.value(0);
        const bool withVat = haveVat == u"1"_s;

        QCOMPARE(rental.rentalNumber, u"RENT1000001"_s);
        QCOMPARE(beside(p, u"เลขที่"_s), u"RENT1000001"_s);
        QVERIFY(p.find(u"John Smith"_s));
        QVERIFY(p.find(u"สัญญาเช่ารถยนต์"_s));                      // HEAD1
        QVERIFY(p.find(u"ผู้เช่าได้ตรวจสภาพรถเรียบร้อยแล้วก่อนรับรถ"_s)); // FOOT1
        QVERIFY(p.find(
            u"โรงแรมริมหาด ห้อง 305 ตำบลหนองปรือ อำเภอบางละมุง\nชลบุรี 20150 Tel. 038-123456 Mobile. 081-2345678"_s));
        QVERIFY(p.find(u"กข-1001"_s));
        QVERIFY(p.find(u"Toyota Vios"_s));
        QVERIFY(p.find(u"( ผู้เช่า )"_s));
        QVERIFY(p.find(u"( เจ้าหน้าที่ )"_s));
        if (layout == RentLayout::Rent1) {
            QCOMPARE(document.pageSize, paper::kHalfLetter);
            QCOMPARE(beside(p, u"วันที่เช่า"_s), u"01/03/2550  10:00"_s);
            QVERIFY(p.find(u"4,500.00"_s));
            QCOMPARE(beside(p, u"มัดจำ"_s), u"5,000.00"_s);
            QCOMPARE(beside(p, u"รวมเงิน "_s), grandTotal);
            QCOMPARE(bool(p.find(u"ภาษี  [ VAT ]"_s)), withVat);
            QCOMPARE(bool(p.find(u"รวม"_s)), withVat);
            if (withVat) {
                QCOMPARE(beside(p, u"รวม"_s), total);
                QCOMPARE(beside(p, u"ภาษี  [ VAT ]"_s), vat);
            }
            QVERIFY(p.find(u" ได้รับสินค้าตามรายการข้างบนนี้ถูกต้องเรียบร้อยดีทุกประการ"_s));
            QVERIFY(!all(p).contains(u'<')); // no amount in words on the short form
        } else {
            QCOMPARE(document.pageSize, paper::kLetter);
            QCOMPARE(beside(p, u"วันที่เช่า"_s), u"01/03/2550"_s);
            QCOMPARE(beside(p, u"ทะเบียนพาหนะ"_s), u"กข-1001"_s);
            QCOMPARE(beside(p, u"ชื่อพาหนะ"_s), u"Toyota Vios"_s);
            QCOMPARE(beside(p, u"จำนวนวันที่เช่า"_s), u"3"_s);
            QCOMPARE(beside(p, u"ราคาค่าเช่าวันละ"_s), u"1,500.00"_s);
            QCOMPARE(beside(p, u"ราคาค่ามัดจำ"_s), u"5,000.00"_s);
            QCOMPARE(beside(p, u"เลขไมล์"_s), u"120500"_s);
            QCOMPARE(beside(p, u"ปริมาณเชื้อเพลิง (%)"_s), u"80"_s);
            QCOMPARE(beside(p, u"รอยตำหนิที่พาหนะ"_s), u"รอยขีดข่วนประตูหลังซ้าย"_s);
            QVERIFY(p.find(u"03/03/2550"_s)); // due: the day of saving plus the vehicle's two days
            QCOMPARE(beside(p, u"ราคาเช่า"_s), u"4,500.00"_s);
            QCOMPARE(beside(p, u"ค่ามัดจำ"_s), u"5,000.00"_s);
            QCOMPARE(beside(p, withVat ? u"มูลค่าก่อนภาษี"_s : u"รวม"_s), total);
            QCOMPARE(beside(p, u"ภาษี 7 %"_s), vat);
            QCOMPARE(beside(p, u"รวมทั้งสิ้น"_s), grandTotal);
            QVERIFY(p.find(u'<' + PrintedAmountInWords(QString(grandTotal).remove(u',').toDouble()) + u'>'));
        }
        checkClear(document);
        // Saved as PDF, every word reads back as printed, the amount in words included.
        const QStringList missing = TextsMissingFromPdf(document);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"|"_s)));
    }

    // A lump sum prints its price under its own caption.
    void lumpSum()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const Rental rental = makeRental(c, dialogs);
        Sql(c).add(u"update v_rent set rate = '1', p_per_u = 2000"_s).exec();
        const LaidOutPage p = page(c, RentLayout::Rent3, rental.rentalNumber);
        QCOMPARE(beside(p, u"ราคาค่าเช่า"_s), u"2,000.00"_s);
        QVERIFY(!p.find(u"ราคาค่าเช่าวันละ"_s));
        QCOMPARE(beside(p, u"ราคาเช่า"_s), u"2,000.00"_s);
        QCOMPARE(beside(p, u"รวมทั้งสิ้น"_s), u"7,000.00"_s);
    }

    // A late return: its number, the units and the fine from the row, the balance of deposit and fine.
    void lateReturnAndFine_data() { addEngineRows(); }
    void lateReturnAndFine()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        const Rental rental = makeRental(c, dialogs, kLateBack);
        QCOMPARE(rental.returnNumber, u"RETN1000001"_s);
        QCOMPARE(rental.fineNumber, u"FINE1000001"_s);

        const LaidOutPage shortReturn = page(c, RentLayout::Rent2, rental.returnNumber);
        QCOMPARE(beside(shortReturn, u"เลขที่"_s), u"RETN1000001"_s);
        QCOMPARE(beside(shortReturn, u"วันที่คืน"_s), u"05/03/2550  22:00"_s);
        QVERIFY(shortReturn.find(u"ใบรับคืนรถยนต์"_s));
        QVERIFY(shortReturn.find(u"1,000.00"_s));
        QCOMPARE(beside(shortReturn, u"รับเงินคืน"_s), u"4,000.00"_s);
        QCOMPARE(beside(shortReturn, u"ต้องชำระ"_s), u"-"_s);
        QCOMPARE(beside(shortReturn, u"หมายเหตุคืน"_s), u"ขอบคุณที่ใช้บริการ"_s);

        const LaidOutPage fullReturn = page(c, RentLayout::ReturnNoVat, rental.returnNumber);
        QCOMPARE(beside(fullReturn, u"อ้างถึง ใบเช่าเลขที่ "_s), u"RENT1000001"_s);
        QCOMPARE(beside(fullReturn, u"ค่าปรับหน่วยละ"_s), u"500.00"_s);
        QCOMPARE(beside(fullReturn, u"ค่าปรับ/หน่วย"_s), u"2"_s);
        QCOMPARE(beside(fullReturn, u"เงินมัดจำ"_s), u"5,000.00"_s);
        QCOMPARE(beside(fullReturn, u"ค่าปรับ"_s), u"1,000.00"_s);
        QCOMPARE(beside(fullReturn, u"รับเงินคืน"_s), u"4,000.00"_s);
        QVERIFY(fullReturn.find(u'<' + u"สี่พันบาทถ้วน"_s + u'>'));

        for (RentLayout layout : {RentLayout::Fine1, RentLayout::Fine3}) {
            const LaidOutDocument document = laidOut(c, layout, rental.fineNumber);
            const LaidOutPage p = document.pages.value(0);
            const bool full = layout == RentLayout::Fine3;
            QCOMPARE(beside(p, u"เลขที่"_s), u"FINE1000001"_s);
            QVERIFY(p.find(u"ใบเสร็จรับเงินค่าปรับ"_s));
            QVERIFY(p.find(u"John Smith"_s));
            QVERIFY(p.find(u"2"_s));
            QVERIFY(p.find(u"500.00"_s));
            QCOMPARE(beside(p, u"ค่าปรับก่อนภาษี"_s), u"1,000.00"_s);
            QCOMPARE(beside(p, full ? u"รวมทั้งสิ้น"_s : u"รวมเงิน "_s), u"1,000.00"_s);
            QVERIFY(!p.find(u"ภาษี  [ VAT ]"_s));
            if (full) {
                QCOMPARE(beside(p, u"วันที่คืน"_s), u"05/03/2550  22:00"_s);
                QCOMPARE(beside(p, u"จำนวนที่ถูกปรับ / หน่วย"_s), u"2"_s);
                QCOMPARE(beside(p, u"ภาษี 7 %"_s), QString());
                QVERIFY(p.find(u'<' + u"หนึ่งพันบาทถ้วน"_s + u'>'));
            }
            checkClear(document);
            keep(document, RentLayoutName(layout) + u".png"_s);
        }
        for (RentLayout layout : {RentLayout::Rent2, RentLayout::ReturnNoVat}) {
            const LaidOutDocument document = laidOut(c, layout, rental.returnNumber);
            checkClear(document);
            keep(document, RentLayoutName(layout) + u".png"_s);
        }
        for (RentLayout layout : {RentLayout::Rent1, RentLayout::Rent3}) {
            const LaidOutDocument document = laidOut(c, layout, rental.rentalNumber);
            keep(document, RentLayoutName(layout) + u".png"_s);
        }

        // The fine with VAT taken out of it.
        setCompany(c, u"have_vat"_s, u"1"_s);
        setCompany(c, u"type_vat"_s, u"1"_s);
        const LaidOutPage vatFine = page(c, RentLayout::Fine1, rental.fineNumber);
        QCOMPARE(beside(vatFine, u"ค่าปรับก่อนภาษี"_s), u"934.58"_s);
        QCOMPARE(beside(vatFine, u"ภาษี  [ VAT ]"_s), u"65.42"_s);
        QCOMPARE(beside(vatFine, u"รวมเงิน "_s), u"1,000.00"_s);
        const LaidOutPage vatFullFine = page(c, RentLayout::Fine3, rental.fineNumber);
        QCOMPARE(beside(vatFullFine, u"ภาษี 7 %"_s), u"65.42"_s);
    }

    // What is left between deposit and fine, on the short and the full return.
    void returnBalance_data()
    {
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("fine");
        QTest::addColumn<QString>("refund");     // short form
        QTest::addColumn<QString>("toPay");      // short form
        QTest::addColumn<QString>("caption");    // full page
        QTest::addColumn<QString>("difference"); // full page
        QTest::newRow("fine below deposit")
            << 5000.0 << 1000.0 << u"4,000.00"_s << u"-"_s << u"รับเงินคืน"_s << u"4,000.00"_s;
        QTest::newRow("fine above deposit")
            << 1000.0 << 1500.0 << u"-"_s << u"500.00"_s << u"ต้องชำระเงินเพิ่ม"_s << u"500.00"_s;
        QTest::newRow("equal") << 1000.0 << 1000.0 << u"-"_s << u"-"_s << u"ผลต่าง"_s << u"0"_s;
    }

    void returnBalance()
    {
        QFETCH(double, deposit);
        QFETCH(double, fine);
        QFETCH(QString, refund);
        QFETCH(QString, toPay);
        QFETCH(QString, caption);
        QFETCH(QString, difference);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const Rental rental = makeRental(c, dialogs, kLateBack);
        Sql(c)
            .add(u"update v_rent set earn = :e, fine_bath = :f"_s)
            .bind(u"e"_s, deposit)
            .bind(u"f"_s, fine)
            .exec();
        const LaidOutPage shortReturn = page(c, RentLayout::Rent2, rental.returnNumber);
        QCOMPARE(beside(shortReturn, u"รับเงินคืน"_s), refund);
        QCOMPARE(beside(shortReturn, u"ต้องชำระ"_s), toPay);
        const LaidOutPage fullReturn = page(c, RentLayout::ReturnNoVat, rental.returnNumber);
        QCOMPARE(beside(fullReturn, caption), difference);
        QVERIFY(
            fullReturn.find(u'<' + PrintedAmountInWords(QString(difference).remove(u',').toDouble()) + u'>'));
    }

    // A VAT late return: the return settles the deposit as the rental charged it against the fine
    // as its fine document charges it, to the satang, on the short form and on the credit note.
    void vatReturnAgreesWithFine_data() { addEngineRows(); }
    void vatReturnAgreesWithFine()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        setCompany(c, u"have_vat"_s, u"1"_s);
        const Rental rental = makeRental(c, dialogs, kLateBack);
        // A fine of 4,200 before VAT: 294 of VAT on it.
        Sql(c).add(u"update v_rent set fine_bath = 4200"_s).exec();
        const struct
        {
            QString typeVat, fine, deposit, refund;
        } cases[] = {{u"0"_s, u"4,494.00"_s, u"5,350.00"_s, u"856.00"_s},
                     {u"1"_s, u"4,200.00"_s, u"5,000.00"_s, u"800.00"_s}};
        for (const auto& expected : cases) {
            setCompany(c, u"type_vat"_s, expected.typeVat);
            const LaidOutPage fine = page(c, RentLayout::Fine3, rental.fineNumber);
            QCOMPARE(beside(fine, u"รวมทั้งสิ้น"_s), expected.fine);
            QCOMPARE(beside(page(c, RentLayout::Fine1, rental.fineNumber), u"รวมเงิน "_s), expected.fine);

            const LaidOutPage shortReturn = page(c, RentLayout::Rent2, rental.returnNumber);
            QVERIFY2(shortReturn.find(expected.fine), qPrintable(all(shortReturn)));
            QVERIFY(shortReturn.find(expected.deposit));
            QCOMPARE(beside(shortReturn, u"รับเงินคืน"_s), expected.refund);

            const LaidOutDocument creditNote = laidOut(c, RentLayout::Rent4, rental.returnNumber);
            const LaidOutPage p = creditNote.pages.value(0);
            QCOMPARE(beside(p, u"รวม (3) + (4) = (5)"_s), expected.deposit);
            QCOMPARE(beside(p, u"หักค่าปรับตามใบปรับเลขที่ FINE2000001"_s), expected.fine);
            QCOMPARE(beside(p, u"รับเงินคืน"_s), expected.refund);
            checkClear(creditNote);
        }
    }

    // Under VAT the full-page return is a credit note giving back the deposit with its VAT.
    void creditNote_data()
    {
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QStringList>("figures"); // (1) … (5)
        QTest::newRow("vat excluded")
            << u"0"_s << QStringList{u"9,500.00"_s, u"4,500.00"_s, u"5,000.00"_s, u"350.00"_s, u"5,350.00"_s};
        // (1) 9,500 less its VAT; (2) 4,500 less its own VAT.
        QTest::newRow("vat included")
            << u"1"_s << QStringList{u"8,878.50"_s, u"4,205.61"_s, u"4,672.90"_s, u"327.10"_s, u"5,000.00"_s};
    }

    void creditNote()
    {
        QFETCH(QString, typeVat);
        QFETCH(QStringList, figures);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        setCompany(c, u"have_vat"_s, u"1"_s);
        setCompany(c, u"type_vat"_s, typeVat);
        setRent(c, u"line4"_s, u"1"_s);
        const Rental rental = makeRental(c, dialogs, kLateBack);
        QCOMPARE(rental.returnNumber, u"RETN2000001"_s);
        QCOMPARE(RentLayoutFor(RentDocumentKind::Return, ReadCompanySettings(c)), RentLayout::Rent4);
        const LaidOutDocument document = laidOut(c, RentLayout::Rent4, rental.returnNumber);
        const LaidOutPage p = document.pages.value(0);
        QVERIFY(p.find(u"ใบลดหนี้ / ใบเสร็จรับเงิน / ใบคืนสินค้า"_s));
        QVERIFY(!p.find(u"ใบรับคืนรถยนต์"_s)); // HEAD2 is for flat-rate returns only
        QCOMPARE(beside(p, u"อ้างถึงใบกำกับภาษี / ใบเช่าเลขที่ "_s), u"RENT2000001"_s);
        QCOMPARE(beside(p, u"วันที่ "_s), u"01/03/2550"_s);
        const QStringList captions{u"รวมมูลค่าสินค้าตามใบกำกับภาษีเดิม (1)"_s, u"มูลค่าที่ถูกต้อง (2)"_s,
                                   u"ผลต่าง (1)-(2)=(3)"_s, u"ภาษีมูลค่าเพิ่ม 7 %) = (4)"_s,
                                   u"รวม (3) + (4) = (5)"_s};
        for (qsizetype i = 0; i < captions.size(); ++i)
            QCOMPARE(beside(p, captions[i]), figures[i]);
        QCOMPARE(beside(p, u"เหตุผลในการลดหนี้"_s), u"คืนมัดจำ"_s);
        QVERIFY(p.find(u'<' + PrintedAmountInWords(QString(figures[4]).remove(u',').toDouble()) + u'>'));
        checkClear(document);
        keep(document, u"TPrnRent4.png"_s);

        // Printed without VAT the same form is only a return of goods.
        setCompany(c, u"have_vat"_s, u"0"_s);
        QVERIFY(page(c, RentLayout::Rent4, rental.returnNumber).find(u"ใบคืนสินค้า"_s));
    }

    // The company block: address parts, the postcode by form, phone and tax number only when set.
    void companyBlock()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const Rental rental = makeRental(c, dialogs);
        setCompany(c, u"of_add1"_s, u"99 ถนนสุขุมวิท"_s);
        setCompany(c, u"of_add2"_s, u"แขวงคลองเตย"_s);
        setCompany(c, u"of_zip"_s, u"10110"_s);
        setCompany(c, u"of_tel"_s, u"02-111-2222"_s);
        LaidOutPage p = page(c, RentLayout::Rent1, rental.rentalNumber);
        QVERIFY2(p.find(u"99 ถนนสุขุมวิท แขวงคลองเตย กรุงเทพมหานคร  10110"_s), qPrintable(all(p)));
        QVERIFY(p.find(u" Tel. 02-111-2222"_s));
        QVERIFY(!all(p).contains(u"เลขประจำตัวผู้เสียภาษี"_s));
        setCompany(c, u"of_fax"_s, u"02-111-3333"_s);
        setCompany(c, u"of_taxid"_s, u"0105559012345"_s);
        p = page(c, RentLayout::Rent3, rental.rentalNumber);
        QVERIFY(p.find(u"99 ถนนสุขุมวิท แขวงคลองเตย กรุงเทพมหานคร รหัสไปรษณีย์ 10110"_s));
        QVERIFY(p.find(u" Tel. 02-111-2222 Fax. 02-111-3333"_s));
        QVERIFY(p.find(u"เลขประจำตัวผู้เสียภาษี 0105559012345"_s));
        // Under VAT every form is a tax document: the number names the head office or branch.
        setCompany(c, u"have_vat"_s, u"1"_s);
        for (RentLayout layout : {RentLayout::Rent1, RentLayout::Rent3})
            QVERIFY2(
                page(c, layout, rental.rentalNumber).find(u"เลขประจำตัวผู้เสียภาษี  0105559012345  สำนักงานใหญ่"_s),
                qPrintable(all(page(c, layout, rental.rentalNumber))));
    }

    // On a pre-printed form only the data print, in the blank paper's places.
    void preprintedForm()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const Rental rental = makeRental(c, dialogs, kLateBack);
        const LaidOutPage blank = page(c, RentLayout::Rent3, rental.rentalNumber);
        setRent(c, u"line1"_s, u"0"_s);
        const LaidOutPage form = page(c, RentLayout::Rent3, rental.rentalNumber);
        for (const PageItem& item : form.items)
            QVERIFY(item.kind != PageItem::Kind::Box && item.kind != PageItem::Kind::Line);
        for (const QString& caption : {u"เลขที่"_s, u"ชื่อผู้เช่า"_s, u"ราคาเช่า"_s, u"รวมทั้งสิ้น"_s, u"( ผู้เช่า )"_s})
            QVERIFY2(!form.find(caption), qPrintable(caption));
        for (const QString& data : {u"RENT1000001"_s, u"John Smith"_s, u"9,500.00"_s, u"สัญญาเช่ารถยนต์"_s}) {
            const PageItem* onForm = form.find(data);
            const PageItem* onBlank = blank.find(data);
            QVERIFY2(onForm && onBlank, qPrintable(data));
            QCOMPARE(onForm->rect, onBlank->rect);
        }
        // The full return's difference caption says which way the money goes: the form cannot.
        QVERIFY(page(c, RentLayout::ReturnNoVat, rental.returnNumber).find(u"รับเงินคืน"_s));
    }

    void formChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line3");
        QTest::addColumn<QString>("line4");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("form");
        const int rental = int(RentDocumentKind::Rental);
        const int back = int(RentDocumentKind::Return);
        const int fine = int(RentDocumentKind::Fine);
        QTest::newRow("rental short") << rental << u"0"_s << u"1"_s << u"1"_s << u"TPrnRent1"_s;
        QTest::newRow("rental full") << rental << u"1"_s << u"0"_s << u"0"_s << u"TPrnRent3"_s;
        QTest::newRow("return short") << back << u"1"_s << u"0"_s << u"1"_s << u"TPrnRent2"_s;
        QTest::newRow("return full no vat") << back << u"0"_s << u"1"_s << u"0"_s << u"TPrnReturn_novat"_s;
        QTest::newRow("return full vat") << back << u"0"_s << u"1"_s << u"1"_s << u"TPrnRent4"_s;
        QTest::newRow("fine short") << fine << u"0"_s << u"1"_s << u"0"_s << u"TPrnFine1"_s;
        QTest::newRow("fine full") << fine << u"1"_s << u"0"_s << u"1"_s << u"TPrnFine3"_s;
    }

    void formChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, line3);
        QFETCH(QString, line4);
        QFETCH(QString, haveVat);
        QFETCH(QString, form);
        CompanySettings company;
        company.rentalPaper = line3 == u"1"_s ? PaperSize::Long : PaperSize::Short;
        company.returnPaper = line4 == u"1"_s ? PaperSize::Long : PaperSize::Short;
        company.taxSystem = haveVat == u"1"_s ? TaxSystem::ValueAdded : TaxSystem::FlatRate;
        QCOMPARE(RentLayoutName(RentLayoutFor(RentDocumentKind(kind), company)), form);
        QCOMPARE(*RentLayoutNamed(form), RentLayoutFor(RentDocumentKind(kind), company));
    }

    // The window's three buttons print the row on display, previewed or printed as VIEW1 says; a
    // missing logo is said once and the documents still print.
    void windowButtons_data() { addEngineRows(); }
    void windowButtons()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        CapturedOutput captured;
        Rental rental;
        {
            Connection c;
            rental = makeRental(c, dialogs, kLateBack);
            setRent(c, u"line3"_s, u"1"_s);
            setRent(c, u"line2"_s, u"1"_s);
        }
        TRent_Car w;
        showActive(&w);
        QVERIFY(enabled(&w, "printRental") && enabled(&w, "printReturn") && enabled(&w, "printFine"));
        click(&w, "printRental");
        click(&w, "printReturn");
        click(&w, "printFine");
        QCOMPARE(captured.delivered.size(), 3);
        QCOMPARE(captured.delivered[0].second, OutputMode::Preview);
        QCOMPARE(captured.delivered[0].first.number, rental.rentalNumber);
        QVERIFY(captured.delivered[0].first.pages[0].find(u"รายการเช่าพาหนะ"_s)); // full page by LINE3
        QCOMPARE(captured.delivered[1].first.number, rental.returnNumber);
        QCOMPARE(captured.delivered[1].first.pageSize, paper::kHalfLetter); // short by LINE4
        QCOMPARE(captured.delivered[2].first.number, rental.fineNumber);
        QCOMPARE(captured.delivered[2].first.pageSize, paper::kLetter);
        const auto hasPicture = [](const LaidOutDocument& document) {
            for (const PageItem& item : document.pages[0].items)
                if (item.kind == PageItem::Kind::Picture)
                    return true;
            return false;
        };
        QVERIFY(hasPicture(captured.delivered[0].first));
        QVERIFY(dialogs.texts(ScriptedDialogs::Kind::Warning).isEmpty());

        QVERIFY(QFile::remove(db.folder() + u"logo.bmp"_s));
        {
            Connection c;
            setRent(c, u"view1"_s, u"1"_s);
        }
        click(&w, "printRental");
        click(&w, "printFine");
        QCOMPARE(captured.delivered.size(), 5);
        QCOMPARE(captured.delivered[3].second, OutputMode::Print);
        QVERIFY(!hasPicture(captured.delivered[3].first));
        QVERIFY(captured.delivered[3].first.pages[0].find(u"John Smith"_s));
        // Said once a session: the first row has said it.
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning),
                 engine == Engine::SQLite ? QStringList{kLogoMissing} : QStringList());
    }

    // The command line writes the rental, return or fine document as PDF; an unknown number
    // writes nothing.
    void pdfFromTheCommandLine()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Rental rental;
        {
            Connection c;
            rental = makeRental(c, dialogs, kLateBack);
        }
        const auto run = [&](const QStringList& arguments) {
            QProcess program;
            program.start(QStringLiteral(VT_PROGRAM),
                          arguments + QStringList{u"--data-folder"_s, db.folder()});
            program.waitForFinished(60000);
            return std::pair{program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
        };
        const auto text = [](const QString& pdf) {
            QProcess reader;
            reader.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
            reader.waitForFinished(30000);
            return QString::fromUtf8(reader.readAllStandardOutput());
        };
        const QString pdf = db.folder() + u"rent.pdf"_s;

        QCOMPARE(run({u"--print-pdf"_s, rental.rentalNumber, pdf}).first, 0);
        QString content = text(pdf);
        QVERIFY2(content.contains(u"RENT1000001"_s), qPrintable(content));
        QVERIFY(content.contains(u"9,500.00"_s));
        QVERIFY(content.contains(u"John Smith"_s));

        QCOMPARE(run({u"--print-pdf"_s, rental.fineNumber, pdf, u"--layout"_s, u"TPrnFine3"_s}).first, 0);
        content = text(pdf);
        QVERIFY2(content.contains(u"FINE1000001"_s), qPrintable(content));
        QVERIFY(content.contains(u"1,000.00"_s));
        QVERIFY(content.contains(u"พัน"_s)); // the words: pdftotext mangles the marks above Thai letters
        if (qEnvironmentVariableIsSet("VT_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("VT_KEEP_PDF"));

        QCOMPARE(
            run({u"--print-pdf"_s, rental.returnNumber, pdf, u"--layout"_s, u"TPrnReturn_novat"_s}).first, 0);
        content = text(pdf);
        QVERIFY2(content.contains(u"RETN1000001"_s), qPrintable(content));
        QVERIFY(content.contains(u"4,000.00"_s));

        QVERIFY(QFile::remove(pdf));
        const auto [code, message] = run({u"--print-pdf"_s, u"RENT1999999"_s, pdf});
        QCOMPARE(code, 1);
        QVERIFY2(message.contains(u"RENT1999999"_s), qPrintable(message));
        QVERIFY(!QFile::exists(pdf));
        // A rental's number is not a fine's.
        QCOMPARE(run({u"--print-pdf"_s, rental.rentalNumber, pdf, u"--layout"_s, u"TPrnFine1"_s}).first, 1);
        QVERIFY(!QFile::exists(pdf));
    }

    // A number that names no rental prints empty data and no figures; an empty one matches nothing.
    void unknownNumber()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        makeRental(c, dialogs); // out, so its return number is empty
        QVERIFY(!LoadRentDocument(c, RentDocumentKind::Return, QString()).row);
        const LaidOutPage p = page(c, RentLayout::Rent2, QString());
        QVERIFY(!all(p).contains(u"John Smith"_s));
        QVERIFY(!all(p).contains(u"5,000.00"_s));
        QCOMPARE(beside(p, u"ต้องชำระ"_s), u"-"_s);
    }
};

QTEST_MAIN(TestRentDocuments)
#include "tst_rent_documents.moc"
