#include "data/demo_data.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/console_dialogs.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "data/structured_address.h"
#include "hire/hp_demo.h"
#include "registers/party_tax.h"
#include "rental/rent_demo.h"
#include "service/repair_demo.h"
#include "trading/sale_cancellation.h"
#include "trading/sale_notes.h"
#include "trading/trade_documents.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vt {

namespace {

using Values = QList<std::pair<QString, QVariant>>;

QString beDate(const QDate& date)
{
    return ThaiDateText(date);
}

struct Party
{
    const char* code;
    const char* name;
    const char* address1;
    const char* address2;
    const char* province;
    const char* zip;
    const char* phone;
    const char* credit;
};

const Party kCustomers[] = {
    {"00001", "คุณสมชาย ใจดี", "12/3 ถนนรามคำแหง", "แขวงหัวหมาก เขตบางกะปิ", "กรุงเทพมหานคร", "10240",
     "081-234-5678", "สด"},
    {"00002", "คุณวิภาวรรณ ศรีสุข", "45 หมู่ 2 ถนนมิตรภาพ", "ตำบลในเมือง อำเภอเมือง", "นครราชสีมา", "30000",
     "089-111-2222", "30 ว."},
    {"00003", "บริษัท สยามขนส่ง จำกัด", "88 ถนนพระราม 2", "แขวงแสมดำ เขตบางขุนเทียน", "กรุงเทพมหานคร", "10150",
     "02-415-8800", "1 ด."},
    {"00004", "คุณประเสริฐ วงศ์ทอง", "7/1 ถนนนิมมานเหมินท์", "ตำบลสุเทพ อำเภอเมือง", "เชียงใหม่", "50200",
     "086-555-0101", "สด"},
    {"00005", "ห้างหุ้นส่วนจำกัด ชลบุรีออโต้", "199 ถนนสุขุมวิท", "ตำบลบางปลาสร้อย อำเภอเมือง", "ชลบุรี", "20000",
     "038-274-111", "15 ว."},
};

// Buyers of the VAT sales made after the company registered for VAT: a company buying through
// one of its branches, which needs its number and branch on the tax invoice, and a private person.
const Party kVatCustomers[] = {
    {"00006", "บริษัท ลาดพร้าวลิสซิ่ง จำกัด", "1500 ถนนลาดพร้าว", "แขวงวังทองหลาง เขตวังทองหลาง", "กรุงเทพมหานคร",
     "10310", "02-530-7700", "30 ว."},
    {"00007", "คุณมานพ สุขใจ", "33/5 หมู่ 4 ถนนบางกรวย-ไทรน้อย", "ตำบลบางรักพัฒนา อำเภอบางบัวทอง", "นนทบุรี", "11110",
     "081-909-3344", "สด"},
};
const TaxIdentity kCompanyBuyer{QStringLiteral("0105564083210"), QStringLiteral("00002")};

const Party kSuppliers[] = {
    {"00001", "บริษัท ไทยรถมือสอง จำกัด", "300 ถนนวิภาวดีรังสิต", "แขวงจอมพล เขตจตุจักร", "กรุงเทพมหานคร", "10900",
     "02-939-1000", "30 ว."},
    {"00002", "คุณอนุชา พานิชกุล", "19 ซอยลาดพร้าว 71", "แขวงสะพานสอง เขตวังทองหลาง", "กรุงเทพมหานคร", "10310",
     "084-777-8899", "สด"},
    {"00003", "บริษัท ประมูลรถยนต์ไทย จำกัด", "55 ถนนบางนา-ตราด", "ตำบลบางพลีใหญ่ อำเภอบางพลี", "สมุทรปราการ", "10540",
     "02-316-5000", "7 ว."},
};

const Party kDrivers[] = {
    {"00001", "นายสมศักดิ์ ขับดี", "23 ซอยพหลโยธิน 24", "แขวงจอมพล เขตจตุจักร", "กรุงเทพมหานคร", "10900",
     "081-402-3311", "สด"},
    {"00002", "นายวีระพงษ์ ทองมา", "9/2 หมู่ 5 ถนนเพชรเกษม", "ตำบลอ้อมน้อย อำเภอกระทุ่มแบน", "สมุทรสาคร", "74130",
     "089-765-4320", "สด"},
    {"00003", "นายบุญชัย แสงทอง", "150 ถนนศรีนครินทร์", "แขวงหนองบอน เขตประเวศ", "กรุงเทพมหานคร", "10250",
     "086-318-9045", "สด"},
};

const Party kCaretakers[] = {
    {"00001", "นายชาตรี รักษ์รถ", "77 ถนนพหลโยธิน", "แขวงสามเสนใน เขตพญาไท", "กรุงเทพมหานคร", "10400",
     "082-555-1020", "สด"},
    {"00002", "นางสาวมาลี ดูแลดี", "5/8 ซอยอารีย์ 2", "แขวงสามเสนใน เขตพญาไท", "กรุงเทพมหานคร", "10400",
     "085-230-7788", "สด"},
};

const char* const kNations[] = {"ไทย", "ลาว", "เมียนมา", "กัมพูชา", "มาเลเซีย", "จีน", "ญี่ปุ่น", "อเมริกัน"};
const char* const kCountries[] = {"ไทย",    "ลาว", "เมียนมา", "กัมพูชา",     "มาเลเซีย",
                                  "สิงคโปร์", "จีน",  "ญี่ปุ่น",    "สหรัฐอเมริกา"};

struct Vehicle
{
    const char* code;
    const char* name;
    const char* type;
    const char* brand;
    const char* model;
    const char* year;
    const char* color;
    double buyPrice;
    double sellPrice;
    double dayRate;
    const char* picture;
    QRgb paint;
};

const Vehicle kVehicles[] = {
    {"กข-1234", "Toyota Vios 1.5 E", "รถเก๋ง", "Toyota", "Vios", "2019", "ขาว", 310000, 365000, 1200,
     "car01.jpg", 0xf4f4f4},
    {"1กก-5678", "Honda City 1.0 Turbo", "รถเก๋ง", "Honda", "City", "2021", "เทา", 455000, 519000, 1400,
     "car02.jpg", 0x7a7f86},
    {"ฒค-9012", "Isuzu D-Max Spark 1.9", "รถกระบะ", "Isuzu", "D-Max", "2018", "เงิน", 388000, 439000, 1500,
     "car03.jpg", 0xc0c6cc},
    {"2ขข-3456", "Toyota Hilux Revo 2.4", "รถกระบะ", "Toyota", "Hilux Revo", "2020", "ดำ", 520000, 589000,
     1600, "car04.jpg", 0x26282c},
    {"นข-7788", "Toyota Commuter 3.0", "รถตู้", "Toyota", "Commuter", "2017", "ขาว", 690000, 780000, 2500,
     "car05.jpg", 0xeeeeea},
    {"3กข-2468", "Mazda 2 Skyactiv 1.3", "รถเก๋ง", "Mazda", "2", "2020", "แดง", 365000, 412000, 1200,
     "car06.jpg", 0xc0202a},
    {"กท-1357", "Nissan Navara 2.5", "รถกระบะ", "Nissan", "Navara", "2016", "น้ำตาล", 330000, 379000, 1400,
     "car07.jpg", 0x7a4a2a},
    {"4กท-8080", "Honda PCX 160", "รถจักรยานยนต์", "Honda", "PCX", "2022", "ดำ", 72000, 84900, 400,
     "bike01.jpg", 0x30323a},
};

void insertParty(Connection& connection, const QString& table, const Party& party)
{
    Sql::insert(connection, table,
                Values{{QStringLiteral("cust_no"), QString::fromUtf8(party.code)},
                       {QStringLiteral("cust_name"), QString::fromUtf8(party.name)},
                       {QStringLiteral("cust_add1"), QString::fromUtf8(party.address1)},
                       {QStringLiteral("cust_add2"), QString::fromUtf8(party.address2)},
                       {QStringLiteral("cust_add4"), QString::fromUtf8(party.province)},
                       {QStringLiteral("cust_zip"), QString::fromUtf8(party.zip)},
                       {QStringLiteral("cust_tel"), QString::fromUtf8(party.phone)},
                       {QStringLiteral("cust_cre"), QString::fromUtf8(party.credit)},
                       {QStringLiteral("cust_disc"), 0.0},
                       {QStringLiteral("cust_group"), QStringLiteral("A")}});
}

// A document made as the buy/sell window makes it: header first, then its vehicle line.
QString insertTradeDocument(Connection& connection, TradeKind kind, const QDate& date, const Party& party,
                            const Vehicle& vehicle, double price)
{
    const TradeTables tables = VehicleTradeTables(kind);
    const CompanySettings settings = ReadCompanySettings(connection);
    const TradeDocumentSetup setup{kind, tables, settings.prefixIn(tables.prefixTable, tables.prefixColumn),
                                   OptionCode(settings.vatType)};
    TradeHeader header;
    header.date = ThaiDateText(date);
    header.creditTerm = QString::fromUtf8(party.credit);
    header.dueDate = DueDateForTerm(header.date, header.creditTerm);
    header.partyCode = QString::fromUtf8(party.code);
    header.partyName = QString::fromUtf8(party.name);
    header.staffCode = QStringLiteral("00001");
    header.staffName = QStringLiteral("คุณนพดล ขายเก่ง");
    const auto number = SaveTradeHeader(connection, setup, header);
    if (!number)
        throw DbError(DbErrorKind::Other, QStringLiteral("ออกเลขที่ใบสำคัญตัวอย่างไม่ได้"));
    TradeLine line;
    line.productCode = QString::fromUtf8(vehicle.code);
    line.productName = QString::fromUtf8(vehicle.name);
    line.unit = QStringLiteral("คัน");
    line.quantity = 1;
    line.unitPrice = price;
    line.cutStock = QStringLiteral("1");
    WriteTradeLine(connection, setup, *number, header.date, line);
    return *number;
}

// A note on a tax invoice, as the note window makes it; the invoice's value before VAT moves to `correct`.
void insertNote(Connection& connection, NoteKind kind, const QString& invoice, const QDate& date, int reason,
                double correct)
{
    const std::optional<NotedInvoice> noted = ReadNotedInvoice(connection, invoice);
    NoteRequest request;
    request.kind = kind;
    request.invoice = invoice;
    request.date = ThaiDateText(date);
    request.reasonCode = QString::number(reason);
    request.reason = NoteReasons(kind).value(reason);
    request.standing = noted ? noted->standing : 0;
    request.correct = ToSatang(correct);
    request.user = QStringLiteral("admin");
    if (!SaveSaleNote(connection, request).number)
        throw DbError(DbErrorKind::Other, QStringLiteral("ออกใบลดหนี้ / ใบเพิ่มหนี้ตัวอย่างไม่ได้"));
}

// A side view of the vehicle in its paint, on a plain road, for the registry's picture box.
QImage vehiclePicture(const Vehicle& vehicle)
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 210);
    sky.setColorAt(0, QColor(0x9c, 0xcc, 0xf0));
    sky.setColorAt(1, QColor(0xe6, 0xf2, 0xfa));
    painter.fillRect(0, 0, 400, 210, sky);
    painter.fillRect(0, 210, 400, 90, QColor(0x6a, 0x6e, 0x72));
    painter.fillRect(0, 252, 400, 6, QColor(0xf0, 0xf0, 0xe0));

    const QColor paint = QColor::fromRgb(vehicle.paint);
    const QString type = QString::fromUtf8(vehicle.type);
    painter.setPen(QPen(paint.darker(160), 3));
    painter.setBrush(paint);
    QPainterPath body;
    QList<QPointF> wheels{{110, 222}, {290, 222}};
    if (type == QStringLiteral("รถจักรยานยนต์")) {
        body.moveTo(120, 200);
        body.cubicTo(150, 150, 230, 150, 270, 175);
        body.lineTo(285, 205);
        body.lineTo(140, 210);
        body.closeSubpath();
        painter.drawPath(body);
        painter.drawLine(QPointF(255, 150), QPointF(285, 205));
        painter.drawRoundedRect(QRectF(160, 148, 70, 14), 7, 7);
        wheels = {{130, 228}, {290, 228}};
    } else {
        const bool van = type == QStringLiteral("รถตู้");
        const bool pickup = type == QStringLiteral("รถกระบะ");
        const qreal roof = van ? 95 : 125;
        body.moveTo(40, 215);
        body.lineTo(40, 175);
        body.lineTo(pickup ? 190 : 90, 165);
        body.lineTo(pickup ? 210 : van ? 60 : 130, roof);
        body.lineTo(pickup ? 290 : van ? 330 : 270, roof);
        body.lineTo(pickup ? 320 : van ? 350 : 320, 165);
        body.lineTo(365, 175);
        body.lineTo(365, 215);
        body.closeSubpath();
        painter.drawPath(body);
        painter.setBrush(QColor(0x33, 0x4d, 0x66));
        painter.setPen(Qt::NoPen);
        if (van) {
            for (int pane = 0; pane < 4; ++pane)
                painter.drawRoundedRect(QRectF(75 + pane * 66, roof + 10, 56, 40), 6, 6);
        } else if (pickup) {
            painter.drawRoundedRect(QRectF(220, roof + 8, 80, 34), 6, 6);
        } else {
            painter.drawRoundedRect(QRectF(140, roof + 8, 60, 34), 6, 6);
            painter.drawRoundedRect(QRectF(208, roof + 8, 60, 34), 6, 6);
        }
        painter.setBrush(QColor(0xff, 0xe8, 0x90));
        painter.drawEllipse(QPointF(355, 185), 8, 6);
    }
    painter.setPen(QPen(QColor(0x18, 0x18, 0x18), 2));
    for (const QPointF& centre : wheels) {
        painter.setBrush(QColor(0x22, 0x22, 0x22));
        painter.drawEllipse(centre, 28, 28);
        painter.setBrush(QColor(0xb8, 0xbc, 0xc0));
        painter.drawEllipse(centre, 12, 12);
    }
    return image;
}

} // namespace

std::optional<QString> WriteDemoPictures(const QString& pictureFolder)
{
    for (const Vehicle& vehicle : kVehicles) {
        const QString file = QDir(pictureFolder).filePath(QString::fromUtf8(vehicle.picture));
        if (!vehiclePicture(vehicle).save(file, "JPG", 90))
            return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(file);
    }
    return std::nullopt;
}

void InsertDemoData(Connection& connection)
{
    // Nobody answers questions while sample data is made: every series starts at 000001.
    ConsoleDialogs console;
    ScopedDialogs quiet(&console);

    Sql(connection)
        .add(QStringLiteral(" update velmosys set of_name = :name, of_add1 = :add1, of_add2 = :add2, "))
        .add(QStringLiteral(
            " of_add4 = :add4, of_zip = :zip, of_taxid = :taxid, of_tel = :tel, of_fax = :fax "))
        .bind(QStringLiteral("name"), QStringLiteral("บริษัท วันต้า ติลตร้า คาร์เซ็นเตอร์ จำกัด"))
        .bind(QStringLiteral("add1"), QStringLiteral("99/9 ถนนพหลโยธิน"))
        .bind(QStringLiteral("add2"), QStringLiteral("แขวงสามเสนใน เขตพญาไท"))
        .bind(QStringLiteral("add4"), QStringLiteral("กรุงเทพมหานคร"))
        .bind(QStringLiteral("zip"), QStringLiteral("10400"))
        .bind(QStringLiteral("taxid"), QStringLiteral("0105559012342"))
        .bind(QStringLiteral("tel"), QStringLiteral("02-123-4567"))
        .bind(QStringLiteral("fax"), QStringLiteral("02-123-4568"))
        .exec();

    for (const Party& party : kCustomers)
        insertParty(connection, QStringLiteral("customer"), party);
    for (const Party& party : kSuppliers)
        insertParty(connection, QStringLiteral("supply"), party);
    for (const Party& party : kDrivers)
        insertParty(connection, QStringLiteral("driver_man"), party);
    for (const Party& party : kCaretakers)
        insertParty(connection, QStringLiteral("car_man"), party);
    for (const char* name : kNations)
        Sql::insert(connection, QStringLiteral("nation"),
                    Values{{QStringLiteral("nation_name"), QString::fromUtf8(name)}});
    for (const char* name : kCountries)
        Sql::insert(connection, QStringLiteral("country"),
                    Values{{QStringLiteral("country_name"), QString::fromUtf8(name)}});

    const std::pair<const char*, const char*> staff[] = {
        {"00001", "คุณนพดล ขายเก่ง"}, {"00002", "คุณสุภาพร รุ่งเรือง"}, {"00003", "คุณธนากร มั่นคง"}};
    double commission = 1.0;
    for (const auto& [code, name] : staff) {
        Sql::insert(connection, QStringLiteral("sale"),
                    Values{{QStringLiteral("sale_no"), QString::fromUtf8(code)},
                           {QStringLiteral("sale_name"), QString::fromUtf8(name)},
                           {QStringLiteral("sale_com"), commission},
                           {QStringLiteral("sale_add4"), QStringLiteral("กรุงเทพมหานคร")},
                           {QStringLiteral("salary"), 15000.0 + 2500.0 * commission}});
        commission += 0.5;
    }

    const QDate today = Clock::today();
    int index = 0;
    for (const Vehicle& vehicle : kVehicles) {
        // A few vehicles show the other lamps: registration lapsed, insurance lapsed, nothing stated.
        const QString licenseEnd = index == 2   ? beDate(today.addDays(-12))
                                   : index == 6 ? QStringLiteral("")
                                                : beDate(today.addMonths(5));
        const QString insuranceEnd = index == 3   ? beDate(today.addDays(-40))
                                     : index == 6 ? QStringLiteral("")
                                                  : beDate(today.addMonths(8));
        Sql::insert(connection, QStringLiteral("project"),
                    Values{{QStringLiteral("pro_no"), QString::fromUtf8(vehicle.code)},
                           {QStringLiteral("pro_name"), QString::fromUtf8(vehicle.name)},
                           {QStringLiteral("pro_pict"), QString::fromUtf8(vehicle.picture)},
                           {QStringLiteral("license_beg"), beDate(today.addYears(-2))},
                           {QStringLiteral("license_end"), licenseEnd},
                           {QStringLiteral("province"), QStringLiteral("กรุงเทพมหานคร")},
                           {QStringLiteral("pro_type"), QString::fromUtf8(vehicle.type)},
                           {QStringLiteral("pro_brand"), QString::fromUtf8(vehicle.brand)},
                           {QStringLiteral("pro_model"), QString::fromUtf8(vehicle.model)},
                           {QStringLiteral("pro_year"), QString::fromUtf8(vehicle.year)},
                           {QStringLiteral("pro_color"), QString::fromUtf8(vehicle.color)},
                           {QStringLiteral("warn_end"), insuranceEnd},
                           {QStringLiteral("pro_cust"),
                            QString::fromUtf8(kCaretakers[index % std::size(kCaretakers)].code)},
                           {QStringLiteral("pro_status"), QStringLiteral("1")},
                           {QStringLiteral("pro_bprice"), vehicle.buyPrice},
                           {QStringLiteral("pro_sprice"), vehicle.sellPrice},
                           {QStringLiteral("pro_rprice"), vehicle.dayRate},
                           {QStringLiteral("pro_rprice2"), vehicle.dayRate * 6},
                           {QStringLiteral("pro_unit"), QStringLiteral("คัน")},
                           {QStringLiteral("rent_d"), 0.0},
                           {QStringLiteral("fine_c"), vehicle.dayRate},
                           {QStringLiteral("earn"), 5000.0},
                           {QStringLiteral("tax_rate"), 7.0},
                           {QStringLiteral("cut_stock"), QStringLiteral("1")},
                           {QStringLiteral("pro_park"), QStringLiteral("ลานจอด A")}});
        ++index;
    }

    // Every vehicle bought into stock, then the first three sold.
    const int vehicleCount = int(std::size(kVehicles));
    for (int i = 0; i < vehicleCount; ++i)
        insertTradeDocument(connection, TradeKind::PurchaseFlat, today.addDays(-60 + i), kSuppliers[i % 3],
                            kVehicles[i], kVehicles[i].buyPrice);
    for (int i = 0; i < 3; ++i)
        insertTradeDocument(connection, TradeKind::SaleFlat, today.addDays(-20 + 7 * i), kCustomers[i],
                            kVehicles[i], kVehicles[i].sellPrice);

    // Since then the company is VAT-registered: the sales above stay flat-rate documents, and the
    // next three are tax invoices.
    Sql(connection).add(QStringLiteral(" update velmosys set have_vat = '1' ")).exec();
    for (const Party& party : kVatCustomers)
        insertParty(connection, QStringLiteral("customer"), party);
    WritePartyTaxIdentity(connection, QStringLiteral("customer"), QString::fromUtf8(kVatCustomers[0].code),
                          std::nullopt, kCompanyBuyer);
    // The company and its registered buyer in the parts the electronic tax documents name.
    WriteStructuredAddress(connection, AddressOwner::Company, ReadCompanySettings(connection).rowKey, QString(),
                           {QStringLiteral("99/9"), QString(), QStringLiteral("พหลโยธิน"), QStringLiteral("101401"),
                            QStringLiteral("1014"), QStringLiteral("10"), QStringLiteral("10400")});
    WriteStructuredAddress(connection, AddressOwner::Customer, QString::fromUtf8(kVatCustomers[0].code), QString(),
                           {QStringLiteral("1500"), QString(), QStringLiteral("ลาดพร้าว"), QStringLiteral("104501"),
                            QStringLiteral("1045"), QStringLiteral("10"), QStringLiteral("10310")});
    QStringList taxInvoices;
    for (int i = 0; i < 3; ++i)
        taxInvoices.append(insertTradeDocument(connection, TradeKind::SaleVat, today.addDays(-4 + 2 * i),
                                               kVatCustomers[i % 2], kVehicles[3 + i],
                                               kVehicles[3 + i].sellPrice));
    // The second sale fell through: its tax invoice is cancelled, keeping its number, and the
    // vehicle is back in stock. The first was discounted after the sale (a credit note), the third
    // charged for fittings agreed later (a debit note); the newest stays open to change.
    CancelTaxSale(connection, taxInvoices.at(1), ThaiDateText(today), QStringLiteral("ลูกค้ายกเลิกการซื้อ"),
                  QStringLiteral("admin"));
    insertNote(connection, NoteKind::Credit, taxInvoices.at(0), today.addDays(-1), 3,
               kVehicles[3].sellPrice - 10000);
    insertNote(connection, NoteKind::Debit, taxInvoices.at(2), today, 0, kVehicles[5].sellPrice + 4500);

    AddDemoRepairs(connection, today);
    AddDemoRentals(connection);
    AddDemoHirePurchase(connection, today);
}

} // namespace vt
