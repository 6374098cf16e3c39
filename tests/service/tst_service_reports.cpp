// The repair sheet and the three service lists, read back from a real database on both engines.
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "report/report_definition.h"
#include "report/table_report.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "service/repair_sheet.h"
#include "service/service_reports.h"
#include "support/captured_output.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "widgets/report_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>

using namespace vt;
using namespace Qt::StringLiterals;
using test::ScriptedDialogs;

namespace {

void setSettings(Connection& c, const QString& typeVat, int blank, const QString& catagory)
{
    Sql(c).add(u"update velmosys set type_vat = :t"_s).bind(u"t"_s, typeVat).exec();
    Sql(c)
        .add(u"update sevrsys set prefix9 = 'SR01', blank = :b, catagory = :c"_s)
        .bind(u"b"_s, blank)
        .bind(u"c"_s, catagory)
        .exec();
}

RepairLineInput charge(const QString& code, double quantity, double price, double discount = 0)
{
    RepairLineInput line;
    line.partCode = code;
    line.partName = u"ค่าบริการ "_s + code;
    line.unit = u"ครั้ง"_s;
    line.quantity = quantity;
    line.unitPrice = price;
    line.discountPercent = discount;
    line.taxRate = 7.0;
    return line;
}

// A job of the series, with the charges 1000 and 500 unless `withLines` is false.
QString jobWithLines(Connection& c, bool vat, const QString& typeVat, bool withLines = true)
{
    RepairJob job;
    job.receivedDate = u"05/01/2549"_s;
    job.returnDate = u"10/01/2549"_s;
    job.vehicleCode = u"กข1234"_s;
    job.brand = u"Toyota"_s;
    job.model = u"Vios"_s;
    job.caretakerCode = u"C0001"_s;
    job.caretakerName = u"คุณสมชาย ใจดี"_s;
    job.creditTerm = u"สด"_s;
    job.discount = 100;
    job.workDone = u"เปลี่ยนผ้าเบรก"_s;
    const QString number = SaveRepairJob(c, {u"SR01"_s, vat, typeVat}, job).value_or(QString());
    if (withLines) {
        WriteRepairLine(c, typeVat, number, charge(u"0A"_s, 1, 1000));
        WriteRepairLine(c, typeVat, number, charge(u"0B"_s, 2, 250));
    }
    return number;
}

void addJob(Connection& c, const QString& number, const QString& date, int stage, double total)
{
    Sql::insert(c, u"service"_s,
                {{u"serv_no"_s, number},
                 {u"serv_date"_s, date},
                 {u"recv_date"_s, kBlankDateText},
                 {u"ser_no1"_s, u"กข1234 "_s},
                 {u"brand"_s, u"Toyota"_s},
                 {u"model"_s, u"Vios"_s},
                 {u"process"_s, stage},
                 {u"total"_s, total}});
}

QStringList column(const Rows& rows, const QString& name)
{
    QStringList values;
    for (qsizetype row = 0; row < rows.size(); ++row)
        values.append(rows.text(row, name));
    return values;
}

} // namespace

class TestServiceReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void repairSheetAmounts_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QString>("middleCaption");
        QTest::addColumn<QStringList>("amounts"); // รวม, the middle row, รวมสุทธิ
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgres", Engine::PostgreSQL}}) {
            QTest::addRow("%s flat tax", tag) << engine << false << u"0"_s << u"ส่วนลด/บาท"_s
                                              << QStringList{u"1,500.00"_s, u"100.00"_s, u"1,400.00"_s};
            // Prices without VAT: the customer owes the VAT on top, and the sheet says so.
            QTest::addRow("%s vat excluded", tag) << engine << true << u"0"_s << u"ภาษี"_s
                                                  << QStringList{u"1,500.00"_s, u"105.00"_s, u"1,605.00"_s};
            QTest::addRow("%s vat included", tag) << engine << true << u"1"_s << u"ภาษี"_s
                                                  << QStringList{u"1,401.87"_s, u"98.13"_s, u"1,500.00"_s};
        }
    }

    void repairSheetAmounts()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, vat);
        QFETCH(QString, typeVat);
        QFETCH(QString, middleCaption);
        QFETCH(QStringList, amounts);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        test::CapturedOutput captured;
        QString number;
        {
            Connection c;
            setSettings(c, typeVat, 0, u"1"_s);
            Sql::insert(c, u"car_man"_s,
                        {{u"cust_no"_s, u"C0001"_s},
                         {u"cust_name"_s, u"คุณสมชาย ใจดี"_s},
                         {u"cust_add1"_s, u"12 ถนนพหลโยธิน"_s},
                         {u"cust_add4"_s, u"กรุงเทพฯ"_s}});
            Sql::insert(c, u"maker"_s, {{u"mak_no"_s, u"M04"_s}, {u"mak_name"_s, u"ช่างสมศักดิ์"_s}});
            number = jobWithLines(c, vat, typeVat);
            Sql(c).add(u"update service set maker_no = 'M04'"_s).exec();
            QVERIFY(PrintRepairSheet(c, number));
            QVERIFY(!PrintRepairSheet(c, u"SR011999999"_s));
        }
        QCOMPARE(captured.delivered.size(), 1);
        QCOMPARE(captured.delivered.first().second, OutputMode::Preview);
        const LaidOutDocument& sheet = captured.delivered.first().first;
        QCOMPARE(sheet.number, number);
        QCOMPARE(sheet.pages.size(), 1);
        const QStringList texts = sheet.pages.first().texts();
        QVERIFY(texts.contains(u"ใบซ่อม"_s));
        // The job's fields under their captions; CATAGORY "1" words the return date.
        // The customer who signs it by name and address, the mechanic by name, amounts by the mask.
        for (const QString& text : {number, u"วันที่ส่งมอบ"_s, u"10/01/2549"_s, u"กข1234"_s, u"Toyota"_s,
                                    u"Vios"_s, u"เปลี่ยนผ้าเบรก"_s, u"ค่าบริการ 0B"_s, u"250.00"_s, u"500.00"_s,
                                    u"คุณสมชาย ใจดี"_s, u"12 ถนนพหลโยธิน กรุงเทพฯ"_s, u"ช่างสมศักดิ์"_s})
            QVERIFY2(texts.contains(text), qPrintable(text + u" in "_s + texts.join(u'|')));
        // The footer: three amounts after their captions, and the last in words.
        const qsizetype sum = texts.lastIndexOf(u"รวม"_s);
        QCOMPARE(texts.mid(sum, 6),
                 (QStringList{u"รวม"_s, amounts[0], middleCaption, amounts[1], u"รวมสุทธิ"_s, amounts[2]}));
        const QString net = QString(amounts[2]).remove(u',');
        QVERIFY(texts.contains(u"<"_s + PrintedAmountInWords(net.toDouble()) + u">"_s));
        QVERIFY(!PrintedAmountInWords(net.toDouble()).contains(u' '));
        QCOMPARE(texts.contains(u"ส่วนลด/บาท"_s), !vat);
        // Saved as a PDF, every word reads back as printed.
        QCOMPARE(test::TextsMissingFromPdf(sheet), QStringList());
    }

    // A job without lines prints nothing but zeros; a pre-printed form gets only the values.
    void repairSheetOnAForm_data() { test::addEngineRows(); }
    void repairSheetOnAForm()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        setSettings(c, u"0"_s, 1, u"0"_s);
        const QString number = jobWithLines(c, false, u"0"_s, false);
        const auto sheet = LayOutRepairSheetForPdf(c, number);
        QVERIFY(sheet);
        const QStringList texts = sheet->pages.first().texts();
        QCOMPARE(texts.count(u"0.00"_s), 3);
        QVERIFY(texts.contains(u"<"_s + PrintedAmountInWords(0) + u">"_s));
        for (const QString& shown : {u"ใบซ่อม"_s, number, u"Toyota"_s, u"10/01/2549"_s})
            QVERIFY2(texts.contains(shown), qPrintable(shown));
        for (const QString& caption : {u"เลขที่"_s, u"วันที่ส่งคืน"_s, u"ช่าง"_s, u"ที่"_s, u"รายการ"_s, u"รวม"_s,
                                       u"ส่วนลด/บาท"_s, u"รวมสุทธิ"_s, u"ผู้รับเงิน"_s})
            QVERIFY2(!texts.contains(caption), qPrintable(caption));
        QVERIFY(!LayOutRepairSheetForPdf(c, u"SR011999999"_s));
    }

    void workInProgressAcrossTheYearEnd_data() { test::addEngineRows(); }
    void workInProgressAcrossTheYearEnd()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        setSettings(c, u"0"_s, 0, u"0"_s);
        addJob(c, u"SR011000001"_s, u"05/01/2549"_s, 0, 1000.00005);
        addJob(c, u"SR011000002"_s, u"27/12/2548"_s, 1, 1);
        addJob(c, u"SR011000003"_s, u"31/01/2549"_s, 2, 500);
        addJob(c, u"SR011000004"_s, u"01/02/2549"_s, 1, 1);
        addJob(c, u"SR011000005"_s, u"28/12/2548"_s, 1, 250);
        const ReportDefinition& report = WorkInProgressReport();
        ReportValues values{
            {u"stage"_s, u"ทุกประเภท"_s}, {u"from"_s, u"28/12/2548"_s}, {u"to"_s, u"31/01/2549"_s}};
        const Rows all = report.query(c, values);
        QCOMPARE(column(all, u"serv_no"_s),
                 (QStringList{u"SR011000005"_s, u"SR011000003"_s, u"SR011000001"_s}));
        QCOMPARE(all.text(0, u"descrip"_s), u"กข1234 / Toyota / Vios"_s);
        QCOMPARE(all.text(0, u"recv_date"_s), QString());
        QCOMPARE(ReportSumText(report, 0, ReportSums(report, all).value(0)), u"1,750.00"_s);
        values.insert(u"stage"_s, RepairStageChoices().at(1));
        QCOMPARE(column(report.query(c, values), u"serv_no"_s), QStringList{u"SR011000005"_s});
        // A wording the service side does not know leaves the jobs undescribed.
        Sql(c).add(u"update sevrsys set catagory = '7'"_s).exec();
        QCOMPARE(report.query(c, values).text(0, u"descrip"_s), QString());
    }

    void workInProgressFollowsTheCompanyWording_data() { test::addEngineRows(); }

    // The period's label and the printed date heads follow the company's wording, read as the
    // report opens.
    void workInProgressFollowsTheCompanyWording()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        const ReportDefinition& report = WorkInProgressReport();
        const auto parameter = [&report](const QString& name) {
            return *std::find_if(report.parameters.cbegin(), report.parameters.cend(),
                                 [&name](const ReportParameter& p) { return p.name == name; });
        };
        const struct
        {
            QString catagory, from, received, returned;
        } cases[] = {
            {u"1"_s, u"วันที่รับแจ้งตั้งแต่"_s, u"ว.ด.ป.รับแจ้ง"_s, u"ว.ด.ป.ส่งงาน"_s},
            {u"0"_s, u"วันที่รับรถตั้งแต่"_s, u"ว.ด.ป.รับ"_s, u"ว.ด.ป.ส่งคืน"_s},
            {u"7"_s, u"วันที่รับเครื่องตั้งแต่"_s, u"ว.ด.ป.รับ"_s, u"ว.ด.ป.ส่งคืน"_s},
        };
        for (const auto& wording : cases) {
            setSettings(c, u"0"_s, 0, wording.catagory);
            const ReportValues values{{u"stage"_s, u"ทุกประเภท"_s},
                                      {u"from"_s, u"01/01/2549"_s},
                                      {u"to"_s, u"31/01/2549"_s},
                                      {u"wording"_s, parameter(u"wording"_s).initial()}};
            QCOMPARE(values.value(u"wording"_s), wording.catagory);
            QCOMPARE(parameter(u"from"_s).captionFor(values), wording.from);
            const QStringList texts =
                LayOutReport(report, report.query(c, values), {values}).pages.value(0).texts();
            QVERIFY2(texts.contains(wording.received) && texts.contains(wording.returned),
                     qPrintable(texts.join(u'|')));
        }
    }

    void partsLookupLeavesOutTheOpeningQuantity_data() { test::addEngineRows(); }
    void partsLookupLeavesOutTheOpeningQuantity()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        for (const auto& [code, name, opening] :
             {std::tuple{u"P1"_s, u"ผ้าเบรกหน้า"_s, 5.0}, {u"P2"_s, u"กรองอากาศ"_s, 0.0}})
            Sql::insert(c, u"product"_s,
                        {{u"pro_no"_s, code},
                         {u"pro_name"_s, name},
                         {u"pro_group"_s, u"BRK"_s},
                         {u"pro_total"_s, opening}});
        Sql::insert(c, u"ordersv1"_s,
                    {{u"inv_no"_s, u"SV013000001"_s},
                     {u"pro_no"_s, u"P1"_s},
                     {u"pro_qty"_s, 10.0},
                     {u"stk_post"_s, 2.0}});
        Sql::insert(c, u"service1"_s,
                    {{u"serv_no"_s, u"SR011000001"_s},
                     {u"spr_no"_s, u"P1"_s},
                     {u"qty"_s, 3.0},
                     {u"stk_post"_s, 1.0}});
        const ReportDefinition& report = PartsLookupReport();
        const auto lookUp = [&](const QString& mode, const QString& text) {
            return report.query(c, {{u"mode"_s, mode}, {u"search"_s, text}, {u"sort"_s, u"รหัส"_s}});
        };
        const Rows found = lookUp(u"2. ส่วนของชื่อ"_s, u"เบรก"_s);
        QCOMPARE(column(found, u"pro_no"_s), QStringList{u"P1"_s});
        QCOMPARE(found.number(0, u"stock"_s), 7.0);
        QCOMPARE(PartStockOnHand(c, u"P1"_s), 12.0);
        // A partial name as typed matches nothing unless the user adds the wildcards.
        QCOMPARE(lookUp(u"1. ชื่อ"_s, u"เบรก"_s).size(), 0);
        QCOMPARE(lookUp(u"1. ชื่อ"_s, u"%เบรก%"_s).size(), 1);
        QCOMPARE(column(lookUp(u"6. ทั้งหมด"_s, QString()), u"pro_no"_s), (QStringList{u"P1"_s, u"P2"_s}));
        QCOMPARE(column(lookUp(u"5. กลุ่ม"_s, u"RK"_s), u"pro_no"_s), (QStringList{u"P1"_s, u"P2"_s}));
    }

    void repairHistory_data() { test::addEngineRows(); }
    void repairHistory()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c;
        const auto line = [&](const QString& job, const QString& vehicle, const QString& part, double qty,
                              double price, double discount) {
            Sql::insert(c, u"service1"_s,
                        {{u"serv_no"_s, job},
                         {u"pro_no"_s, vehicle},
                         {u"spr_no"_s, part},
                         {u"qty"_s, qty},
                         {u"p_peru"_s, price},
                         {u"disc"_s, discount},
                         {u"sum"_s, qty * price * 0.9}});
        };
        line(u"SR011000002"_s, u"กข1234"_s, u"P1"_s, 2, 100, 10);
        line(u"SR011000001"_s, u"ขค5678"_s, u"P2"_s, 1, 50, 0);
        const ReportDefinition& report = RepairHistoryReport();
        ReportValues values{
            {u"filter"_s, u"ทั้งหมด"_s}, {u"vehicle"_s, u"กข1234"_s}, {u"sort"_s, u"เลขใบสำคัญซ่อม"_s}};
        const Rows all = report.query(c, values);
        QCOMPARE(column(all, u"serv_no"_s), (QStringList{u"SR011000001"_s, u"SR011000002"_s}));
        QCOMPARE(ReportSums(report, all).value(0), 250.0);
        values.insert(u"filter"_s, u"กรอง"_s);
        const Rows one = report.query(c, values);
        QCOMPARE(one.size(), 1);
        // The line's discount is not applied.
        QCOMPARE(one.number(0, u"amount"_s), 200.0);

        // The vehicle box is there only while "กรอง" is chosen, as the query reads it only then.
        ReportWindow window(report);
        window.show();
        auto* vehicle = window.findChild<QLineEdit*>(u"vehicle"_s);
        auto* filter = window.findChild<QComboBox*>(u"filter"_s);
        QVERIFY(!vehicle->isVisible());
        filter->setCurrentText(u"กรอง"_s);
        QVERIFY(vehicle->isVisible());
        filter->setCurrentText(u"ทั้งหมด"_s);
        QVERIFY(!vehicle->isVisible());
    }

    // The program's command line prints a job's repair sheet as it prints a sale.
    void repairSheetAsPdf()
    {
        NewDatabaseOptions demo;
        demo.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, demo);
        QString number;
        {
            Connection c;
            number =
                Sql(c).add(u"select serv_no from service order by serv_no"_s).open().text(0, u"serv_no"_s);
        }
        QTemporaryDir out;
        const QString pdf = out.filePath(u"sheet.pdf"_s);
        QProcess program;
        program.start(QStringLiteral(VT_PROGRAM),
                      {u"--print-pdf"_s, number, pdf, u"--data-folder"_s, db.folder()});
        QVERIFY(program.waitForFinished(120000));
        QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        QProcess text;
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(text.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(number));
    }
};

QTEST_MAIN(TestServiceReports)
#include "tst_service_reports.moc"
