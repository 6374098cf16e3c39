/*
 * Drives the two billing windows through their widgets against a seeded database: TP_Bill2 lists
 * customers' bills for a due-date period, and TR_Bill lists suppliers' bills by month and year.
 * btRun fills gridBills, selecting a row fills gridDocuments with that bill's documents, and
 * btEdit followed by btSave writes the payment and status to the database. ScriptedDialogs records
 * each message shown, and CapturedOutput collects printed documents instead of sending them to a
 * printer. init fixes the clock before every test, so the windows' default periods are known. The
 * last test runs the program with --report and --csv and compares the file with what each window's
 * grid shows.
 */
#include "bill_fixture.h"
#include "billing/bill_reports.h"
#include "billing/bills.h"
#include "billing/creditor_billing_window.h"
#include "billing/debtor_billing_window.h"
#include "data/clock.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>

using namespace vt;
using namespace vt::test;

namespace {

// Text of the QLabel with the given object name.
QString label(QWidget* window, const char* name)
{
    return control<QLabel>(window, name)->text();
}

void setPeriod(QWidget* window, const QString& from, const QString& to)
{
    lineEdit(window, "edFrom")->setText(from);
    lineEdit(window, "edTo")->setText(to);
}

// The rows of a CSV the program wrote, without its byte order mark.
QList<QStringList> csvRows(const QString& path)
{
    // A file that cannot be opened yields no rows, and the caller's checks then fail.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    // Lines end in CRLF; every BOM character is removed, and empty lines such as the one after the
    // final CRLF are skipped. Fields are split on every comma, which is why callers compare grid
    // texts with their commas removed.
    for (const QString& line : QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(u"\r\n"_s))
        if (!line.isEmpty())
            rows.append(line.split(u','));
    return rows;
}

// S0001 gets two April purchases and a May one, and S0002, which has no supplier row, gets an
// April one. The creditor window lists these as 049043S0001 and 049043S0002 for April and
// 049053S0001 for May.
void addPurchases(Connection& c)
{
    Sql::insert(c, u"supply"_s, {{u"cust_no"_s, u"S0001"_s}, {u"cust_name"_s, u"บริษัท รถดี จำกัด"_s}});
    for (const Document& d : {
             Document{u"BYRX3000001"_s, u"10/04/2549"_s, u"S0001"_s, 100},
             Document{u"BYRX3000002"_s, u"25/04/2549"_s, u"S0001"_s, 200},
             Document{u"BYRX3000003"_s, u"02/05/2549"_s, u"S0001"_s, 50},
             Document{u"BYRX3000004"_s, u"12/04/2549"_s, u"S0002"_s, 30},
         })
        addDocument(c, u"order0"_s, d);
}

} // namespace

class TestBillingWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixed clock sets the windows' defaults: the debtor period covers the whole month, and
    // the creditor month and year become 04 and the clock's year plus 543, 2549.
    void init() { Clock::fix(QDateTime(QDate(2006, 4, 20), QTime(10, 0))); }
    void cleanup() { Clock::release(); }

    void debtorBilling_data() { addEngineRows(); }

    // A bill listed, its documents shown, its status and payment recorded, and the list filtered again.
    void debtorBilling()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addSales(c);
        ScriptedDialogs dialogs;
        CapturedOutput output;
        TP_Bill2 window;
        showActive(&window);
        QCOMPARE(lineEdit(&window, "edFrom")->text(), u"01/04/2549"_s);
        QCOMPARE(lineEdit(&window, "edTo")->text(), u"30/04/2549"_s);
        // Nothing is listed yet, so no bill can be printed or edited.
        QVERIFY(!enabled(&window, "btBillingNote"));
        QVERIFY(!enabled(&window, "btEdit"));

        click(&window, "btRun");
        // Listing sets the caption to the type of document being billed.
        QCOMPARE(window.windowTitle(), u"การวางบิล / เก็บเงิน  ประเภทใบส่งของ"_s);
        auto* list = gridView(&window, "gridBills");
        // The debtor list has one row per document, so the first bill's two documents give two
        // rows with the same key. lbTotal adds all three rows, while lbBillTotal adds only the
        // selected bill's documents.
        QCOMPARE(columnTexts(list, 0), (QStringList{u"049041C0001"_s, u"049041C0001"_s, u"049041C0002"_s}));
        QCOMPARE(label(&window, "lbTotal"), u"3,300.30"_s);
        auto* documents = gridView(&window, "gridDocuments");
        QCOMPARE(columnTexts(documents, 0), (QStringList{u"SLRX1000001"_s, u"SLRX1000002"_s}));
        QCOMPARE(label(&window, "lbBillTotal"), u"3,000.30"_s);
        // Either row of the bill shows both documents.
        clickCell(list, 1, 0);
        QCOMPARE(columnTexts(documents, 0).size(), 2);
        clickCell(list, 2, 0);
        QCOMPARE(columnTexts(documents, 0), QStringList{u"SLRX1000004"_s});
        // Back on the first bill, whose payment is edited next.
        clickCell(list, 0, 0);

        // Paid half in cash, half by cheque: every document of the bill is settled.
        click(&window, "btEdit");
        // btEdit puts focus on the cash field, and Enter there moves it to the cheque field.
        QCOMPARE(focusName(), u"edCash"_s);
        keyText(lineEdit(&window, "edCash"), u"1000.10"_s);
        pressEnter(&window, "edCash");
        QCOMPARE(focusName(), u"edCheque"_s);
        keyText(lineEdit(&window, "edCheque"), u"2000.20"_s);
        type(&window, "edBank", u"กสิกรไทย"_s);
        type(&window, "edChequeNo", u"7654321"_s);
        click(&window, "rbStatus1");
        click(&window, "btSave");
        QCOMPARE(dialogs.texts(), QStringList());
        // Only the first bill's two invoices have changed to status 1. Column 4 of the document
        // grid shows the new status without a new listing.
        QCOMPARE(statuses(c, u"invoice"_s), (QList<int>{1, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(columnTexts(documents, 4), (QStringList{MoneyStatusText(1), MoneyStatusText(1)}));
        // After saving, the payment fields are read-only again but keep what was entered.
        QVERIFY(!enabled(&window, "edCash"));
        QCOMPARE(lineEdit(&window, "edBank")->text(), u"กสิกรไทย"_s);
        QCOMPARE(ReadBillPayment(c, u"049041C0001"_s).cheque, 2000.2);
        // A picture for people to look at.
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT_DIR"))
            QVERIFY(window.grab().save(qEnvironmentVariable("VT_SCREENSHOT_DIR") + u"/tp_bill2.png"_s));

        // Listed again under "ยังไม่ดำเนินการ", the settled bill is gone.
        click(&window, "btRun");
        QCOMPARE(columnTexts(list, 0), QStringList{u"049041C0002"_s});
        // rgFilter1 relists at once and shows the settled bill; selecting it shows its saved
        // payment.
        click(&window, "rgFilter1");
        QCOMPARE(columnTexts(list, 0), (QStringList{u"049041C0001"_s, u"049041C0001"_s}));
        QCOMPARE(lineEdit(&window, "edCash")->text(), u"1000.10"_s);

        // A bad amount is refused and nothing is written.
        click(&window, "btEdit");
        type(&window, "edCash", u"12x"_s);
        click(&window, "rbStatus0");
        // The amount is checked before anything is written, so the change to status 0 is not
        // applied either.
        click(&window, "btSave");
        QCOMPARE(dialogs.texts(), QStringList{bill_texts::kBadCash});
        QCOMPARE(statuses(c, u"invoice"_s), (QList<int>{1, 1, 0, 0, 0, 0, 0}));
        // Cancel leaves edit mode before the prints.
        click(&window, "btCancel");

        // The three prints.
        click(&window, "btBillingNote");
        click(&window, "btReceipt");
        click(&window, "btReport");
        // The first two outputs are the bill's two documents and the third is the report of the
        // listed bills.
        QCOMPARE(output.delivered.size(), 3);
        QCOMPARE(output.delivered.at(0).first.title, u"ใบวางบิล"_s);
        QCOMPARE(output.delivered.at(1).first.title, u"ใบเสร็จรับเงิน"_s);
        const QStringList report = output.delivered.at(2).first.pages.value(0).texts();
        QVERIFY2(report.contains(u"รายงานการ วางบิล"_s), qPrintable(report.join(u'|')));
        QVERIFY(report.contains(u"เดือน เมษายน พ.ศ. 2549"_s));
        QVERIFY(report.contains(u"3,000.30"_s));
    }

    void refusedSaveChangesNothing_data() { addEngineRows(); }

    // Cash is typed and the status set, and then the save runs while another connection holds an
    // uncommitted change to one of the bill's documents.
    void refusedSaveChangesNothing()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addSales(c);
        ScriptedDialogs dialogs;
        TP_Bill2 window;
        showActive(&window);
        click(&window, "btRun");
        click(&window, "btEdit");
        type(&window, "edCash", u"10"_s);
        click(&window, "rbStatus1");
        {
            Connection other;
            Transaction holding(other);
            Sql(other).add(u"update invoice set cust_name = 'x' where inv_no = 'SLRX1000002'"_s).exec();
            click(&window, "btSave");
        }
        // The window shows kCannotSave, no invoice changes status and no pbill row appears, so the
        // save is all or nothing.
        QCOMPARE(dialogs.texts(), QStringList{bill_texts::kCannotSave});
        QCOMPARE(statuses(c, u"invoice"_s), QList<int>(7, 0));
        QVERIFY(Sql(c).add(u"select * from pbill"_s).open().isEmpty());
    }

    // With an empty database, btRun shows kNoDebtorBills, leaves the total at 0.00 and keeps
    // receipt printing disabled.
    void emptyPeriod()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        TP_Bill2 window;
        showActive(&window);
        click(&window, "btRun");
        QCOMPARE(dialogs.texts(), QStringList{bill_texts::kNoDebtorBills});
        QCOMPARE(label(&window, "lbTotal"), u"0.00"_s);
        QVERIFY(!enabled(&window, "btReceipt"));
    }

    void creditorBilling_data() { addEngineRows(); }

    void creditorBilling()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addPurchases(c);
        ScriptedDialogs dialogs;
        CapturedOutput output;
        TR_Bill window;
        showActive(&window);
        QCOMPARE(control<QComboBox>(&window, "cbMonth")->currentText(), u"04"_s);
        QCOMPARE(control<QComboBox>(&window, "cbYear")->currentText(), u"2549"_s);
        // Next year can be chosen.
        QCOMPARE(TR_Bill::YearChoices().first(), u"2539"_s);
        // The choices run from 2539 to 2550, around the current year of 2549.
        QCOMPARE(TR_Bill::YearChoices().last(), u"2550"_s);
        // No report can be printed before anything is listed.
        QVERIFY(!enabled(&window, "btReport"));

        // Before the first listing another month only changes the caption.
        auto* month = control<QComboBox>(&window, "cbMonth");
        month->setCurrentIndex(4);
        // setCurrentIndex does not emit activated, the signal a user's pick sends, so the test
        // emits it by hand.
        Q_EMIT month->activated(4);
        QCOMPARE(window.windowTitle(), u"การรับวางบิล / จ่ายเงิน  ประเภทใบส่งของ"_s);
        auto* list = gridView(&window, "gridBills");
        QCOMPARE(list->model()->rowCount(), 0);
        // Back to April without emitting the signal, so nothing is listed yet.
        month->setCurrentIndex(3);

        click(&window, "btRun");
        QCOMPARE(columnTexts(list, 0), (QStringList{u"049043S0001"_s, u"049043S0002"_s}));
        // Each creditor row is one bill with its total; S0002 has no supplier row, so its name is
        // empty.
        QCOMPARE(columnTexts(list, 1), (QStringList{u"บริษัท รถดี จำกัด"_s, QString()}));
        QCOMPARE(columnTexts(list, 2), (QStringList{u"300.00"_s, u"30.00"_s}));
        QCOMPARE(label(&window, "lbTotal"), u"330.00"_s);
        auto* documents = gridView(&window, "gridDocuments");
        QCOMPARE(columnTexts(documents, 0), (QStringList{u"BYRX3000001"_s, u"BYRX3000002"_s}));
        QCOMPARE(columnTexts(documents, 4), (QStringList{MoneyStatusText(0), MoneyStatusText(0)}));

        click(&window, "btEdit");
        click(&window, "rbStatus1");
        click(&window, "btSave");
        // Status 1 reaches both of S0001's April purchases but not the May one or S0002's.
        QCOMPARE(statuses(c, u"order0"_s), (QList<int>{1, 1, 0, 0}));
        QCOMPARE(columnTexts(documents, 4), (QStringList{u"ได้รับเงินแล้ว"_s, u"ได้รับเงินแล้ว"_s}));

        // After the first listing a new pick lists at once; May has one bill.
        month->setCurrentIndex(4);
        Q_EMIT month->activated(4);
        QCOMPARE(columnTexts(list, 0), QStringList{u"049053S0001"_s});
        // A month with nothing due lists nothing without a word; "ประมวลผล" says so, once.
        month->setCurrentIndex(5);
        Q_EMIT month->activated(5);
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(label(&window, "lbTotal"), u"0.00"_s);
        click(&window, "btRun");
        QCOMPARE(dialogs.texts(), QStringList{bill_texts::kNoCreditorBills});

        // Back to April before the report, so the report covers the 330.00 of listed bills.
        month->setCurrentIndex(3);
        Q_EMIT month->activated(3);
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT_DIR"))
            QVERIFY(window.grab().save(qEnvironmentVariable("VT_SCREENSHOT_DIR") + u"/tr_bill.png"_s));
        click(&window, "btReport");
        const QStringList report = output.delivered.value(0).first.pages.value(0).texts();
        QVERIFY2(report.contains(u"รายงานรับ วางบิล"_s), qPrintable(report.join(u'|')));
        QVERIFY(report.contains(u"เดือน เมษายน พ.ศ. 2549"_s));
        QVERIFY(report.contains(u"330.00"_s));
    }

    // What --report writes is what the window's list shows.
    void commandLineEqualsTheWindow_data() { addEngineRows(); }

    void commandLineEqualsTheWindow()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        {
            Connection c;
            addSales(c);
            addPurchases(c);
        }
        ScriptedDialogs dialogs;
        QTemporaryDir out;
        TP_Bill2 debtor;
        showActive(&debtor);
        // The debtor period is set to the same April period that the command line passes.
        setPeriod(&debtor, u"01/04/2549"_s, u"30/04/2549"_s);
        click(&debtor, "btRun");
        TR_Bill creditor;
        showActive(&creditor);
        click(&creditor, "btRun");
        // Each window is paired with the command line that should write the same list: the debtor
        // one with period, type and status filter, the creditor one with month and type.
        const QList<std::tuple<QWidget*, QStringList>> runs{
            {&debtor,
             {u"--report"_s, u"TP_Bill2"_s, u"--from"_s, u"01/04/2549"_s, u"--to"_s, u"30/04/2549"_s,
              u"--type"_s, u"ใบส่งของ"_s, u"--status"_s, u"ยังไม่ดำเนินการ"_s}},
            {&creditor, {u"--report"_s, u"TR_Bill"_s, u"--month"_s, u"04/2549"_s, u"--type"_s, u"ใบส่งของ"_s}},
        };
        for (const auto& [window, arguments] : runs) {
            const QString csv = out.filePath(u"bills.csv"_s);
            QProcess program;
            program.start(QStringLiteral(VT_PROGRAM),
                          arguments + QStringList{u"--data-folder"_s, db.folder(), u"--csv"_s, csv});
            // Waits at most 60 seconds; if the program fails, its standard error becomes the
            // failure message.
            QVERIFY(program.waitForFinished(60000));
            QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
            const QList<QStringList> rows = csvRows(csv);
            auto* grid = gridView(window, "gridBills");
            const int shown = grid->model()->rowCount();
            QVERIFY(shown > 0);
            // What the file covers, the captions, one line per grid row, then the sum and the grand total.
            QStringList captions;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                captions.append(headerText(grid, column));
            // The captions row is found by matching the grid's header texts exactly, and an index
            // above 0 shows that at least one line of coverage comes before it.
            const qsizetype header = rows.indexOf(captions);
            QVERIFY2(header > 0, qPrintable(rows.value(0).join(u',')));
            // Worked example: with 2 lines before the captions and 3 grid rows, the captions are
            // at index 2, the data at 3 to 5, and the sum and grand total follow, for 2 + 1 + 3 +
            // 2 = 8 rows.
            QCOMPARE(rows.size(), header + 1 + shown + 2);
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                for (int row = 0; row < shown; ++row)
                    QCOMPARE(rows.at(header + 1 + row).at(column), cellText(grid, row, column).remove(u','));
            // The last field of the sum line is the window's total without thousands commas.
            QCOMPARE(rows.at(header + 1 + shown).last(), label(window, "lbTotal").remove(u','));
        }
    }
};

QTEST_MAIN(TestBillingWindows)
#include "tst_billing_windows.moc"
