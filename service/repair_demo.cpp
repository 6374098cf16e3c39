#include "service/repair_demo.h"

#include "data/company_settings.h"
#include "data/db_error.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "service/repair_jobs.h"
#include "trading/trade_documents.h"

#include <QDate>

namespace vt {

namespace {

struct DemoPart
{
    const char* code;
    const char* name;
    const char* unit;
    const char* group;
    double buyPrice;
    double sellPrice;
    const char* warranty;
};

// Codes beginning with "0" are service charges.
const DemoPart kParts[] = {
    {"BRK-F01", "ผ้าเบรกหน้า Toyota", "ชุด", "BRK", 650, 1100, "3 ด."},
    {"BRK-R01", "ผ้าเบรกหลัง Toyota", "ชุด", "BRK", 520, 900, "3 ด."},
    {"OIL-5W30", "น้ำมันเครื่อง 5W-30 4 ลิตร", "แกลลอน", "OIL", 780, 1250, ""},
    {"FLT-OIL1", "กรองน้ำมันเครื่อง", "ลูก", "FLT", 120, 250, ""},
    {"FLT-AIR1", "กรองอากาศ", "ลูก", "FLT", 210, 390, ""},
    {"SPK-NGK1", "หัวเทียน NGK", "หัว", "ENG", 95, 180, "1 ด."},
    {"BAT-65AH", "แบตเตอรี่ 65 แอมป์", "ลูก", "ELE", 2300, 3200, "1 ป."},
    {"TYR-1856", "ยาง 185/60 R15", "เส้น", "TYR", 1900, 2600, "1 ป."},
    {"0LAB-BRK", "ค่าแรงเปลี่ยนผ้าเบรก", "ครั้ง", "SVC", 0, 400, ""},
    {"0LAB-OIL", "ค่าแรงเปลี่ยนถ่ายน้ำมันเครื่อง", "ครั้ง", "SVC", 0, 200, ""},
    {"0LAB-CHK", "ค่าตรวจเช็คระยะ", "ครั้ง", "SVC", 0, 800, ""},
};

const QString kPartsSupplier = QStringLiteral("00004");
const QString kPartsSupplierName = QStringLiteral("ห้างหุ้นส่วนจำกัด อะไหล่ยนต์สยาม");

const std::pair<const char*, const char*> kMechanics[] = {
    {"M01", "ช่างสมศักดิ์ มือทอง"}, {"M02", "ช่างประยุทธ ขยันดี"}, {"M03", "ช่างวิชัย ชำนาญงาน"}};

void insertParts(Connection& connection)
{
    for (const DemoPart& part : kParts)
        Sql::insert(connection, QStringLiteral("product"),
                    {{QStringLiteral("pro_no"), QString::fromUtf8(part.code)},
                     {QStringLiteral("pro_name"), QString::fromUtf8(part.name)},
                     {QStringLiteral("pro_unit"), QString::fromUtf8(part.unit)},
                     {QStringLiteral("pro_group"), QString::fromUtf8(part.group)},
                     {QStringLiteral("pro_bprice"), part.buyPrice},
                     {QStringLiteral("pro_sprice"), part.sellPrice},
                     {QStringLiteral("pro_sp2"), part.sellPrice},
                     {QStringLiteral("pro_sp3"), part.sellPrice},
                     {QStringLiteral("pro_sp4"), part.sellPrice},
                     {QStringLiteral("pro_sp5"), part.sellPrice},
                     {QStringLiteral("pro_rorder"), 2.0},
                     {QStringLiteral("warn_term"), QString::fromUtf8(part.warranty)},
                     {QStringLiteral("cut_stock"), QStringLiteral("1")},
                     {QStringLiteral("tax_rate"), 7.0}});
    Sql::insert(connection, QStringLiteral("supply"),
                {{QStringLiteral("cust_no"), kPartsSupplier},
                 {QStringLiteral("cust_name"), kPartsSupplierName},
                 {QStringLiteral("cust_add4"), QStringLiteral("กรุงเทพมหานคร")},
                 {QStringLiteral("cust_cre"), QStringLiteral("30 ว.")}});
    double commission = 5;
    for (const auto& [code, name] : kMechanics) {
        Sql::insert(connection, QStringLiteral("maker"),
                    {{QStringLiteral("mak_no"), QString::fromUtf8(code)},
                     {QStringLiteral("mak_name"), QString::fromUtf8(name)},
                     {QStringLiteral("mak_add4"), QStringLiteral("กรุงเทพมหานคร")},
                     {QStringLiteral("salary"), 12000.0 + 200 * commission},
                     {QStringLiteral("mak_com"), commission}});
        commission += 2.5;
    }
}

// Every stockable part bought in, in two purchases.
void buyParts(Connection& connection, const CompanySettings& settings, const QDate& today)
{
    const TradeKind kind = TradeKindFor(false, OptionCode(settings.taxSystem));
    const TradeDocumentSetup setup{kind, PartsPurchaseTables(), settings.partsPurchasePrefix,
                                   OptionCode(settings.vatType)};
    const qsizetype half = qsizetype(std::size(kParts)) / 2;
    for (int document = 0; document < 2; ++document) {
        TradeHeader header;
        header.date = ThaiDateText(today.addDays(-30 + 10 * document));
        header.creditTerm = QStringLiteral("30 ว.");
        header.dueDate = DueDateForTerm(header.date, header.creditTerm);
        header.partyCode = kPartsSupplier;
        header.partyName = kPartsSupplierName;
        const auto number = SaveTradeHeader(connection, setup, header);
        if (!number)
            throw DbError(DbErrorKind::Other, QStringLiteral("ออกเลขที่ใบสำคัญตัวอย่างไม่ได้"));
        for (qsizetype i = document * half; i < (document + 1) * half; ++i) {
            const DemoPart& part = kParts[i];
            if (QString::fromUtf8(part.code).startsWith(QLatin1Char('0')))
                continue;
            TradeLine line;
            line.productCode = QString::fromUtf8(part.code);
            line.productName = QString::fromUtf8(part.name);
            line.unit = QString::fromUtf8(part.unit);
            line.quantity = 10;
            line.unitPrice = part.buyPrice;
            line.cutStock = QStringLiteral("1");
            line.warrantyTerm = QString::fromUtf8(part.warranty);
            WriteTradeLine(connection, setup, *number, header.date, line);
        }
    }
}

struct DemoJob
{
    const char* vehicle;
    const char* caretaker;
    const char* caretakerName;
    const char* damage;
    int mechanic;
    JobStage stage;
    int daysAgo;
    QList<std::pair<int, double>> lines; // part and quantity
};

void addJobs(Connection& connection, const CompanySettings& settings, const QDate& today)
{
    const RepairJobSetup setup{settings.repairPrefix, settings.taxSystem == TaxSystem::ValueAdded,
                               OptionCode(settings.vatType)};
    const QList<DemoJob> jobs{
        {"กข-1234", "00001", "นายชาตรี รักษ์รถ", "เบรกมีเสียงดัง", 0, JobStage::HandedBack, 25, {{0, 1}, {8, 1}}},
        {"1กก-5678",
         "C0002",
         "คุณมาลี ใส่ใจ",
         "ถึงระยะเปลี่ยนถ่ายน้ำมันเครื่อง",
         1,
         JobStage::HandedBack,
         18,
         {{2, 1}, {3, 1}, {9, 1}}},
        {"ฒค-9012",
         "C0003",
         "คุณวิทยา รักษ์รถ",
         "สตาร์ทไม่ติดตอนเช้า",
         2,
         JobStage::Finished,
         6,
         {{6, 1}, {5, 4}, {10, 1}}},
        {"2ขข-3456",
         "C0001",
         "คุณประเสริฐ ดูแลดี",
         "ตรวจเช็คระยะ 40,000 กม.",
         0,
         JobStage::InRepair,
         2,
         {{4, 1}, {1, 1}, {10, 1}}},
        {"นข-7788", "00002", "นางสาวมาลี ดูแลดี", "ยางหน้าสึก", 1, JobStage::InRepair, 0, {{7, 2}}},
    };
    for (const DemoJob& demo : jobs) {
        RepairJob job;
        job.officeNo = settings.rowKey;
        job.receivedDate = ThaiDateText(today.addDays(-demo.daysAgo));
        job.vehicleCode = QString::fromUtf8(demo.vehicle);
        job.caretakerCode = QString::fromUtf8(demo.caretaker);
        job.caretakerName = QString::fromUtf8(demo.caretakerName);
        job.creditTerm = QStringLiteral("สด");
        job.damage = QString::fromUtf8(demo.damage);
        job.condition = QStringLiteral("สภาพทั่วไปปกติ");
        job.mechanicName = QString::fromUtf8(kMechanics[demo.mechanic].second);
        const auto number = SaveRepairJob(connection, setup, job);
        if (!number)
            throw DbError(DbErrorKind::Other, QStringLiteral("ออกเลขที่ใบสำคัญตัวอย่างไม่ได้"));
        for (const auto& [index, quantity] : demo.lines) {
            const DemoPart& part = kParts[index];
            RepairLineInput line;
            line.partCode = QString::fromUtf8(part.code);
            line.partName = QString::fromUtf8(part.name);
            line.unit = QString::fromUtf8(part.unit);
            line.quantity = quantity;
            line.unitPrice = part.sellPrice;
            line.taxRate = 7.0;
            WriteRepairLine(connection, setup.typeVat, *number, line);
        }
        // The stages follow: finished a day after receipt, handed back the day after that.
        job.number = *number;
        job.stage = demo.stage;
        if (demo.stage != JobStage::InRepair)
            job.finishedDate = ThaiDateText(today.addDays(-demo.daysAgo + 1));
        if (demo.stage == JobStage::HandedBack) {
            job.returnDate = ThaiDateText(today.addDays(-demo.daysAgo + 2));
            job.dueDate = job.returnDate;
            job.workDone = QStringLiteral("เปลี่ยนอะไหล่ตามรายการ ทดสอบขับแล้วปกติ");
        }
        SaveRepairJob(connection, setup, job);
    }
}

} // namespace

void AddDemoRepairs(Connection& connection, const QDate& today)
{
    insertParts(connection);
    const CompanySettings settings = ReadCompanySettings(connection);
    buyParts(connection, settings, today);
    addJobs(connection, settings, today);
}

} // namespace vt
