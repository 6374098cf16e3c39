// Tax invoices once issued: cancelled with their number kept, corrected by credit and debit notes
// that the sales tax report lists in their own month, the note's print saying what the law asks.
#include "billing/sale_note_print.h"
#include "billing/sales_printing.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "report/render.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "service/repair_sheet.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/sale_cancellation.h"
#include "trading/sale_note_window.h"
#include "trading/sale_notes.h"
#include "trading/tmobile.h"
#include "trading/trade_documents.h"
#include "trading/vat_reports.h"
#include "trading/vehicle_queries.h"

#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
using test::ScriptedDialogs;

namespace {

const TradeDocumentSetup kVatSale{TradeKind::SaleVat, VehicleTradeTables(TradeKind::SaleVat), u"SLRX"_s,
                                  u"0"_s};

// A VAT sale of one vehicle (opening stock 1) to a registered customer, dated in March 2569.
QString sell(Connection& c, const QString& vehicle, double price, const QString& date = u"05/03/2569"_s)
{
    Sql::insert(c, u"project"_s, {{u"pro_no"_s, vehicle}, {u"pro_total"_s, 1.0}, {u"cut_stock"_s, u"1"_s}});
    TradeHeader header;
    header.date = date;
    header.creditTerm = kCashTerm;
    header.dueDate = date;
    header.partyCode = u"00006"_s;
    header.partyName = u"บริษัท ลาดพร้าวลิสซิ่ง จำกัด"_s;
    header.staffName = u"คุณนพดล"_s;
    const QString number = *SaveTradeHeader(c, kVatSale, header);
    TradeLine line;
    line.productCode = vehicle;
    line.productName = u"รถ "_s + vehicle;
    line.quantity = 1;
    line.unitPrice = price;
    line.cutStock = u"1"_s;
    if (WriteTradeLine(c, kVatSale, number, date, line) != LineWriteOutcome::Written)
        qFatal("line refused");
    return number;
}

void addCustomer(Connection& c)
{
    Sql::insert(c, u"customer"_s,
                {{u"cust_no"_s, u"00006"_s},
                 {u"cust_name"_s, u"บริษัท ลาดพร้าวลิสซิ่ง จำกัด"_s},
                 {u"cust_add1"_s, u"1500 ถนนลาดพร้าว"_s},
                 {u"cust_add4"_s, u"กรุงเทพมหานคร"_s},
                 {u"cust_zip"_s, u"10310"_s}});
    Sql::insert(c, u"customer_tax"_s,
                {{u"cust_no"_s, u"00006"_s}, {u"tax_id"_s, u"0105564083210"_s}, {u"branch"_s, u"00002"_s}});
    Sql(c)
        .add(u"update velmosys set have_vat = '1', of_name = 'บริษัท ผู้ขาย จำกัด', of_taxid = '0105559012342'"_s)
        .exec();
}

NoteRequest request(NoteKind kind, const QString& invoice, qint64 standing, qint64 correct,
                    const QString& date = u"20/04/2569"_s)
{
    NoteRequest r;
    r.kind = kind;
    r.invoice = invoice;
    r.date = date;
    r.reason = NoteReasons(kind).constFirst();
    r.reasonCode = u"0"_s;
    r.standing = standing;
    r.correct = correct;
    r.user = u"admin"_s;
    return r;
}

// The report's rows as "number party value vat".
QStringList reportLines(Connection& c, const QString& month)
{
    QStringList lines;
    for (const TaxDocument& d : SalesTaxDocuments(c, month))
        lines.append(u"%1 %2 %3 %4"_s.arg(d.number, d.cancelled ? u"ยกเลิก"_s : d.party.left(6))
                         .arg(d.value, 0, 'f', 2)
                         .arg(d.vat, 0, 'f', 2));
    return lines;
}

} // namespace

class TestSaleNotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::fix(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
        processState().Login = {u"admin"_s, 1};
    }
    void cleanup() { Clock::release(); }

    void noteAmounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("original");
        QTest::addColumn<qint64>("correct");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("difference");
        QTest::addColumn<qint64>("vat");
        QTest::addColumn<QString>("refusal");
        const int credit = int(NoteKind::Credit), debit = int(NoteKind::Debit);
        QTest::newRow("credit, VAT") << credit << 10000000LL << 9000000LL << 7.0 << 1000000LL << 70000LL
                                     << QString();
        QTest::newRow("debit, VAT") << debit << 10000000LL << 10450000LL << 7.0 << 450000LL << 31500LL
                                    << QString();
        QTest::newRow("credit, no VAT")
            << credit << 500000LL << 450000LL << 0.0 << 50000LL << 0LL << QString();
        // 0.50 × 7 % = 0.035 rounds up to 0.04; 0.07 × 7 % = 0.0049 rounds down to 0.00.
        QTest::newRow("half satang up") << credit << 100LL << 50LL << 7.0 << 50LL << 4LL << QString();
        QTest::newRow("below half down") << debit << 100LL << 107LL << 7.0 << 7LL << 0LL << QString();
        QTest::newRow("credit to zero")
            << credit << 100000LL << 0LL << 7.0 << 100000LL << 7000LL << QString();
        QTest::newRow("credit below zero")
            << credit << 100000LL << -1LL << 7.0 << 100001LL << 7000LL << note_texts::kCreditBelowZero;
        QTest::newRow("credit not lower")
            << credit << 100000LL << 100000LL << 7.0 << 0LL << 0LL << note_texts::kCreditNotLower;
        QTest::newRow("debit not higher")
            << debit << 100000LL << 90000LL << 7.0 << 10000LL << 700LL << note_texts::kDebitNotHigher;
    }

    void noteAmounts()
    {
        QFETCH(int, kind);
        QFETCH(qint64, original);
        QFETCH(qint64, correct);
        QFETCH(double, rate);
        QFETCH(qint64, difference);
        QFETCH(qint64, vat);
        QFETCH(QString, refusal);
        const NoteAmounts amounts = NoteAmountsFor(original, correct, rate);
        QCOMPARE(amounts.difference, difference);
        QCOMPARE(amounts.vat, vat);
        QCOMPARE(amounts.total, difference + vat);
        QCOMPARE(NoteAmountRefusal(NoteKind(kind), original, correct), refusal);
    }

    void cancelKeepsTheNumber_data() { test::addEngineRows(); }

    void cancelKeepsTheNumber()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        addCustomer(c);
        const QString first = sell(c, u"A"_s, 100000);
        const QString second = sell(c, u"B"_s, 50000);
        QCOMPARE(AvailableQuantity(c, u"A"_s), 0.0);

        QCOMPARE(CancelTaxSale(c, first, u"06/03/2569"_s, u"ลูกค้ายกเลิก"_s, u"admin"_s),
                 CancelOutcome::Cancelled);
        QCOMPARE(CancelTaxSale(c, first, u"06/03/2569"_s, u"อีกครั้ง"_s, u"admin"_s),
                 CancelOutcome::AlreadyCancelled);
        const auto mark = ReadCancellation(c, u"invoice"_s, first);
        QVERIFY(mark);
        QCOMPARE(mark->reason, u"ลูกค้ายกเลิก"_s);
        QCOMPARE(mark->user, u"admin"_s);
        // The document and its line stay; the vehicle is back in stock.
        QCOMPARE(ReadTradeLines(c, kVatSale, first).size(), 1);
        QCOMPARE(AvailableQuantity(c, u"A"_s), 1.0);

        // A cancelled document takes no change, and no tax document is deleted by default.
        QCOMPARE(WriteTradeLine(c, kVatSale, first, u"05/03/2569"_s, TradeLine{}),
                 LineWriteOutcome::Cancelled);
        const int autoId = ReadTradeLines(c, kVatSale, first).at(0).value(u"auto"_s).toInt();
        QCOMPARE(DeleteTradeLine(c, kVatSale, first, autoId), LineWriteOutcome::Cancelled);
        QCOMPARE(DeleteTradeDocument(c, kVatSale, first), DeleteOutcome::Cancelled);
        QCOMPARE(DeleteTradeLine(c, kVatSale, second,
                                 ReadTradeLines(c, kVatSale, second).at(0).value(u"auto"_s).toInt()),
                 LineWriteOutcome::Written);
        QCOMPARE(DeleteTradeDocument(c, kVatSale, second), DeleteOutcome::TaxDocument);
        TradeHeader edited;
        edited.number = first;
        edited.stored = ReadTradeHeader(c, kVatSale, first);
        QCOMPARE(SaveTradeHeader(c, kVatSale, edited), std::nullopt);
        QCOMPARE(dialogs.texts().constLast(), cancel_texts::kCancelledDocument);
        // Only where the company allows it does an administrator delete one.
        SetTaxDocumentDeleteAllowed(c, true);
        processState().Login.UserLevel = 2;
        QCOMPARE(DeleteTradeDocument(c, kVatSale, second), DeleteOutcome::TaxDocument);
        processState().Login.UserLevel = 1;
        QCOMPARE(DeleteTradeDocument(c, kVatSale, second), DeleteOutcome::Deleted);

        // The series runs on past the cancelled number; a replacement names it.
        TradeHeader replacement;
        replacement.date = u"07/03/2569"_s;
        replacement.creditTerm = kCashTerm;
        replacement.dueDate = replacement.date;
        replacement.partyCode = u"00006"_s;
        replacement.partyName = u"บริษัท ลาดพร้าวลิสซิ่ง จำกัด"_s;
        replacement.replaces = second; // deleted, so not a cancelled tax invoice
        QCOMPARE(SaveTradeHeader(c, kVatSale, replacement), std::nullopt);
        QCOMPARE(dialogs.texts().constLast(), cancel_texts::kReplacedMissing.arg(second));
        replacement.replaces = first;
        const QString third = *SaveTradeHeader(c, kVatSale, replacement);
        QCOMPARE(third,
                 u"SLRX2000002"_s); // the deleted last number was free again; the cancelled one is kept
        QCOMPARE(ReadReplacedDocument(c, u"invoice"_s, third), first);

        QCOMPARE(reportLines(c, u"03/2569"_s),
                 (QStringList{first + u" ยกเลิก 0.00 0.00"_s, third + u" บริษัท 0.00 0.00"_s}));
    }

    // A VAT repair job handed back in March: cancelled, its part back in stock, its sheet stamped,
    // its place in the report kept with nothing to pay, and nothing more written to it.
    void repairJobCancelled_data() { test::addEngineRows(); }

    void repairJobCancelled()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        addCustomer(c);
        Sql::insert(c, u"product"_s, {{u"pro_no"_s, u"P1"_s}, {u"pro_total"_s, 2.0}, {u"tax_rate"_s, 7.0}});
        const RepairJobSetup vat{u"SERV"_s, true, u"0"_s};
        RepairJob job;
        job.receivedDate = u"08/03/2569"_s;
        job.returnDate = u"10/03/2569"_s;
        job.caretakerCode = u"00006"_s;
        job.caretakerName = u"บริษัท ลาดพร้าวลิสซิ่ง จำกัด"_s;
        job.creditTerm = kCashTerm;
        const QString number = *SaveRepairJob(c, vat, job);
        QVERIFY(IsTaxRepairNumber(number));
        RepairLineInput line;
        line.partCode = u"P1"_s;
        line.quantity = 1;
        line.unitPrice = 1000;
        line.taxRate = 7.0;
        QCOMPARE(WriteRepairLine(c, u"0"_s, number, line), RepairLineOutcome::Written);
        QCOMPARE(PartStockOnHand(c, u"P1"_s), 1.0);
        QCOMPARE(reportLines(c, u"03/2569"_s), QStringList{number + u" บริษัท 1000.00 70.00"_s});

        QCOMPARE(DeleteRepairJob(c, number), JobDeleteOutcome::TaxDocument);
        QCOMPARE(CancelTaxRepairJob(c, number, u"11/03/2569"_s, u"ออกซ้ำ"_s, u"admin"_s),
                 CancelOutcome::Cancelled);
        QCOMPARE(CancelTaxRepairJob(c, number, u"11/03/2569"_s, u"ออกซ้ำ"_s, u"admin"_s),
                 CancelOutcome::AlreadyCancelled);
        QCOMPARE(PartStockOnHand(c, u"P1"_s), 2.0);
        QCOMPARE(reportLines(c, u"03/2569"_s), QStringList{number + u" ยกเลิก 0.00 0.00"_s});
        QVERIFY(LayOutRepairSheetForPdf(c, number)->page(0).find(cancel_texts::kCancel));
        bool refused = false;
        try {
            WriteRepairLine(c, u"0"_s, number, line);
        } catch (const DbError& error) {
            refused = error.engineText() == cancel_texts::kCancelledDocument;
        }
        QVERIFY(refused);
        QCOMPARE(PartStockOnHand(c, u"P1"_s), 2.0);
        QCOMPARE(DeleteRepairJob(c, number), JobDeleteOutcome::Cancelled);
    }

    void notes_data() { test::addEngineRows(); }

    void notes()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s); // sales
        dialogs.answerInput(u"000001"_s); // credit notes
        dialogs.answerInput(u"000001"_s); // debit notes
        Connection c;
        addCustomer(c);
        const QString sale = sell(c, u"A"_s, 100000.10);
        const QString other = sell(c, u"B"_s, 2000);
        const auto invoice = ReadNotedInvoice(c, sale);
        QVERIFY(invoice);
        QCOMPARE(invoice->standing, 10000010LL);
        QCOMPARE(invoice->returnable.size(), 1);

        // Refusals change nothing: larger than the invoice, a value seen before another note, a
        // missing invoice.
        QCOMPARE(SaveSaleNote(c, request(NoteKind::Credit, sale, 10000010, -100)).refusal,
                 note_texts::kCreditBelowZero);
        QCOMPARE(SaveSaleNote(c, request(NoteKind::Credit, sale, 9999999, 0)).refusal,
                 note_texts::kStandingChanged.arg(sale));
        QCOMPARE(SaveSaleNote(c, request(NoteKind::Debit, u"SLRX2999999"_s, 0, 10)).refusal,
                 note_texts::kInvoiceMissing.arg(u"SLRX2999999"_s));
        QCOMPARE(Sql(c).add(u"select count(*) as n from tax_note"_s).open().number(0, u"n"_s), 0.0);

        // The vehicle comes back through a credit note that takes the whole sale back.
        NoteRequest back = request(NoteKind::Credit, sale, 10000010, 0);
        back.returnedLine = invoice->returnable.at(0).value(u"auto"_s).toInt();
        const NoteSaveResult credit = SaveSaleNote(c, back);
        QCOMPARE(credit.number, std::optional<QString>(u"CRNT2000001"_s));
        QCOMPARE(AvailableQuantity(c, u"A"_s), 1.0);
        // Its value now stands at nothing: no further credit, nor a second return of the vehicle.
        QCOMPARE(ReadNotedInvoice(c, sale)->standing, 0LL);
        QCOMPARE(ReadNotedInvoice(c, sale)->returnable.size(), 0);
        QCOMPARE(SaveSaleNote(c, back).refusal, note_texts::kStandingChanged.arg(sale));
        QCOMPARE(CancelTaxSale(c, sale, u"21/04/2569"_s, u"x"_s, u"admin"_s), CancelOutcome::HasNotes);

        const NoteSaveResult debit =
            SaveSaleNote(c, request(NoteKind::Debit, other, 200000, 245050, u"30/04/2569"_s));
        QCOMPARE(debit.number, std::optional<QString>(u"DBNT2000001"_s));
        // A cancelled invoice takes no note.
        const QString cancelled = sell(c, u"C"_s, 500);
        CancelTaxSale(c, cancelled, u"21/04/2569"_s, u"x"_s, u"admin"_s);
        QCOMPARE(SaveSaleNote(c, request(NoteKind::Credit, cancelled, 50000, 100)).refusal,
                 note_texts::kInvoiceCancelled.arg(cancelled));

        QCOMPARE(FindSaleNotes(c, QString()).size(), 2);
        QCOMPARE(FindSaleNotes(c, u"DBNT"_s).text(0, u"inv_no"_s), other);
        // April lists the notes (the credit note below zero); March its invoices.
        QCOMPARE(reportLines(c, u"04/2569"_s), (QStringList{u"CRNT2000001 บริษัท -100000.10 -7000.01"_s,
                                                            u"DBNT2000001 บริษัท 450.50 31.54"_s}));
        QCOMPARE(reportLines(c, u"03/2569"_s).size(), 3);

        // The printed note says what the law asks, and the same figures.
        const auto laidOut = LayOutSaleNote(c, u"CRNT2000001"_s);
        QVERIFY(laidOut);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"note.pdf"_s);
        QCOMPARE(WritePdf(*laidOut, pdf), std::nullopt);
        const QString text = test::PdfText(pdf).simplified();
        for (const QString& expected :
             {u"ใบลดหนี้"_s, u"CRNT2000001"_s, u"20/04/2569"_s, u"บริษัท ผู้ขาย จำกัด"_s, u"0105559012342"_s,
              u"บริษัท ลาดพร้าวลิสซิ่ง จำกัด"_s, u"0105564083210"_s, u"สาขาที่ 00002"_s, sale, u"100,000.10"_s,
              u"7,000.01"_s, u"107,000.11"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in: "_s + text));
    }

    // The clerk's way: "ยกเลิก" on the shown VAT sale, then a credit note on the other one.
    void windows()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        QString first, second;
        {
            Connection c;
            addCustomer(c);
            first = sell(c, u"A"_s, 1000);
            second = sell(c, u"B"_s, 2000);
        }
        {
            Tmobile window(kTradeModeSell);
            window.show();
            QTRY_COMPARE(window.shownNumber(), second);
            test::click(&window, "delete");
            QCOMPARE(dialogs.texts().constLast(), cancel_texts::kDeleteRefused);
            dialogs.answerInput(u"ออกผิดราคา"_s);
            dialogs.answerQuestion(true);
            test::click(&window, "cancelTaxDocument");
            QVERIFY(test::control<QLabel>(&window, "cancelMark")->text().contains(u"ออกผิดราคา"_s));
            QVERIFY(!test::enabled(&window, "cancelTaxDocument"));
            QVERIFY(!test::enabled(&window, "edit"));
        }
        Connection c;
        QVERIFY(ReadCancellation(c, u"invoice"_s, second));

        TSaleNote notes;
        notes.show();
        test::type(&notes, "invoice", first);
        test::pressEnter(&notes, "invoice");
        QCOMPARE(test::lineEdit(&notes, "original")->text(), u"1,000.00"_s);
        test::type(&notes, "correct", u"900"_s);
        QCOMPARE(test::lineEdit(&notes, "vat")->text(), u"7.00"_s);
        QCOMPARE(test::lineEdit(&notes, "total")->text(), u"107.00"_s);
        dialogs.answerInput(u"000001"_s);
        test::click(&notes, "save");
        QCOMPARE(dialogs.texts().constLast(), u"บันทึกใบลดหนี้ เลขที่ CRNT2000001 แล้ว"_s);
        QTRY_COMPARE(test::control<QTableView>(&notes, "notes")->model()->rowCount(), 1);
        QVERIFY(test::enabled(&notes, "print"));
        // The cancelled one takes no note.
        test::click(&notes, "newNote");
        test::type(&notes, "invoice", second);
        test::pressEnter(&notes, "invoice");
        QCOMPARE(dialogs.texts().constLast(), note_texts::kInvoiceCancelled.arg(second));
    }

    void cancelledSalePrintsCancelled()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        addCustomer(c);
        const QString sale = sell(c, u"A"_s, 1000);
        CancelTaxSale(c, sale, u"06/03/2569"_s, u"พิมพ์ผิด"_s, u"admin"_s);
        const auto laidOut = LayOutSaleForPdf(c, sale, 1);
        QVERIFY(laidOut);
        QVERIFY(laidOut->page(0).find(cancel_texts::kCancel));
    }
};

QTEST_MAIN(TestSaleNotes)
#include "tst_sale_notes.moc"
