#include "data/clock.h"
#include "hire/hp_documents.h"
#include "hire/hp_reports.h"
#include "hp_fixture.h"
#include "report/render.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

QString pdfOf(const LaidOutDocument& document, const QString& path)
{
    if (const auto error = WritePdf(document, path))
        return u"write failed: "_s + *error;
    return PdfText(path);
}

QString allTexts(const LaidOutDocument& document)
{
    QStringList texts;
    for (const LaidOutPage& page : document.pages)
        texts += page.texts();
    return texts.join(u'\n');
}

// Three contracts on 1 March 2024: one paid up, one a month behind, one three months behind.
struct Book
{
    QString current, behind, missed;
};

Book makeBook(Connection& c)
{
    AddHpParties(c, u"V001"_s);
    for (const QString& code : {u"V002"_s, u"V003"_s})
        Sql::insert(c, u"project"_s, {{u"pro_no"_s, code}, {u"pro_name"_s, QString(u"Honda City "_s + code)}});
    const HpRules rules;
    Book book;
    // 100,000 over 12 months at 5 % flat: 8,750.00 a month, due on the 5th from 5 Nov 2023.
    book.current = SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2023, 10, 5)), rules).number;
    book.behind = SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2023, 10, 5), u"V002"_s), rules).number;
    book.missed = SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2023, 10, 5), u"V003"_s), rules).number;
    const auto pay = [&](const QString& no, int count) {
        for (int k = 0; k < count; ++k)
            std::get<HpReceipt>(RecordHpPayment(c, no, 875000, HpPayMethod::Cash, QDate(2023, 11, 5).addMonths(k),
                                                Satang(875000) * k, rules));
    };
    pay(book.current, 4); // to 5 Feb 2024
    pay(book.behind, 3);  // 5 Feb unpaid
    pay(book.missed, 1);  // 5 Dec, 5 Jan, 5 Feb unpaid
    return book;
}

} // namespace

class TestHpDocuments : public QObject
{
    Q_OBJECT

    ScriptedDialogs dialogs_;

private Q_SLOTS:
    void cleanup() { Clock::release(); }

    // The contract with its payment table and an instalment's tax invoice, as PDF read back.
    void contractAndReceiptPrinted()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        Connection c(db.settings());
        AddHpParties(c);
        const HpRules rules;
        const QString no =
            SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2024, 1, 5), u"V001"_s, 7), rules).number;
        const HpReceipt receipt = std::get<HpReceipt>(
            RecordHpPayment(c, no, 936250, HpPayMethod::PromptPay, QDate(2024, 2, 5), 0, rules));

        const LaidOutDocument contract = *LayOutHpContract(c, no);
        const QString laid = allTexts(contract);
        QVERIFY(laid.contains(u"สัญญาเลขที่ "_s + no));
        QVERIFY(laid.contains(u"อัตราดอกเบี้ยคงที่ 5.00 % ต่อปี"_s));
        QVERIFY(laid.contains(u"อัตราดอกเบี้ยที่แท้จริง 9.10 % ต่อปี"_s));
        QVERIFY(laid.contains(u"ผู้ค้ำประกัน"_s));
        const QString pdf = pdfOf(contract, db.folder() + u"contract.pdf"_s);
        QVERIFY2(pdf.contains(no), qPrintable(pdf));
        QVERIFY(pdf.contains(u"05/02/2567"_s) && pdf.contains(u"05/01/2568"_s)); // first and last due dates
        QVERIFY(pdf.contains(u"8,750.00"_s) && pdf.contains(u"612.50"_s));
        QVERIFY(pdf.contains(u"100,000.00"_s)); // the principal of the whole table
        QVERIFY(pdf.contains(u"112,350.02"_s)); // 12 × 9,362.50 and the last one's 2 satang, VAT included

        const LaidOutDocument printed = *LayOutHpReceipt(c, receipt.number);
        const QString receiptText = allTexts(printed);
        QVERIFY(receiptText.contains(u"ใบเสร็จรับเงิน / ใบกำกับภาษี"_s));
        QVERIFY(receiptText.contains(u"ชำระโดย พร้อมเพย์"_s));
        const QString receiptPdf = pdfOf(printed, db.folder() + u"receipt.pdf"_s);
        QVERIFY2(receiptPdf.contains(receipt.number), qPrintable(receiptPdf));
        QVERIFY(receiptPdf.contains(u"9,362.50"_s) && receiptPdf.contains(u"612.50"_s) &&
                receiptPdf.contains(u"8,750.00"_s));
    }

    void reports_data() { addEngineRows(); }
    void reports()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c(db.settings());
        const Book book = makeBook(c);

        // Balances on 1 March 2024; the current contract's February payment is counted, a later one is not.
        std::get<HpReceipt>(RecordHpPayment(c, book.current, 875000, HpPayMethod::Cash, QDate(2024, 3, 5),
                                            Satang(875000) * 4, HpRules()));
        const Rows balances = RunReport(HpBalancesReport(), c, {{u"date"_s, u"01/03/2567"_s}}).rows;
        QCOMPARE(balances.size(), qsizetype(3));
        QCOMPARE(balances.number(0, u"paid"_s), 35000.0);
        QCOMPARE(balances.text(0, u"state"_s), HpStateText(HpState::Current));
        QCOMPARE(balances.text(1, u"state"_s), HpStateText(HpState::Overdue));
        QCOMPARE(balances.number(1, u"overdue"_s), 8750.0);
        QCOMPARE(balances.text(2, u"state"_s), HpStateText(HpState::Missed));
        QCOMPARE(balances.number(2, u"overdue"_s), 26250.0);
        const double total = balances.number(0, u"total"_s);
        QCOMPARE(balances.number(2, u"balance"_s), total - 8750.0);

        // January's receipts: one from each of the two contracts still paying then.
        const Rows received = RunReport(HpReceivedReport(), c, {{u"month"_s, u"01/2567"_s}}).rows;
        QCOMPARE(received.size(), qsizetype(2));
        QCOMPARE(ReportSums(HpReceivedReport(), received).last(), 17500.0);

        // Overdue on 1 March: the missed contract (since 5 Dec, 87 days) before the one behind (25 days).
        const Rows overdue = RunReport(HpOverdueReport(), c, {{u"date"_s, u"01/03/2567"_s}}).rows;
        QCOMPARE(overdue.size(), qsizetype(2));
        QCOMPARE(overdue.text(0, u"hp_no"_s), book.missed);
        QCOMPARE(overdue.value(0, u"days"_s).toInt(), 87);
        QCOMPARE(overdue.text(0, u"band"_s), u"61 - 90 วัน"_s);
        QCOMPARE(overdue.value(1, u"days"_s).toInt(), 25);
        QCOMPARE(overdue.value(0, u"missed"_s).toInt(), 3);

        // The notice names the day the vehicle may be sold; the quote the discount a third paid earns.
        QVERIFY(!RecordHpNotice(c, book.missed, QDate(2024, 3, 1), HpRules()));
        const QString notice = allTexts(*LayOutHpNotice(c, book.missed));
        QVERIFY2(notice.contains(u"ผู้ให้เช่าซื้อจะขายรถได้ไม่ก่อนวันที่ 31/03/2567 (30 วัน"_s), qPrintable(notice));
        QVERIFY(notice.contains(u"ท่านผิดนัดชำระค่างวด 3 งวดติดต่อกัน นับแต่งวดที่ 2"_s));
        const QString quote = allTexts(*LayOutHpPayoffQuote(c, book.behind, QDate(2024, 3, 1)));
        QVERIFY2(quote.contains(u"ส่วนลดดอกเบี้ย 60 %"_s), qPrintable(quote));
        QVERIFY(quote.contains(u"ยอดนี้ใช้ได้เฉพาะวันที่ 01/03/2567"_s));
    }

    // --report THpSchedule --contract NUMBER writes the payment table.
    void scheduleFromTheCommandLine()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        QString number;
        {
            Connection c(db.settings());
            number = makeBook(c).current;
        }
        const QString csv = db.folder() + u"schedule.csv"_s;
        QProcess program;
        program.start(QStringLiteral(VT_PROGRAM), {u"--report"_s, u"THpSchedule"_s, u"--contract"_s, number,
                                                   u"--csv"_s, csv, u"--data-folder"_s, db.folder()});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(number), qPrintable(text));
        QVERIFY(text.contains(u"8750"_s));
        QVERIFY(text.contains(u"05/11/2566"_s) && text.contains(u"05/10/2567"_s));
    }
};

QTEST_MAIN(TestHpDocuments)
#include "tst_hp_documents.moc"
