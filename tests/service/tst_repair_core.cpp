#include "data/connection.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

using namespace vt;
using namespace Qt::StringLiterals;
using test::ScriptedDialogs;

Q_DECLARE_METATYPE(vt::RepairTaxMode)

namespace {

void addPart(Connection& c, const QString& code, double opening = 0, double taxRate = 7)
{
    Sql::insert(c, u"product"_s,
                {{u"pro_no"_s, code},
                 {u"pro_name"_s, QString(u"อะไหล่ "_s + code)},
                 {u"pro_unit"_s, u"ชิ้น"_s},
                 {u"pro_total"_s, opening},
                 {u"pro_sprice"_s, 100.0},
                 {u"tax_rate"_s, taxRate}});
}

void receive(Connection& c, const QString& code, double quantity, double stockPost = 2)
{
    Sql::insert(c, u"ordersv1"_s,
                {{u"inv_no"_s, u"SV013000001"_s},
                 {u"pro_no"_s, code},
                 {u"pro_qty"_s, quantity},
                 {u"stk_post"_s, stockPost}});
}

RepairLineInput lineOf(const QString& code, double quantity, double price, double discount = 0)
{
    RepairLineInput line;
    line.partCode = code;
    line.partName = u"อะไหล่ "_s + code;
    line.unit = u"ชิ้น"_s;
    line.quantity = quantity;
    line.unitPrice = price;
    line.discountPercent = discount;
    line.taxRate = 7.0;
    return line;
}

QString newJob(Connection& c, const RepairJobSetup& setup, const QString& mechanic = {}, double discount = 0)
{
    RepairJob job;
    job.receivedDate = u"05/01/2549"_s;
    job.vehicleCode = u"กข1234"_s;
    job.caretakerCode = u"00001"_s;
    job.creditTerm = u"สด"_s;
    job.mechanicName = mechanic;
    job.discount = discount;
    const auto number = SaveRepairJob(c, setup, job);
    return number.value_or(QString());
}

QSqlRecord jobRow(Connection& c, const QString& number)
{
    return ReadRepairJob(c, number);
}

const RepairJobSetup kFlat{u"SR01"_s, false, u"0"_s};

} // namespace

class TestRepairCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobAmounts_data()
    {
        QTest::addColumn<RepairTaxMode>("mode");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("discountUsed");
        // Lines 1000 and 500 at 7 %, mechanic's rate 10 %.
        QTest::newRow("flat tax") << RepairTaxMode::FlatTax << 100.0 << u"1500.00"_s << u"0.00"_s
                                  << u"1400.00"_s << u"1400.00"_s << u"140.00"_s << u"100.00"_s;
        // The share is paid on the amount before VAT: 1500 whether prices exclude VAT…
        QTest::newRow("vat excluded") << RepairTaxMode::VatExcluded << 100.0 << u"1500.00"_s << u"105.00"_s
                                      << u"1605.00"_s << u"1500.00"_s << u"150.00"_s << u"0.00"_s;
        // …or 1401.87 when they include it.
        QTest::newRow("vat included") << RepairTaxMode::VatIncluded << 100.0 << u"1401.87"_s << u"98.13"_s
                                      << u"1500.00"_s << u"1500.00"_s << u"140.19"_s << u"0.00"_s;
    }

    void jobAmounts()
    {
        QFETCH(RepairTaxMode, mode);
        QFETCH(double, discount);
        const RepairJobAmounts a = RepairJobAmountsFor({{1000, 7}, {500, 7}}, mode, discount, 10);
        QCOMPARE(RoundedDecimalText(a.lineSum, 2), u"1500.00"_s);
        QTEST(RoundedDecimalText(a.sum, 2), "sum");
        QTEST(RoundedDecimalText(a.vat, 2), "vat");
        QTEST(RoundedDecimalText(a.total, 2), "total");
        QTEST(RoundedDecimalText(a.shown, 2), "shown");
        QTEST(RoundedDecimalText(a.makerShare, 2), "share");
        QTEST(RoundedDecimalText(a.discountUsed, 2), "discountUsed");
    }

    void jobAmountsEdges()
    {
        // No lines: everything 0, the typed discount included.
        const RepairJobAmounts empty = RepairJobAmountsFor({}, RepairTaxMode::FlatTax, 100, 10);
        QCOMPARE(empty.total, 0.0);
        QCOMPARE(empty.discountUsed, 0.0);
        QCOMPARE(empty.makerShare, 0.0);
        // A line of a part without VAT adds none; each line counts at four decimals.
        const RepairJobAmounts mixed =
            RepairJobAmountsFor({{100.00004, 0}, {200, 7}}, RepairTaxMode::VatExcluded, 0, 0);
        QCOMPARE(mixed.lineSum, 300.0);
        QCOMPARE(RoundedDecimalText(mixed.vat, 2), u"14.00"_s);
        QCOMPARE(mixed.makerShare, 0.0);
        QCOMPARE(RepairLineSum(2, 100, 10), 180.0);
        QCOMPARE(RepairLineSum(2, 100, 0), 200.0);
    }

    void stockOnHand_data() { test::addEngineRows(); }

    void stockOnHand()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        addPart(c, u"P1"_s, 5);
        addPart(c, u"P2"_s); // added through the register: no opening quantity
        addPart(c, u"0SV"_s);
        receive(c, u"P1"_s, 10);
        receive(c, u"P1"_s, 4, 0); // not posted
        receive(c, u"P2"_s, 6);
        const QString job = newJob(c, kFlat);
        QCOMPARE(WriteRepairLine(c, u"0"_s, job, lineOf(u"P1"_s, 3, 100)), RepairLineOutcome::Written);
        QCOMPARE(WriteRepairLine(c, u"0"_s, job, lineOf(u"0SV"_s, 5, 300)), RepairLineOutcome::Written);

        const PartMovements p1 = ReadPartMovements(c, u"P1"_s);
        QCOMPARE(p1.onHand(), 12.0);
        QCOMPARE(p1.receivedLessDrawn(), 7.0);
        QCOMPARE(PartStockOnHand(c, u"P2"_s), 6.0);
        // A service charge never moves stock, whatever its quantity.
        QCOMPARE(PartStockOnHand(c, u"0SV"_s), 0.0);
        QCOMPARE(PartStockOnHand(c, u"NONE"_s), 0.0);
        const Rows lines = ReadRepairLines(c, job);
        QCOMPARE(lines.number(1, u"stk_post"_s), 0.0);
        QCOMPARE(lines.text(0, u"pro_no"_s), u"กข1234"_s);
        QCOMPARE(lines.text(0, u"cut_stock"_s), u"1"_s);
    }

    void stockCheck_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<double>("stored"); // 0: a new line
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("written");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgres", Engine::PostgreSQL}}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", tag, name) << engine;
            };
            // 3 on hand before any line of the job.
            row("new line takes all") << 0.0 << 3.0 << true;
            row("new line takes one too many") << 0.0 << 4.0 << false;
            // A line of 2 stored, so 1 on hand: it may grow to 1 + 2 but not beyond.
            row("edit 2 to 3 with 1 on hand") << 2.0 << 3.0 << true;
            row("edit 2 to 4 with 1 on hand") << 2.0 << 4.0 << false;
        }
    }

    void stockCheck()
    {
        QFETCH(Engine, engine);
        QFETCH(double, stored);
        QFETCH(double, quantity);
        QFETCH(bool, written);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        addPart(c, u"P1"_s, 3);
        const QString job = newJob(c, kFlat);
        RepairLineInput line = lineOf(u"P1"_s, quantity, 100);
        if (stored > 0) {
            QCOMPARE(WriteRepairLine(c, u"0"_s, job, lineOf(u"P1"_s, stored, 100)),
                     RepairLineOutcome::Written);
            line.autoId = ReadRepairLines(c, job).value(0, u"auto"_s).toInt();
        }
        const double before = PartStockOnHand(c, u"P1"_s);
        QCOMPARE(WriteRepairLine(c, u"0"_s, job, line) == RepairLineOutcome::Written, written);
        QCOMPARE(PartStockOnHand(c, u"P1"_s), written ? 3.0 - quantity : before);
        QCOMPARE(ReadRepairLines(c, job).size(), written || stored > 0 ? 1 : 0);
    }

    void lineChangesStoreJobAmounts_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("typeVat");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgres", Engine::PostgreSQL}}) {
            QTest::addRow("%s flat tax", tag) << engine << false << u"0"_s;
            QTest::addRow("%s vat excluded", tag) << engine << true << u"0"_s;
            QTest::addRow("%s vat included", tag) << engine << true << u"1"_s;
        }
    }

    // After each line written, edited or deleted the job holds the amounts of the job rules.
    void lineChangesStoreJobAmounts()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, vat);
        QFETCH(QString, typeVat);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        addPart(c, u"P1"_s, 10);
        addPart(c, u"0SV"_s);
        Sql::insert(c, u"maker"_s,
                    {{u"mak_no"_s, u"M1"_s}, {u"mak_name"_s, u"ช่างหนึ่ง"_s}, {u"mak_com"_s, 10.0}});
        const RepairJobSetup setup{u"SR01"_s, vat, typeVat};
        const QString job = newJob(c, setup, u"ช่างหนึ่ง"_s, 100);
        QCOMPARE(job.mid(4, 1), vat ? u"2"_s : u"1"_s);
        QSqlRecord row = jobRow(c, job);
        QCOMPARE(row.value(u"maker_perc"_s).toDouble(), 10.0);
        QCOMPARE(row.value(u"total"_s).toDouble(), 0.0);

        RepairJobAmounts expected;
        const auto check = [&] {
            const QSqlRecord stored = jobRow(c, job);
            expected = RepairJobAmountsFor(RepairLinesOf(ReadRepairLines(c, job)), setup.mode(), 100, 10);
            QCOMPARE(stored.value(u"sum"_s).toDouble(), expected.sum);
            QCOMPARE(stored.value(u"total"_s).toDouble(), expected.total);
            QCOMPARE(stored.value(u"stax"_s).toDouble(), expected.vat);
            QCOMPARE(stored.value(u"sdisc"_s).toDouble(), expected.discountUsed);
            QCOMPARE(stored.value(u"for_maker"_s).toDouble(), expected.makerShare);
        };
        WriteRepairLine(c, typeVat, job, lineOf(u"P1"_s, 2, 500));
        WriteRepairLine(c, typeVat, job, lineOf(u"0SV"_s, 1, 500));
        check();
        QCOMPARE(expected.lineSum, 1500.0);
        // Edited without choosing the part again: the line keeps its own rate.
        RepairLineInput edit = lineOf(u"P1"_s, 1, 500);
        edit.autoId = ReadRepairLines(c, job).value(0, u"auto"_s).toInt();
        edit.taxRate.reset();
        WriteRepairLine(c, typeVat, job, edit);
        QCOMPARE(ReadRepairLines(c, job).number(0, u"tax_rate"_s), 7.0);
        check();
        QCOMPARE(expected.lineSum, 1000.0);
        const Rows lines = ReadRepairLines(c, job);
        for (qsizetype i = 0; i < lines.size(); ++i)
            DeleteRepairLine(c, typeVat, job, lines.value(i, u"auto"_s).toInt());
        check();
        QCOMPARE(expected.total, 0.0);
        QCOMPARE(jobRow(c, job).value(u"sum"_s).toDouble(), 0.0);
        // A VAT job is a tax document: cancelled, not deleted, by default.
        QCOMPARE(DeleteRepairJob(c, job), vat ? JobDeleteOutcome::TaxDocument : JobDeleteOutcome::Deleted);
    }

    void jobSaveAndSeries_data() { test::addEngineRows(); }

    void jobSaveAndSeries()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        dialogs.answerInput(u"000500"_s);
        Connection c;
        addPart(c, u"P1"_s, 10);
        const QString flat = newJob(c, kFlat);
        QCOMPARE(flat, u"SR011000001"_s);
        QCOMPARE(newJob(c, kFlat), u"SR011000002"_s);
        const RepairJobSetup vat{u"SR01"_s, true, u"0"_s};
        QCOMPARE(newJob(c, vat), u"SR012000500"_s);
        QCOMPARE(RepairJobOrder(kFlat).count(c), 2);
        QCOMPARE(RepairJobOrder(vat).count(c), 1);

        // Without a return date the billing key has blanks for its date parts.
        QSqlRecord row = jobRow(c, flat);
        QCOMPARE(row.value(u"pbill"_s).toString(), u"0    100001"_s);
        QCOMPARE(row.value(u"fg_ok"_s).toInt(), 1);
        QCOMPARE(row.value(u"spr_no"_s).toString(), u"0"_s);
        QCOMPARE(row.value(u"tax"_s).toInt(), 0);

        // Saving an existing job works its amounts out from its lines; a job with lines is kept.
        WriteRepairLine(c, u"0"_s, flat, lineOf(u"P1"_s, 1, 1000));
        RepairJob job;
        job.number = flat;
        job.receivedDate = u"05/01/2549"_s;
        job.returnDate = u"20/02/2549"_s;
        job.caretakerCode = u"00001"_s;
        job.creditTerm = u"30 ว."_s;
        job.discount = 50;
        job.stage = JobStage::HandedBack;
        job.mechanicName = u"ไม่มีในทะเบียน"_s;
        QCOMPARE(SaveRepairJob(c, kFlat, job), std::optional<QString>(flat));
        row = jobRow(c, flat);
        QCOMPARE(row.value(u"pbill"_s).toString(), u"049021"_s + u"00001"_s);
        QCOMPARE(row.value(u"total"_s).toDouble(), 950.0);
        QCOMPARE(row.value(u"process"_s).toInt(), 2);
        QCOMPARE(row.value(u"maker_no"_s).toString(), QString());
        QCOMPARE(row.value(u"for_maker"_s).toDouble(), 0.0);
        QCOMPARE(row.value(u"fg_ok"_s).toInt(), 0);
        QCOMPARE(DeleteRepairJob(c, flat), JobDeleteOutcome::HasLines);
        QVERIFY(!jobRow(c, flat).isEmpty());

        // A line of a job another workstation deleted is refused, nothing written.
        QCOMPARE(DeleteRepairJob(c, u"SR011000002"_s), JobDeleteOutcome::Deleted);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 WriteRepairLine(c, u"0"_s, u"SR011000002"_s, lineOf(u"P1"_s, 1, 1)));
        QCOMPARE(ReadRepairLines(c, u"SR011000002"_s).size(), 0);
    }

    void demoWorkshop_data() { test::addEngineRows(); }

    // The sample data: jobs in every stage, each holding the amounts of its lines, no part overdrawn.
    void demoWorkshop()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, engine, options);
        Connection c;
        const Rows jobs =
            Sql(c).add(u"select serv_no, process, total from service order by serv_no"_s).open();
        QSet<int> stages;
        for (qsizetype row = 0; row < jobs.size(); ++row) {
            const QString number = jobs.text(row, u"serv_no"_s);
            stages.insert(jobs.value(row, u"process"_s).toInt());
            QCOMPARE(jobs.number(row, u"total"_s), StoredRepairJobAmounts(c, number, u"0"_s).total);
            QVERIFY(jobs.number(row, u"total"_s) > 0);
        }
        QCOMPARE(stages, (QSet<int>{0, 1, 2}));
        const Rows parts = Sql(c).add(u"select pro_no from product"_s).open();
        QVERIFY(parts.size() > 5);
        for (qsizetype row = 0; row < parts.size(); ++row)
            QVERIFY(PartStockOnHand(c, parts.text(row, u"pro_no"_s)) >= 0);
        QVERIFY(PartStockOnHand(c, u"BRK-F01"_s) > 0);
    }
};

QTEST_GUILESS_MAIN(TestRepairCore)
#include "tst_repair_core.moc"
