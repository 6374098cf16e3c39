/*
 * Checks the printed billing note and receipt of a bill from end to end. A fixture saves a
 * company, a customer, sales and a bill payment; LoadBillDocument gathers the bill, and
 * LayOutBillDocument lays out one copy whose page texts are searched. PromptPay IDs are validated,
 * written and read back from a QR code that zbarimg decodes from a rendered page image, and the
 * payload's CRC is recomputed with Crc16Ccitt. Other cases cover a bill saved as received that
 * refuses changes to its trade documents until its status returns to waiting, tax-invoice bills
 * that name both parties' tax identities, and the program's --print-pdf option. Each database test
 * builds its own database through VT_TEST_DATABASE for the engine of its data row.
 */
#include "bill_fixture.h"
#include "billing/bill_documents.h"
#include "billing/promptpay.h"
#include "data/clock.h"
#include "data/tovifunc.h"
#include "registers/party_tax.h"
#include "report/render.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "trading/trade_documents.h"

#include <QProcess>

using namespace vt;
using namespace vt::test;

namespace {

// The bill key in its stored form, which prints as 0-49-04-1-C0001; C0001's April delivery-order
// sales are billed under it.
const QString kBill = u"049041C0001"_s;

// The company with a telephone and no fax, the customer with an address, the April bill of
// C0001 paid half in cash and half by cheque.
void addBilledSale(Connection& c)
{
    // Sets the company fields that the layout prints; of_fax is emptied so the contact line is
    // built without a fax part.
    Sql(c)
        .add(u"update velmosys set of_name = 'บริษัท ทิลทรา ยานยนต์ จำกัด', of_add1 = '99 ถนนพหลโยธิน', "_s)
        .add(u" of_add4 = 'กรุงเทพมหานคร', of_zip = '10400', of_tel = '02-111-2222', of_fax = '', "_s)
        .add(u" of_email = 'sales@tiltra.example' "_s)
        .exec();
    // The customer's address fields come back joined into one line on the receipt.
    Sql::insert(c, u"customer"_s,
                {{u"cust_no"_s, u"C0001"_s},
                 {u"cust_name"_s, u"ลูกค้า C0001"_s},
                 {u"cust_add1"_s, u"12/3 ถนนรามคำแหง"_s},
                 {u"cust_add4"_s, u"กรุงเทพมหานคร"_s},
                 {u"cust_zip"_s, u"10240"_s}});
    addSales(c);
    // Saved with status 1: 1000.10 in cash plus 2000.20 by cheque matches the 3,000.30 of the
    // bill's two documents, and the cheque details reappear on the receipt.
    BillPayment payment;
    payment.cash = 1000.10;
    payment.cheque = 2000.20;
    payment.bank = u"กสิกรไทย"_s;
    payment.branch = u"บางกะปิ"_s;
    payment.chequeNumber = u"7654321"_s;
    payment.payDate = u"30/04/2549"_s;
    SaveBillStatus(c, BillSide::Debtor, kBill, u"01/04/2549"_s, u"30/04/2549"_s, 1, payment);
}

// Looks the text up with page.find, which gives nullptr when the page has no such text.
bool has(const LaidOutPage& page, const QString& text)
{
    return page.find(text) != nullptr;
}

// What the program writes on its standard output; its errors in `errors`.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
            QString* errors = nullptr)
{
    // Waits at most 60 seconds, and reads standard output and standard error only after the wait;
    // a process that did not exit normally reports -1 instead of an exit code.
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestBillDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void billingNoteAndReceipt_data() { addEngineRows(); }

    void billingNoteAndReceipt()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addBilledSale(c);
        // Loads the bill for the same April period under which addBilledSale saved its status.
        const BillDocument bill = LoadBillDocument(c, kBill, u"01/04/2549"_s, u"30/04/2549"_s);
        // The total 3,000.30 written in words, as both copies print it.
        const QString words = u"<สามพันบาทสามสิบสตางค์>"_s;

        const LaidOutDocument note = LayOutBillDocument(bill, BillCopy::BillingNote);
        QCOMPARE(note.pages.size(), 1);
        // Saved as PDF, every word reads back as printed, the amount in words included.
        QCOMPARE(TextsMissingFromPdf(note), QStringList());
        const LaidOutPage& n = note.pages.first();
        const QStringList texts = n.texts();
        // Each expected text must match a laid-out text; on failure the message adds every text on
        // the page, joined with |.
        for (const QString& text :
             {u"ใบวางบิล"_s, u"0-49-04-1-C0001"_s, u"ได้รับบิลจาก"_s, u"บริษัท ทิลทรา ยานยนต์ จำกัด"_s,
              u"ลูกค้า C0001"_s, u"เพื่อเตรียมเบิกจ่าย  ดังนี้"_s, u"เลขที่ใบส่งของ"_s, u"SLRX1000001"_s, u"10/04/2549"_s,
              u"SLRX1000002"_s, u"2,000.20"_s, u"3,000.30"_s, u"บาท"_s, words, u"นัดชำระวันที่"_s, u"ผู้วางบิล"_s,
              u"ผู้รับบิล"_s,
              // No fax: the contact line has no " Fax. " part.
              u" Tel. 02-111-2222 Email : sales@tiltra.example"_s, u"99 ถนนพหลโยธิน  กรุงเทพมหานคร 10400 "_s})
            QVERIFY2(has(n, text), qPrintable(text + u"\n"_s + texts.join(u'|')));
        // Only the bill's documents: not May's, not another customer's.
        QVERIFY(!has(n, u"SLRX1000003"_s));
        QVERIFY(!has(n, u"SLRX1000004"_s));
        // The payee's signature line belongs only on the receipt.
        QVERIFY(!has(n, u"ผู้รับเงิน"_s));
        // Fax. is searched across all the texts joined together, so it is also absent from inside
        // longer lines.
        QVERIFY(!texts.join(u' ').contains(u"Fax."_s));

        // pages.value(0) gives an empty page rather than failing if the receipt has no page.
        const LaidOutPage r = LayOutBillDocument(bill, BillCopy::Receipt).pages.value(0);
        for (const QString& text :
             {u"ใบเสร็จรับเงิน"_s, u"0-49-04-1-C0001"_s, u"ได้รับเงินจาก"_s, u"ลูกค้า C0001"_s,
              u"12/3 ถนนรามคำแหง กรุงเทพมหานคร 10240"_s, u"ตามใบส่งของ / ใบกำกับภาษี  ดังนี้"_s,
              u"เลขที่ใบส่งของ/ใบกำกับภาษี"_s, u"3,000.30"_s, words, u"เงินสด"_s, u"เช็ค / ดราฟท์     เลขที่"_s,
              u"บัตรเครดิต"_s,
              // The payment recorded with the bill.
              u"1,000.10"_s, u"7654321"_s, u"กสิกรไทย"_s, u"บางกะปิ"_s, u"30/04/2549"_s, u"ผู้รับเงิน"_s,
              u"ผู้จัดการ"_s,
              u"หมายเหตุ  : ชำระเงินด้วยเช็ค ใบเสร็จนี้จะสมบูรณ์ต่อเมื่อ บริษัทฯ ได้นำเช็คขึ้นเงินจากธนาคารได้แล้ว"_s})
            QVERIFY2(has(r, text), qPrintable(text + u"\n"_s + r.texts().join(u'|')));
        // Cash and cheque ticked, the card not.
        QCOMPARE(r.texts().count(u"X"_s), 2);
        // With no PromptPay ID written and the bill saved at status 1, the receipt has no
        // PromptPay line.
        QVERIFY(!has(r, u"ชำระเงินด้วยพร้อมเพย์ (PromptPay)"_s));
    }

    void promptPayIds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("mobile") << u"081-234-5678"_s << true;
        QTest::newRow("tax id") << u"0105559012342"_s << true;
        QTest::newRow("nine digits") << u"081234567"_s << false;
        QTest::newRow("mobile without 0") << u"8812345678"_s << false;
        QTest::newRow("letters") << u"08123456ab"_s << false;
    }

    void promptPayIds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // PromptPayIdRefusal yields a refusal only for input it rejects, so its negation means
        // accepted. Empty input, a dashed ten-digit number starting with 0 and a thirteen-digit ID
        // are accepted. Nine digits, ten digits without the leading 0, or letters are refused.
        QCOMPARE(!PromptPayIdRefusal(typed), accepted);
        // The check value of CRC-16/CCITT.
        QCOMPARE(Crc16Ccitt("123456789"), quint16(0x29B1));
    }

    // The QR code read back from the printed page pays the bill's total to the company's ID.
    void qrCodeReadBack_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("account");
        QTest::newRow("sqlite, mobile") << Engine::SQLite << u"081-234-5678"_s << u"01130066812345678"_s;
        QTest::newRow("postgresql, tax id")
            << Engine::PostgreSQL << u"0105559012342"_s << u"02130105559012342"_s;
    }

    void qrCodeReadBack()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, id);
        QFETCH(QString, account);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        // Status 2 with no payment replaces the status 1 that addBilledSale saved; this is what
        // lets both copies carry the PromptPay line.
        addBilledSale(c);
        // Waiting to be collected: the bill is still to pay.
        SaveBillStatus(c, BillSide::Debtor, kBill, u"01/04/2549"_s, u"30/04/2549"_s, 2, {});
        // The ID is typed with dashes, and ReadPromptPayId returns what PromptPayDigits makes of
        // it.
        WritePromptPayId(c, id);
        QCOMPARE(ReadPromptPayId(c), PromptPayDigits(id));
        QTemporaryDir dir;
        for (BillCopy copy : {BillCopy::BillingNote, BillCopy::Receipt}) {
            // LoadBillDocument is called here without a period, unlike in billingNoteAndReceipt.
            const LaidOutDocument document = LayOutBillDocument(LoadBillDocument(c, kBill), copy);
            QVERIFY(has(document.pages.value(0), u"ชำระเงินด้วยพร้อมเพย์ (PromptPay)"_s));
            const QString png = dir.filePath(u"page.png"_s);
            // Both copies are rendered, with argument 8, into the same temporary file name, so
            // each render overwrites the last.
            QVERIFY(RenderPageImage(document, 0, 8).save(png));
            // With VT_SCREENSHOT_DIR set, each image is also copied there, named by the copy's
            // enum value and the data row's tag.
            if (qEnvironmentVariableIsSet("VT_SCREENSHOT_DIR"))
                QFile::copy(png, qEnvironmentVariable("VT_SCREENSHOT_DIR") +
                                     u"/bill-%1-%2.png"_s.arg(int(copy)).arg(
                                         QString::fromUtf8(QTest::currentDataTag())));
            int exitCode = -1;
            // With --raw and -q, zbarimg prints only the decoded data, and exit code 0 shows that
            // a code was read.
            const QString payload = run(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png}, &exitCode).trimmed();
            QCOMPARE(exitCode, 0);
            QVERIFY2(payload.startsWith(u"000201010212"_s), qPrintable(payload));
            QVERIFY2(payload.contains(u"0016A000000677010111"_s + account), qPrintable(payload));
            QVERIFY(payload.contains(u"5303764"_s));
            QVERIFY(payload.contains(u"54073000.30"_s));
            QVERIFY(payload.contains(u"5802TH"_s));
            // The last field is the CRC of everything before it, its own tag and length included.
            QCOMPARE(payload.right(8).left(4), u"6304"_s);
            // The CRC is printed as uppercase hex, left-padded with 0 to four digits; for example,
            // 0xA3 reads 00A3.
            QCOMPARE(payload.right(4), QString::number(Crc16Ccitt(payload.chopped(4).toLatin1()), 16)
                                           .toUpper()
                                           .rightJustified(4, u'0'));
        }
    }

    // A bill saved as received stays as it was paid: its documents refuse every change until the
    // bill's status changes back, and its receipt is dated and asks for no payment. The same for a
    // parts purchase billed by its supplier.
    void settledBillKeepsItsDocuments_data() { addEngineRows(); }
    void settledBillKeepsItsDocuments()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        // The fixed clock makes the settled receipt's date predictable: its day and month, with
        // the year plus 543, which gives 02/05/2569.
        Clock::fix(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
        ScriptedDialogs dialogs;
        Connection c;
        // A PromptPay ID is present throughout, so whether the PromptPay line appears depends only
        // on the bill's status.
        WritePromptPayId(c, u"081-234-5678"_s);
        // Two kinds of document, each billed on its own side: vehicle sales as debtor bills and
        // parts purchases as creditor bills.
        const struct
        {
            TradeDocumentSetup setup;
            BillSide side;
        } kinds[] = {
            {{TradeKind::SaleFlat, VehicleTradeTables(TradeKind::SaleFlat), u"SLRX"_s, u"0"_s},
             BillSide::Debtor},
            {{TradeKind::PurchaseVat, PartsPurchaseTables(), u"BUYP"_s, u"0"_s}, BillSide::Creditor}};
        for (const auto& [setup, side] : kinds) {
            // The scripted answer is queued before each kind's first save, and the dialogs are
            // cleared once the bill is settled, so the texts checked later come only from the
            // refused steps.
            dialogs.answerInput(u"000001"_s);
            TradeHeader header;
            header.date = u"10/04/2569"_s;
            header.creditTerm = u"0 ด."_s;
            header.dueDate = DueDateForTerm(header.date, header.creditTerm);
            header.partyCode = u"C0001"_s;
            header.partyName = u"ลูกค้า C0001"_s;
            const QString number = *SaveTradeHeader(c, setup, header);
            TradeLine line;
            line.productName = u"ค่าบริการ"_s;
            line.quantity = 1;
            line.unitPrice = 1000;
            QCOMPARE(WriteTradeLine(c, setup, number, header.date, line), LineWriteOutcome::Written);
            // The bill key is built from the header's due date, the document number and the party
            // code, so the status saved below reaches this document.
            const QString bill = BillingKey(header.dueDate, number, header.partyCode);
            SaveBillStatus(c, side, bill, u"01/04/2569"_s, u"30/04/2569"_s, 1, {});

            dialogs.clear();
            // Writing a line, deleting a line, saving the header and deleting the document each
            // report the settled bill, but only the header save shows a dialog, and it shows
            // exactly one.
            QCOMPARE(WriteTradeLine(c, setup, number, header.date, line), LineWriteOutcome::SettledBill);
            const int autoId = ReadTradeLines(c, setup, number).at(0).value(u"auto"_s).toInt();
            QCOMPARE(DeleteTradeLine(c, setup, number, autoId), LineWriteOutcome::SettledBill);
            // The header is resaved as an existing one, so its number and stored row are filled in
            // first.
            header.number = number;
            header.stored = ReadTradeHeader(c, setup, number);
            QCOMPARE(SaveTradeHeader(c, setup, header), std::nullopt);
            QCOMPARE(dialogs.texts(), QStringList{trade_document_texts::kSettledBill});
            QCOMPARE(DeleteTradeDocument(c, setup, number), DeleteOutcome::SettledBill);
            // The line is still there and the stored totals still match the header's sum_total, so
            // none of the refused steps wrote anything.
            QCOMPARE(ReadTradeLines(c, setup, number).size(), 1);
            QCOMPARE(StoredDocumentTotals(c, setup, number).sumTotal,
                     ReadTradeHeader(c, setup, number).value(u"sum_total"_s).toDouble());

            // A receipt is laid out only for the debtor side.
            if (side == BillSide::Debtor) {
                const LaidOutPage receipt =
                    LayOutBillDocument(LoadBillDocument(c, bill), BillCopy::Receipt).pages.value(0);
                QVERIFY2(has(receipt, u"02/05/2569"_s), qPrintable(receipt.texts().join(u'|')));
                QVERIFY(!has(receipt, u"ชำระเงินด้วยพร้อมเพย์ (PromptPay)"_s));
            }

            // Waiting again: the documents may change, and the receipt asks for the money.
            SaveBillStatus(c, side, bill, u"01/04/2569"_s, u"30/04/2569"_s, 2, {});
            // The same line write now succeeds, which shows that the refusal came from the status
            // alone.
            QCOMPARE(WriteTradeLine(c, setup, number, header.date, line), LineWriteOutcome::Written);
            if (side == BillSide::Debtor) {
                const LaidOutPage receipt =
                    LayOutBillDocument(LoadBillDocument(c, bill), BillCopy::Receipt).pages.value(0);
                QVERIFY(!has(receipt, u"02/05/2569"_s));
                QVERIFY(has(receipt, u"ชำระเงินด้วยพร้อมเพย์ (PromptPay)"_s));
            }
        }
        // Puts the clock back so the fixed time does not carry over into other tests.
        Clock::release();
    }

    // A bill of tax invoices names the seller and the buyer as a tax invoice does; a bill of
    // delivery orders does not.
    void taxInvoiceBillNamesBothParties_data() { addEngineRows(); }
    void taxInvoiceBillNamesBothParties()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addBilledSale(c);
        // The company gets a tax ID without a branch, and the customer gets one with branch 00002.
        // The expected texts show the seller as head office and the buyer by branch number.
        Sql(c).add(u"update velmosys set of_taxid = '0105559012342'"_s).exec();
        WritePartyTaxIdentity(c, u"customer"_s, u"C0001"_s, std::nullopt, {u"0994000165510"_s, u"00002"_s});
        const QString seller = u"เลขประจำตัวผู้เสียภาษี  0105559012342  สำนักงานใหญ่"_s;
        const QString buyer = u"เลขประจำตัวผู้เสียภาษี  0994000165510  สาขาที่ 00002"_s;
        for (BillCopy copy : {BillCopy::BillingNote, BillCopy::Receipt}) {
            // 049042C0001 is the same customer's series 2 bill, for tax invoices, while kBill is
            // the series 1 bill of delivery orders.
            const LaidOutPage vat =
                LayOutBillDocument(LoadBillDocument(c, u"049042C0001"_s), copy).pages.value(0);
            QVERIFY2(has(vat, seller) && has(vat, buyer), qPrintable(vat.texts().join(u'|')));
            const LaidOutPage flat = LayOutBillDocument(LoadBillDocument(c, kBill), copy).pages.value(0);
            QVERIFY(!has(flat, seller) && !has(flat, buyer));
        }
    }

    // --print-pdf takes a bill's number in either form; --copy picks the billing note or the receipt.
    void printPdf_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("printed form, note") << u"0-49-04-1-C0001"_s << u"1"_s << 0;
        QTest::newRow("stored form, receipt") << kBill << u"2"_s << 0;
        QTest::newRow("no such bill") << u"0-49-06-1-C0001"_s << u"1"_s << 1;
    }

    void printPdf()
    {
        QFETCH(QString, number);
        QFETCH(QString, copy);
        QFETCH(int, exitCode);
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            Connection c;
            addBilledSale(c);
        }
        QTemporaryDir out;
        const QString pdf = out.filePath(u"bill.pdf"_s);
        int code = -1;
        // run returns the program's standard output, which becomes the failure message if the exit
        // code is not the expected one.
        const QString errors =
            run(QStringLiteral(VT_PROGRAM),
                {u"--print-pdf"_s, number, pdf, u"--copy"_s, copy, u"--data-folder"_s, db.folder()}, &code);
        QVERIFY2(code == exitCode, qPrintable(errors));
        if (exitCode != 0) {
            // A bill that is not found leaves no file behind.
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        // With - as its output, pdftotext writes the PDF's text to standard output.
        const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY2(text.contains(u"0-49-04-1-C0001"_s), qPrintable(text));
        QVERIFY(text.contains(u"SLRX1000002"_s));
        // Only the receipt, copy 2, carries the cheque number.
        QCOMPARE(text.contains(u"7654321"_s), copy == u"2"_s);
    }
};

QTEST_MAIN(TestBillDocuments)
#include "tst_bill_documents.moc"
