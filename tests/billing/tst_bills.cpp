/*
 * Tests the billing functions without any window: converting bill numbers between stored and
 * printed forms, summing amounts, listing debtor and creditor bills with their documents, checking
 * a payment and saving a bill's status. As the expected keys show, documents of one party in one
 * month and one series share a bill key. SaveBillStatus writes one status to every document under
 * that key and keeps a single pbill row for the bill's payment. Each database test seeds data
 * through the shared fixture and runs once per engine row from addEngineRows.
 */
#include "bill_fixture.h"
#include "billing/bills.h"
#include "data/connection.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QSqlField>

using namespace vt;
using namespace Qt::StringLiterals;

using namespace vt::test;

namespace {

// Values of one column as text, row by row, for comparison with a list.
QStringList column(const Rows& rows, const QString& name)
{
    QStringList values;
    for (qsizetype row = 0; row < rows.size(); ++row)
        values.append(rows.text(row, name));
    return values;
}

} // namespace

class TestBills : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored") << u"042041C0001"_s << u"042041C0001"_s;
        QTest::newRow("printed") << u"0-42-04-1-00000"_s << u"04204100000"_s;
        QTest::newRow("blanks") << u" 0-49-04-3-S0001 "_s << u"049043S0001"_s;
        QTest::newRow("sale number") << u"SLRX1000001"_s << QString();
        QTest::newRow("too short") << u"04204"_s << QString();
        QTest::newRow("dashes misplaced") << u"04-2-04-1-00000"_s << QString();
    }

    void numberFormat()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Stored keys have eleven characters, and the printed form adds dashes after the first,
        // third, fifth and sixth of them; surrounding blanks are ignored. A sale number, a short
        // string or dashes in other places give no key.
        const std::optional<QString> key = StoredBillKey(typed);
        QCOMPARE(key.value_or(QString()), stored);
        // Every accepted input round-trips: printing the key and parsing it again gives the same
        // key.
        if (key)
            QCOMPARE(StoredBillKey(BillNumberText(*key)).value_or(QString()), *key);
        QCOMPARE(BillNumberText(u"042041C0001"_s), u"0-42-04-1-C0001"_s);
        // The month line takes the year and month from the key, so 49 and 04 give April of 2549.
        QCOMPARE(BillMonthLine(u"049043S0001"_s), u"เดือน เมษายน พ.ศ. 2549"_s);
        // A month number of 13 still gets a name instead of failing.
        QCOMPARE(ThaiMonthName(u"13"_s), u"ธันวาคม"_s);
    }

    void amountsAddAsTenThousandths()
    {
        // Ten thousand rows of 0.1 add to exactly 1000 only when added as whole units.
        QSqlRecord layout;
        layout.append(QSqlField(u"a"_s, QMetaType(QMetaType::Double)));
        QList<QVariantList> values(10000, QVariantList{0.1});
        values.append(QVariantList{0.00004}); // rounds to nothing
        // Each 0.1 counts as 1000 ten-thousandths, so 10000 of them make exactly 10,000,000, which
        // is 1000.0. The 0.00004 is under half a ten-thousandth and adds nothing.
        QCOMPARE(BillSum(Rows(layout, values), u"a"_s), 1000.0);
    }

    void debtorList_data() { test::addEngineRows(); }

    void debtorList()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        // In DebtorBillList the fourth argument is the series digit and the fifth is the status to
        // list, where 0 lists bills not yet settled.
        addSales(c);

        // One row per document: the two April sales of C0001 share one bill number.
        Rows list = DebtorBillList(c, u"01/04/2549"_s, u"30/04/2549"_s, u"1"_s, 0);
        QCOMPARE(column(list, u"p_bill"_s),
                 (QStringList{u"049041C0001"_s, u"049041C0001"_s, u"049041C0002"_s}));
        // The list total keeps four decimals, 3300.3001, while the bill's two documents add to
        // 3000.3.
        QCOMPARE(BillSum(list, u"sum_total"_s), 3300.3001);
        // Documents are fetched by bill key within the same period as the list.
        Rows documents = DebtorBillDocuments(c, u"049041C0001"_s, u"01/04/2549"_s, u"30/04/2549"_s);
        QCOMPARE(column(documents, u"inv_no"_s), (QStringList{u"SLRX1000001"_s, u"SLRX1000002"_s}));
        QCOMPARE(BillSum(documents, u"sum_total"_s), 3000.3);

        // A document due outside the period is neither listed nor among its bill's documents.
        list = DebtorBillList(c, u"01/04/2549"_s, u"20/04/2549"_s, u"1"_s, 0);
        QCOMPARE(column(list, u"inv_no"_s), (QStringList{u"SLRX1000001"_s, u"SLRX1000004"_s}));
        documents = DebtorBillDocuments(c, u"049041C0001"_s, u"01/04/2549"_s, u"20/04/2549"_s);
        QCOMPARE(column(documents, u"inv_no"_s), QStringList{u"SLRX1000001"_s});

        // Due dates compare as yyyymmdd, across the year end.
        list = DebtorBillList(c, u"20/12/2548"_s, u"10/01/2549"_s, u"1"_s, 0);
        QCOMPARE(column(list, u"inv_no"_s), (QStringList{u"SLRX1000005"_s, u"SLRX1000006"_s}));
        list = DebtorBillList(c, u"01/01/2549"_s, u"10/01/2549"_s, u"1"_s, 0);
        QCOMPARE(column(list, u"inv_no"_s), QStringList{u"SLRX1000006"_s});

        // The series digit picks the tax invoices.
        list = DebtorBillList(c, u"01/04/2549"_s, u"30/04/2549"_s, u"2"_s, 0);
        QCOMPARE(column(list, u"inv_no"_s), QStringList{u"SLRX2000001"_s});
    }

    void statusReachesTheWholeBill_data() { test::addEngineRows(); }

    void statusReachesTheWholeBill()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addSales(c);
        // An extra April sale of C0001 with trailing fields 0 and 1, which the status save must
        // leave alone.
        addDocument(c, u"invoice"_s, {u"SLRX1000007"_s, u"20/04/2549"_s, u"C0001"_s, 9, 0, 1});
        const QString from = u"01/04/2549"_s, to = u"30/04/2549"_s;

        BillPayment payment;
        payment.cash = 1000.10;
        payment.cheque = 2000.2;
        payment.bank = u"กสิกรไทย"_s;
        payment.branch = u"บางกะปิ"_s;
        payment.chequeNumber = u"1234567"_s;
        payment.payDate = u"30/04/2549"_s;
        const QStringList written =
            SaveBillStatus(c, BillSide::Debtor, u"049041C0001"_s, from, to, 1, payment);
        // SaveBillStatus returns the numbers of the documents it changed.
        QCOMPARE(written, (QStringList{u"SLRX1000001"_s, u"SLRX1000002"_s}));
        // Both April sales of the bill, nothing else: not May's, not another customer's, not the
        // billed one.
        QCOMPARE(statuses(c, u"invoice"_s), (QList<int>{1, 1, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(column(DebtorBillList(c, from, to, u"1"_s, 0), u"inv_no"_s), QStringList{u"SLRX1000004"_s});
        // With status filter 1, the two settled rows are listed.
        QCOMPARE(DebtorBillList(c, from, to, u"1"_s, 1).size(), 2);

        // One payment row per bill, shown again; saving again replaces it.
        BillPayment read = ReadBillPayment(c, u"049041C0001"_s);
        QCOMPARE(read.cash, 1000.10);
        QCOMPARE(read.cheque, 2000.2);
        QCOMPARE(read.bank, payment.bank);
        QCOMPARE(read.branch, payment.branch);
        QCOMPARE(read.chequeNumber, payment.chequeNumber);
        QCOMPARE(read.payDate, payment.payDate);
        payment.cheque = 0;
        // Saving again with status 2 and no cheque overwrites the same pbill row: its count and
        // total are still the bill's, and f_cheque drops to 0.
        SaveBillStatus(c, BillSide::Debtor, u"049041C0001"_s, from, to, 2, payment);
        const Rows rows = Sql(c).add(u"select * from pbill"_s).open();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, u"p_count"_s).toInt(), 2);
        QCOMPARE(rows.number(0, u"p_sumtotal"_s), 3000.3);
        QCOMPARE(rows.value(0, u"f_cheque"_s).toInt(), 0);
        QCOMPARE(rows.value(0, u"f_money"_s).toInt(), 1);
        QCOMPARE(statuses(c, u"invoice"_s), (QList<int>{2, 2, 0, 0, 0, 0, 0, 0}));
    }

    void refusedStatusChangesNothing_data() { test::addEngineRows(); }

    void refusedStatusChangesNothing()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        addSales(c);
        Connection other;
        {
            // Another workstation holds the bill's second document.
            Transaction holding(other);
            // The other connection's open transaction holds this document until the block ends.
            Sql(other).add(u"update invoice set cust_name = 'x' where inv_no = 'SLRX1000002'"_s).exec();
            BillPayment payment;
            payment.cash = 10;
            bool refused = false;
            try {
                // A save that cannot write throws DbError.
                SaveBillStatus(c, BillSide::Debtor, u"049041C0001"_s, u"01/04/2549"_s, u"30/04/2549"_s, 1,
                               payment);
            } catch (const DbError&) {
                refused = true;
            }
            QVERIFY(refused);
        }
        // Read after the other transaction has ended: no status and no payment row was written, so
        // the bill's first document was not left changed either.
        QCOMPARE(statuses(c, u"invoice"_s), QList<int>(7, 0));
        QVERIFY(Sql(c).add(u"select * from pbill"_s).open().isEmpty());
    }

    void paymentChecks_data()
    {
        QTest::addColumn<double>("cash");
        QTest::addColumn<QString>("chequeNumber");
        QTest::addColumn<QString>("payDate");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fine") << 10.0 << u"1234567"_s << u"30/04/2549"_s << QString();
        // A date mask with only blanks and slashes counts as no date.
        QTest::newRow("no date") << 10.0 << QString() << u"  /  /    "_s << QString();
        QTest::newRow("negative cash") << -1.0 << QString() << QString() << bill_texts::kBadCash;
        // A seven-digit cheque number passes, but eight digits are refused.
        QTest::newRow("long cheque number")
            << 0.0 << u"12345678"_s << QString() << bill_texts::kChequeNumberTooLong;
        // A day that does not exist in its month, or a partly typed date, is refused.
        QTest::newRow("no such day") << 0.0 << QString() << u"31/04/2549"_s << bill_texts::kBadPayDate;
        QTest::newRow("half a date") << 0.0 << QString() << u"31/04/    "_s << bill_texts::kBadPayDate;
    }

    void paymentChecks()
    {
        QFETCH(double, cash);
        QFETCH(QString, chequeNumber);
        QFETCH(QString, payDate);
        QFETCH(QString, refusal);
        BillPayment payment;
        payment.cash = cash;
        payment.chequeNumber = chequeNumber;
        payment.payDate = payDate;
        // CheckBillPayment gives the refusal text, or nothing when the payment may be saved.
        QCOMPARE(CheckBillPayment(payment).value_or(QString()), refusal);
    }

    void creditorList_data() { test::addEngineRows(); }

    void creditorList()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        // A 60-character supplier name, which the list cuts to 50.
        Sql::insert(c, u"supply"_s, {{u"cust_no"_s, u"S0001"_s}, {u"cust_name"_s, QString(60, u'ก')}});
        for (const Document& d : {
                 Document{u"BYRX3000001"_s, u"10/04/2549"_s, u"S0001"_s, 100.00004},
                 Document{u"BYRX3000002"_s, u"25/04/2549"_s, u"S0001"_s, 200.00004},
                 Document{u"BYRX3000003"_s, u"02/05/2549"_s, u"S0001"_s, 50},
                 Document{u"BYRX4000001"_s, u"12/04/2549"_s, u"S0001"_s, 70},
                 Document{u"BYRX3000004"_s, u"12/04/2549"_s, u"S0002"_s, 30},
                 Document{u"BYRX3000005"_s, u"20/04/2549"_s, u"S0001"_s, 999, 0, 1},
             })
            addDocument(c, u"order0"_s, d);
        // Parts bought on credit from the same supplier in the same month: the same bill.
        addDocument(c, u"ordersv"_s, {u"PRTS3000001"_s, u"15/04/2549"_s, u"S0001"_s, 45.5});
        addDocument(c, u"ordersv"_s, {u"PRTS3000002"_s, u"15/04/2549"_s, u"S0003"_s, 12});

        // S0001's April series 3 bill takes 100.00004 and 200.00004 plus the 45.5 parts purchase.
        // Each is rounded to 100, 200 and 45.5 before adding, which gives 345.5.
        Rows bills = CreditorBillList(c, u"04"_s, u"2549"_s, u"3"_s);
        QCOMPARE(column(bills, u"p_bill"_s),
                 (QStringList{u"049043S0001"_s, u"049043S0002"_s, u"049043S0003"_s}));
        QCOMPARE(bills.number(0, u"s_total"_s), 345.5); // each rounded first, not 345.5001
        QCOMPARE(bills.text(0, u"cust_name"_s), QString(50, u'ก'));
        // S0002 has no supplier row, so its name is empty.
        QCOMPARE(bills.text(1, u"cust_name"_s), QString());
        // 387.5 is 345.5 plus S0002's 30 and S0003's 12.
        QCOMPARE(BillSum(bills, u"s_total"_s), 387.5);
        QCOMPARE(column(CreditorBillDocuments(c, u"049043S0001"_s), u"inv_no"_s),
                 (QStringList{u"BYRX3000001"_s, u"BYRX3000002"_s, u"PRTS3000001"_s}));
        QCOMPARE(column(CreditorBillDocuments(c, u"049043S0003"_s), u"inv_no"_s),
                 QStringList{u"PRTS3000002"_s});
        QCOMPARE(column(CreditorBillList(c, u"05"_s, u"2549"_s, u"3"_s), u"p_bill"_s),
                 QStringList{u"049053S0001"_s});
        // Series 4 picks BYRX4000001 alone, under its own key.
        QCOMPARE(column(CreditorBillList(c, u"04"_s, u"2549"_s, u"4"_s), u"p_bill"_s),
                 QStringList{u"049044S0001"_s});
        // A month with no documents gives an empty list.
        QVERIFY(CreditorBillList(c, u"06"_s, u"2549"_s, u"3"_s).isEmpty());

        // Settled: every document of the bill but the billed one.
        SaveBillStatus(c, BillSide::Creditor, u"049043S0001"_s, {}, {}, 1, {});
        // The creditor side is saved with an empty period, and the status reaches the two order0
        // purchases and the parts purchase, leaving BYRX3000005 at 0.
        QCOMPARE(statuses(c, u"order0"_s), (QList<int>{1, 1, 0, 0, 0, 0}));
        QCOMPARE(statuses(c, u"ordersv"_s), (QList<int>{1, 0}));
        const Rows saved = Sql(c).add(u"select p_count, p_sumtotal from pbill"_s).open();
        // The payment row counts the bill's three documents and totals 345.5, the same as the
        // list.
        QCOMPARE(saved.value(0, u"p_count"_s).toInt(), 3);
        QCOMPARE(saved.number(0, u"p_sumtotal"_s), 345.5);
    }
};

QTEST_GUILESS_MAIN(TestBills)
#include "tst_bills.moc"
