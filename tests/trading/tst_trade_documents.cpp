/*
 * Exercises trade documents against a real test database, most slots on every engine
 * test::addEngineRows lists. It covers saving a header, writing, editing and deleting lines, and
 * deleting, listing and paging whole documents. Each slot opens a database with VT_TEST_DATABASE,
 * answers dialogs through ScriptedDialogs, seeds vehicles A and B, and calls trade_documents.h
 * with a TradeDocumentSetup naming the kind, its tables, number prefix and VAT way. Results are
 * read back by plain SQL from the header table (invoice for these sales, order0 for purchases) and
 * the line table. init pins the clock at 10 August 2026, which is 2569 in the Buddhist-era dates
 * the documents use, and cleanup releases it.
 */
#include "data/clock.h"
#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "trading/trade_documents.h"
#include "trading/vehicle_queries.h"

using namespace vt;
using test::ScriptedDialogs;

namespace {

// Every sale setup here uses the SLRX prefix; the kind picks the tables through
// VehicleTradeTables.
TradeDocumentSetup saleSetup(TradeKind kind = TradeKind::SaleFlat,
                             const QString& typeVat = QStringLiteral("0"))
{
    return {kind, VehicleTradeTables(kind), QStringLiteral("SLRX"), typeVat};
}

// Every header built here carries a 5000 document discount and the due date DueDateForTerm gives;
// for example, "30 ว." moves 10/08/2569 to 09/09/2569.
TradeHeader header(const QString& term, const QString& date = QStringLiteral("10/08/2569"))
{
    TradeHeader h;
    h.date = date;
    h.creditTerm = term;
    h.dueDate = DueDateForTerm(date, term);
    h.partyCode = QStringLiteral("00001");
    h.partyName = QStringLiteral("คุณสมชาย ใจดี");
    h.staffCode = QStringLiteral("00001");
    h.staffName = QStringLiteral("คุณนพดล ขายเก่ง");
    h.documentDiscount = 5000;
    return h;
}

// at(0) takes the first row, so the number passed must exist.
QSqlRecord headerRow(Connection& c, const QString& table, const QString& number)
{
    return Sql(c)
        .add(QStringLiteral("select * from %1 where inv_no = :n").arg(table))
        .bind(QStringLiteral("n"), number)
        .open()
        .at(0);
}

// Vehicles A and B in the registry, with stock enough for the documents of these tests.
void addVehicles(Connection& c, double opening = 5)
{
    // Both vehicles get the same opening stock and cut_stock "1", so lines on them take part in
    // the stock checks.
    for (const char* code : {"A", "B"})
        Sql::insert(c, QStringLiteral("project"),
                    {{QStringLiteral("pro_no"), QString::fromLatin1(code)},
                     {QStringLiteral("pro_total"), opening},
                     {QStringLiteral("cut_stock"), QStringLiteral("1")}});
}

// Counts every row of invoice1, across all sale documents.
int lineCount(Connection& c)
{
    return int(Sql(c)
                   .add(QStringLiteral("select count(*) as n from invoice1"))
                   .open()
                   .number(0, QStringLiteral("n")));
}

// Lines built here carry cutStock "1", so they move stock, unlike the free-text line in
// saleWithLines.
TradeLine vehicleLine(const QString& code, double quantity, double price, double discount = 0)
{
    TradeLine line;
    line.productCode = code;
    line.productName = QStringLiteral("รถ ") + code;
    line.unit = QStringLiteral("คัน");
    line.quantity = quantity;
    line.unitPrice = price;
    line.discountPercent = discount;
    line.cutStock = QStringLiteral("1");
    return line;
}

} // namespace

class TestTradeDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pinning the clock makes every date the code takes from it the same in each run.
    void init() { Clock::fix(QDateTime(QDate(2026, 8, 10), QTime(9, 0))); }
    void cleanup() { Clock::release(); }

    void saleWithLines_data() { test::addEngineRows(); }

    void saleWithLines()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        // Queues the answer for an input prompt; the first number saved afterwards is SLRX1000001.
        dialogs.answerInput(QStringLiteral("000001"));
        Connection c;
        addVehicles(c);
        const TradeDocumentSetup setup = saleSetup();

        const auto number = SaveTradeHeader(c, setup, header(QStringLiteral("30 ว.")));
        QCOMPARE(number, std::optional<QString>(QStringLiteral("SLRX1000001")));
        QSqlRecord row = headerRow(c, QStringLiteral("invoice"), *number);
        // A 30-day term leaves fg_ok at 0, whereas the cash term in vatKinds sets it to 1.
        QCOMPARE(row.value(QStringLiteral("fg_ok")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("due_date")).toString(), QStringLiteral("09/09/2569"));
        // The billing key takes its month from the due date (09), not from the document date (08).
        QCOMPARE(row.value(QStringLiteral("p_bill")).toString(), QStringLiteral("069091"
                                                                                "00001"));
        QCOMPARE(row.value(QStringLiteral("inv_type")).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(QStringLiteral("sum_total")).toDouble(), -5000.0); // no lines yet, discount stands

        // 2 * 50000 less 10% is 90000; with the 20000 free-text line that makes 110000, and less
        // the 5000 document discount, 105000.
        WriteTradeLine(c, setup, *number, QStringLiteral("10/08/2569"),
                       vehicleLine(QStringLiteral("A"), 2, 50000, 10));
        // A line with no product code and no cut-stock flag is stored with stk_post 0, so it
        // leaves stock alone.
        TradeLine freeText;
        freeText.productName = QStringLiteral("ค่าโอนทะเบียน");
        freeText.quantity = 1;
        freeText.unitPrice = 20000;
        WriteTradeLine(c, setup, *number, QStringLiteral("10/08/2569"), freeText);
        row = headerRow(c, QStringLiteral("invoice"), *number);
        QCOMPARE(row.value(QStringLiteral("total")).toDouble(), 110000.0);
        QCOMPARE(row.value(QStringLiteral("discount")).toDouble(), 5000.0);
        QCOMPARE(row.value(QStringLiteral("sum_total")).toDouble(), 105000.0);

        const Rows lines = Sql(c).add(QStringLiteral("select * from invoice1 order by auto")).open();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.number(0, QStringLiteral("stk_post")), 1.0);
        QCOMPARE(lines.number(0, QStringLiteral("price")), 90000.0);
        QCOMPARE(lines.text(0, QStringLiteral("warn_date")), QStringLiteral("10/08/2569"));
        QCOMPARE(lines.text(1, QStringLiteral("pro_no")), QString());
        QCOMPARE(lines.number(1, QStringLiteral("stk_post")), 0.0);
        QCOMPARE(lines.text(1, QStringLiteral("cut_stock")), QString());

        // Editing a line, then deleting both, leaves the totals right each time.
        TradeLine edited = vehicleLine(QStringLiteral("A"), 1, 50000);
        // Giving autoId an existing line's id turns the write into an edit of that line rather
        // than a new one.
        edited.autoId = lines.value(0, QStringLiteral("auto")).toInt();
        WriteTradeLine(c, setup, *number, QStringLiteral("10/08/2569"), edited);
        // After the edit, A is 1 * 50000, so 50000 + 20000 = 70000.
        QCOMPARE(StoredDocumentTotals(c, setup, *number).total, 70000.0);
        DeleteTradeLine(c, setup, *number, lines.value(0, QStringLiteral("auto")).toInt());
        DeleteTradeLine(c, setup, *number, lines.value(1, QStringLiteral("auto")).toInt());
        row = headerRow(c, QStringLiteral("invoice"), *number);
        QCOMPARE(row.value(QStringLiteral("total")).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("sum_total")).toDouble(), -5000.0);
    }

    void vatKinds_data()
    {
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("unitPrice");
        QTest::newRow("prices exclude vat") << "0" << 100000.0;
        QTest::newRow("prices include vat") << "1" << 107000.0;
    }

    void vatKinds()
    {
        QFETCH(QString, typeVat);
        QFETCH(double, unitPrice);
        // Runs on SQLite only.
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicles(c);
        const TradeDocumentSetup setup = saleSetup(TradeKind::SaleVat, typeVat);
        const auto number = SaveTradeHeader(c, setup, header(kCashTerm));
        // The VAT sale kind puts "2" at the fifth character, where the flat sale's SLRX1000001 has
        // "1".
        QCOMPARE(number->mid(4, 1), QStringLiteral("2"));
        WriteTradeLine(c, setup, *number, QStringLiteral("10/08/2569"),
                       vehicleLine(QStringLiteral("A"), 1, unitPrice));
        const QSqlRecord row = headerRow(c, QStringLiteral("invoice"), *number);
        QCOMPARE(row.value(QStringLiteral("fg_ok")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("tax_rate")).toDouble(), 7.0);
        // Both discount fields stay 0 although the header carries 5000, as a VAT kind ignores the
        // document discount.
        QCOMPARE(row.value(QStringLiteral("cust_disc")).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("discount")).toDouble(), 0.0);
        // Either VAT way ends at 100000 net, 7000 tax and 107000 in all: "1" splits the 107000
        // entered, while "0" adds 7% to 100000.
        QVERIFY(qAbs(row.value(QStringLiteral("total")).toDouble() - 100000) < 1e-6);
        QVERIFY(qAbs(row.value(QStringLiteral("tax")).toDouble() - 7000) < 1e-6);
        QVERIFY(qAbs(row.value(QStringLiteral("sum_total")).toDouble() - 107000) < 1e-6);
    }

    // An edited document is settled anew from its term and keeps what other windows wrote.
    void editingAHeader_data() { test::addEngineRows(); }

    void editingAHeader()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        const TradeDocumentSetup setup{TradeKind::PurchaseFlat, VehicleTradeTables(TradeKind::PurchaseFlat),
                                       QStringLiteral("BUYV"), QStringLiteral("0")};
        const QString number = *SaveTradeHeader(c, setup, header(QStringLiteral("30 ว.")));
        // Writes fields of the kind another window sets, so the resave can be checked against
        // them.
        Sql(c)
            .add(QStringLiteral(
                "update order0 set fg_ok = 1, fg_bill = 1, ret_no = 'R-7', earn = 12 where inv_no = :n"))
            .bind(QStringLiteral("n"), number)
            .exec();

        TradeHeader changed = header(QStringLiteral("30 ว."), QStringLiteral("09/08/2569"));
        changed.number = number;
        // The row as currently stored goes along with the changed header.
        changed.stored = headerRow(c, QStringLiteral("order0"), number);
        changed.reference = QStringLiteral("PO-55");
        // Resaving an existing number returns that same number, and the count below shows no
        // second row was added.
        QCOMPARE(SaveTradeHeader(c, setup, changed), std::optional<QString>(number));

        const QSqlRecord row = headerRow(c, QStringLiteral("order0"), number);
        QCOMPARE(row.value(QStringLiteral("inv_date")).toString(), QStringLiteral("09/08/2569"));
        // The due date follows the new date: 09/08/2569 plus 30 days is 08/09/2569.
        QCOMPARE(row.value(QStringLiteral("due_date")).toString(), QStringLiteral("08/09/2569"));
        // The flags are reset from the term, while ret_no and earn, written by the other window,
        // are kept.
        QCOMPARE(row.value(QStringLiteral("fg_ok")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("fg_bill")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("ret_no")).toString(), QStringLiteral("R-7"));
        QCOMPARE(row.value(QStringLiteral("earn")).toDouble(), 12.0);
        QCOMPARE(row.value(QStringLiteral("ref_order")).toString(), QStringLiteral("PO-55"));
        QCOMPARE(Sql(c)
                     .add(QStringLiteral("select count(*) as n from order0"))
                     .open()
                     .number(0, QStringLiteral("n")),
                 1.0);
    }

    // A line write that meets another workstation's lock leaves the document exactly as it was.
    void lockedLineWriteChangesNothing_data() { test::addEngineRows(); }

    void lockedLineWriteChangesNothing()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicles(c);
        // A second connection plays the other workstation.
        Connection other;
        const TradeDocumentSetup setup = saleSetup();
        const QString number = *SaveTradeHeader(c, setup, header(kCashTerm));
        WriteTradeLine(c, setup, number, QStringLiteral("10/08/2569"),
                       vehicleLine(QStringLiteral("A"), 1, 1000));

        // The open transaction on other holds its lock on the header row until commit.
        Transaction holding(other);
        Sql(other)
            .add(QStringLiteral("update invoice set ref_order = 'x' where inv_no = :n"))
            .bind(QStringLiteral("n"), number)
            .exec();
        // The write must throw; reaching QFAIL means it went through despite the lock.
        try {
            WriteTradeLine(c, setup, number, QStringLiteral("10/08/2569"),
                           vehicleLine(QStringLiteral("B"), 1, 2000));
            QFAIL("the write went through a lock");
        } catch (const DbError& error) {
            // isLock marks the error as a lock conflict; the engine's own text is shown if it is
            // not.
            QVERIFY2(error.isLock(), qPrintable(error.engineText()));
        }
        // Committing releases the lock so the reads below can run.
        holding.commit();
        // Still one line and a total of 1000, so neither the second line nor a new total was kept.
        QCOMPARE(Sql(c)
                     .add(QStringLiteral("select count(*) as n from invoice1"))
                     .open()
                     .number(0, QStringLiteral("n")),
                 1.0);
        QCOMPARE(headerRow(c, QStringLiteral("invoice"), number).value(QStringLiteral("total")).toDouble(),
                 1000.0);
    }

    // Writes the core refuses whatever the window checked before: stock counted again, documents and
    // lines deleted meanwhile. Nothing of a refused write is stored.
    void refusedWrites_data() { test::addEngineRows(); }

    void refusedWrites()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        // Opening stock of 1 per vehicle makes the stock limits easy to reach.
        addVehicles(c, 1);
        const TradeDocumentSetup setup = saleSetup();
        const QString number = *SaveTradeHeader(c, setup, header(kCashTerm));
        const auto write = [&](const TradeLine& line) {
            return WriteTradeLine(c, setup, number, QStringLiteral("10/08/2569"), line);
        };

        // Asking for 2 against 1 available is refused, and no line is stored.
        QCOMPARE(write(vehicleLine(QStringLiteral("A"), 2, 1000)), LineWriteOutcome::NotEnoughStock);
        QCOMPARE(lineCount(c), 0);
        QCOMPARE(write(vehicleLine(QStringLiteral("A"), 1, 1000)), LineWriteOutcome::Written);
        // The line's own unit counts as there when the line is edited, on its vehicle only.
        TradeLine edited = vehicleLine(QStringLiteral("A"), 1, 1200);
        edited.autoId = ReadTradeLines(c, setup, number).at(0).value(QStringLiteral("auto")).toInt();
        // The edit keeps quantity 1, which adds nothing against the 0 now available.
        QCOMPARE(write(edited), LineWriteOutcome::Written);
        edited.quantity = 2;
        // Raising the line to 2 adds one unit against 0 available.
        QCOMPARE(write(edited), LineWriteOutcome::NotEnoughStock);
        edited = vehicleLine(QStringLiteral("B"), 1, 900, 0);
        edited.autoId = ReadTradeLines(c, setup, number).at(0).value(QStringLiteral("auto")).toInt();
        QCOMPARE(write(edited), LineWriteOutcome::Written); // the unit of A goes back to stock
        QCOMPARE(write(vehicleLine(QStringLiteral("A"), 1, 1000)), LineWriteOutcome::Written);
        // B at 900 plus the new A at 1000 give 1900.
        QCOMPARE(StoredDocumentTotals(c, setup, number).total, 1900.0);

        // A purchase may not be cut below what has been sold since.
        const TradeDocumentSetup purchase{TradeKind::PurchaseFlat,
                                          VehicleTradeTables(TradeKind::PurchaseFlat), QStringLiteral("BUYV"),
                                          QStringLiteral("0")};
        const QString bought = *SaveTradeHeader(c, purchase, header(kCashTerm));
        // The purchase raises A's available count from 0 to 1, and the sale just after takes it
        // back to 0.
        QCOMPARE(WriteTradeLine(c, purchase, bought, QStringLiteral("10/08/2569"),
                                vehicleLine(QStringLiteral("A"), 1, 500)),
                 LineWriteOutcome::Written);
        QCOMPARE(write(vehicleLine(QStringLiteral("A"), 1, 1000)), LineWriteOutcome::Written);
        TradeLine fewer = vehicleLine(QStringLiteral("A"), 0, 500);
        fewer.autoId = ReadTradeLines(c, purchase, bought).at(0).value(QStringLiteral("auto")).toInt();
        // Cutting the purchased 1 to 0 with 0 available would leave -1.
        QCOMPARE(WriteTradeLine(c, purchase, bought, QStringLiteral("10/08/2569"), fewer),
                 LineWriteOutcome::NotEnoughStock);
        // Deleting it would take the stock below zero just the same.
        QCOMPARE(DeleteTradeLine(c, purchase, bought, *fewer.autoId), LineWriteOutcome::NotEnoughStock);
        // Both refusals leave the purchase line in place and A at 0.
        QCOMPARE(ReadTradeLines(c, purchase, bought).size(), 1);
        QCOMPARE(AvailableQuantity(c, QStringLiteral("A")), 0.0);

        // The document goes; whatever still refers to it is refused, naming it, and stores nothing.
        const QList<QSqlRecord> lines = ReadTradeLines(c, setup, number);
        // Removing the lines by plain SQL skips the stock checks and lets DeleteTradeDocument,
        // which refuses documents with lines, go through.
        Sql(c).add(QStringLiteral("delete from invoice1")).exec();
        QCOMPARE(DeleteTradeDocument(c, setup, number), DeleteOutcome::Deleted);
        // Returns true only when the command throws a DbError of kind DeletedByOtherUser whose
        // text is the deleted-by-other text, " : " and the number. No throw, or another DbError,
        // gives false.
        const auto refusedAsDeleted = [&](const std::function<void()>& command) {
            try {
                command();
            } catch (const DbError& error) {
                return error.kind() == DbErrorKind::DeletedByOtherUser &&
                       error.engineText() == lock_texts::kDeletedByOther + QStringLiteral(" : ") + number;
            }
            return false;
        };
        QVERIFY(refusedAsDeleted([&] { write(vehicleLine(QStringLiteral("B"), 1, 1000)); }));
        // A free-text line is refused in the same way.
        QVERIFY(refusedAsDeleted([&] { write(vehicleLine(QString(), 1, 10)); }));
        QVERIFY(refusedAsDeleted(
            [&] { DeleteTradeLine(c, setup, number, lines.at(0).value(QStringLiteral("auto")).toInt()); }));
        TradeHeader stale = header(kCashTerm);
        stale.number = number;
        // A header save under the deleted number is refused rather than writing the document
        // again.
        QVERIFY(refusedAsDeleted([&] { SaveTradeHeader(c, setup, stale); }));
        QCOMPARE(lineCount(c), 0);
        // Deleting a number that is already gone still reports Deleted.
        QCOMPARE(DeleteTradeDocument(c, setup, number), DeleteOutcome::Deleted);
    }

    // The document list follows its head only, and a document goes only once its lines are gone.
    void listingAndDeleting_data() { test::addEngineRows(); }

    void listingAndDeleting()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        addVehicles(c);
        const TradeDocumentSetup flat = saleSetup();
        const TradeDocumentSetup vat = saleSetup(TradeKind::SaleVat);
        const QString first = *SaveTradeHeader(c, flat, header(kCashTerm));
        const QString second = *SaveTradeHeader(c, flat, header(kCashTerm));
        SaveTradeHeader(c, vat, header(kCashTerm));
        // The list for the flat setup holds only the two flat numbers, in the order saved, not the
        // VAT one.
        QCOMPARE(TradeDocumentNumbers(c, flat), (QStringList{first, second}));
        // The search list reads the same numbers a page at a time and finds a number's place in them.
        const QString third = *SaveTradeHeader(c, flat, header(kCashTerm));
        // The expected rows fit the third and fourth arguments being a start row and a row count.
        // One row from row 1 is the second number, and five from row 1 give only the two left.
        QCOMPARE(TradeDocumentNumberPage(c, flat, 1, 1).text(0, QStringLiteral("inv_no")), second);
        QCOMPARE(TradeDocumentNumberPage(c, flat, 1, 5).size(), 2);
        // Knowing the count, the back half is read from the end.
        QCOMPARE(TradeDocumentNumberPage(c, flat, 2, 1, 3).text(0, QStringLiteral("inv_no")), third);
        QCOMPARE(TradeDocumentNumberPage(c, flat, 2, 5, 3).size(), 1);
        // Row positions count from 0; a number of another kind is not found and gives -1.
        QCOMPARE(TradeDocumentNumberRow(c, flat, third), 2);
        QCOMPARE(TradeDocumentNumberRow(c, vat, third), -1);
        QCOMPARE(DeleteTradeDocument(c, flat, third), DeleteOutcome::Deleted);
        QCOMPARE(ReadTradeHeader(c, flat, second).value(QStringLiteral("inv_no")).toString(), second);
        // An unknown number gives an empty record.
        QVERIFY(ReadTradeHeader(c, flat, QStringLiteral("SLRX1999999")).isEmpty());

        WriteTradeLine(c, flat, first, QStringLiteral("10/08/2569"),
                       vehicleLine(QStringLiteral("A"), 1, 1000));
        QCOMPARE(ReadTradeLines(c, flat, first).size(), 1);
        // A document with a line is refused with HasLines and stays in the list.
        QCOMPARE(DeleteTradeDocument(c, flat, first), DeleteOutcome::HasLines);
        QCOMPARE(TradeDocumentNumbers(c, flat).size(), 2);

        DeleteTradeLine(c, flat, first,
                        ReadTradeLines(c, flat, first).at(0).value(QStringLiteral("auto")).toInt());
        // Once its line is deleted through DeleteTradeLine, the document can go.
        QCOMPARE(DeleteTradeDocument(c, flat, first), DeleteOutcome::Deleted);
        QCOMPARE(TradeDocumentNumbers(c, flat), QStringList{second});
    }
};

QTEST_GUILESS_MAIN(TestTradeDocuments)
#include "tst_trade_documents.moc"
