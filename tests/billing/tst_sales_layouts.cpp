#include "billing/sales_printing.h"
#include "data/connection.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "registers/party_tax.h"
#include "report/render.h"
#include "report/report_layout.h"
#include "support/captured_output.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "trading/trade_documents.h"

#include <QFontMetricsF>
#include <QProcess>

using namespace vt;
using namespace Qt::StringLiterals;
using test::CapturedOutput;
using test::ScriptedDialogs;

Q_DECLARE_METATYPE(vt::SalesLayout)

namespace {

const QList<SalesLayout> kAllLayouts{SalesLayout::DO8, SalesLayout::DO9, SalesLayout::DO9s, SalesLayout::DO2,
                                     SalesLayout::DO1};

void setCompany(Connection& c, const QString& column, const QVariant& value)
{
    Sql(c)
        .add(QStringLiteral("update velmosys set %1 = :v").arg(column))
        .bind(QStringLiteral("v"), value)
        .exec();
}

// A sale made as the buy/sell window makes it; returns its number.
QString makeSale(Connection& c, int kind, const QList<TradeLine>& lines, double documentDiscount = 0,
                 const QString& typeVat = QStringLiteral("0"))
{
    Sql::insert(c, QStringLiteral("customer"),
                {{QStringLiteral("cust_no"), QStringLiteral("00001")},
                 {QStringLiteral("cust_name"), QStringLiteral("คุณสมชาย ใจดี")},
                 {QStringLiteral("cust_add1"), QStringLiteral("12/3 ถนนรามคำแหง")},
                 {QStringLiteral("cust_add4"), QStringLiteral("กรุงเทพมหานคร")},
                 {QStringLiteral("cust_zip"), QStringLiteral("10240")},
                 {QStringLiteral("cust_tel"), QStringLiteral("081-234-5678")}});
    const TradeKind tradeKind = kind == 2 ? TradeKind::SaleVat : TradeKind::SaleFlat;
    const TradeDocumentSetup setup{tradeKind, VehicleTradeTables(tradeKind), QStringLiteral("SLRX"), typeVat};
    TradeHeader header;
    header.date = QStringLiteral("10/08/2569");
    header.creditTerm = QStringLiteral("สด");
    header.dueDate = header.date;
    header.partyCode = QStringLiteral("00001");
    header.partyName = QStringLiteral("คุณสมชาย ใจดี");
    header.staffCode = QStringLiteral("00002");
    header.staffName = QStringLiteral("คุณสุภาพร รุ่งเรือง");
    header.reference = QStringLiteral("PO-778");
    header.documentDiscount = documentDiscount;
    const QString number = *SaveTradeHeader(c, setup, header);
    for (const TradeLine& line : lines)
        WriteTradeLine(c, setup, number, header.date, line);
    setCompany(c, QStringLiteral("type_vat"), typeVat);
    return number;
}

TradeLine line(const QString& name, double quantity, double price, double discount = 0)
{
    TradeLine l;
    l.productCode = QStringLiteral("กข-1");
    l.productName = name;
    l.unit = QStringLiteral("คัน");
    l.quantity = quantity;
    l.unitPrice = price;
    l.discountPercent = discount;
    return l;
}

LaidOutPage page(Connection& c, SalesLayout layout, const QString& number, int kind, int copy = 1)
{
    const LaidOutDocument document =
        LayOutSalesDocument(layout, LoadSalesDocument(c, number), {kind, copy, number});
    return document.pages.value(0);
}

bool hasText(const LaidOutPage& page, const QString& text)
{
    return page.find(text) != nullptr;
}

// Long enough to wrap in every layout's customer box.
const QList<std::pair<QString, QString>> kLongAddress{
    {QStringLiteral("cust_add1"),
     QStringLiteral("หมู่บ้านพฤกษาวิลล์ 88/123 หมู่ 7 ซอยลาดพร้าว 101 แยก 44 ถนนลาดพร้าว")},
    {QStringLiteral("cust_add2"),
     QStringLiteral("แขวงคลองจั่น เขตบางกะปิ ตรงข้ามศูนย์การค้าเดอะมอลล์ บางกะปิ ชั้น 3 ห้อง 301")},
    {QStringLiteral("cust_add4"), QStringLiteral("จังหวัดสมุทรปราการ")},
    {QStringLiteral("cust_zip"), QStringLiteral("10270")},
    {QStringLiteral("cust_tel"), QStringLiteral("02-258-9999 ต่อ 1234")},
    {QStringLiteral("cust_fax"), QStringLiteral("02-259-8888 ต่อ 55")}};

void giveLongAddress(Connection& c)
{
    for (const auto& [column, text] : kLongAddress)
        Sql(c)
            .add(QStringLiteral("update customer set %1 = :v").arg(column))
            .bind(QStringLiteral("v"), text)
            .exec();
}

const PageItem* itemContaining(const LaidOutPage& page, const QString& text)
{
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text.contains(text))
            return &item;
    return nullptr;
}

// Drawn whole: at a readable size the wrapped text fits its field (a one-line field in width; its
// line may stand a little taller than the field).
void checkDrawnWhole(QImage& image, double dotsPerMm, const PageItem& item, double smallest = 7,
                     bool oneLine = false)
{
    const QRectF field(item.rect.topLeft() * dotsPerMm, item.rect.size() * dotsPerMm);
    const QFont font = TextItemFont(item, field, &image);
    QVERIFY2(font.pointSizeF() >= smallest,
             qPrintable(QString::number(font.pointSizeF()) + u' ' + item.text));
    const QRectF needed = QFontMetricsF(font, &image).boundingRect(field, TextItemFlags(item), item.text);
    if (oneLine)
        QVERIFY2(needed.width() <= field.width() + 0.5, qPrintable(item.text));
    else
        QVERIFY2(field.adjusted(0, 0, 0.5, 0.5).contains(needed), qPrintable(item.text));
}

// Inside a box, clear of every other text.
void checkBoxedAndClear(const LaidOutPage& page, const PageItem& item)
{
    bool boxed = false;
    for (const PageItem& other : page.items) {
        if (other.kind == PageItem::Kind::Box)
            boxed = boxed || other.rect.contains(item.rect);
        if (other.kind == PageItem::Kind::Text && &other != &item)
            QVERIFY2(!other.rect.intersects(item.rect),
                     qPrintable(other.text + QStringLiteral(" / ") + item.text));
    }
    QVERIFY2(boxed, qPrintable(item.text));
}

} // namespace

class TestSalesLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<bool>("zeroRateLine");
        QTest::addColumn<QStringList>("expected"); // sum, after discount, vat, grand total
        QTest::newRow("no vat, discounts")
            << 1 << u"0"_s << false << QStringList{u"1,270.00"_s, u"1,170.00"_s, u""_s, u"1,170.00"_s};
        QTest::newRow("vat excluded")
            << 2 << u"0"_s << false << QStringList{u"1,000.00"_s, u"1,000.00"_s, u"70.00"_s, u"1,070.00"_s};
        QTest::newRow("vat included")
            << 2 << u"1"_s << false << QStringList{u"934.58"_s, u"934.58"_s, u"65.42"_s, u"1,000.00"_s};
        QTest::newRow("zero-rate line")
            << 2 << u"0"_s << true << QStringList{u"1,500.00"_s, u"1,500.00"_s, u"70.00"_s, u"1,570.00"_s};
    }

    void amounts()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(bool, zeroRateLine);
        QFETCH(QStringList, expected);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        QList<TradeLine> lines;
        if (kind == 1)
            lines = {line(QStringLiteral("Toyota Vios"), 2, 500), line(QStringLiteral("ค่าโอน"), 1, 300, 10)};
        else
            lines = {line(QStringLiteral("Honda City"), 1, 1000)};
        if (zeroRateLine)
            lines.append(line(QStringLiteral("ค่าจดทะเบียน"), 1, 500));
        const QString number = makeSale(c, kind, lines, 100, typeVat);
        if (zeroRateLine)
            Sql(c)
                .add(QStringLiteral("update invoice1 set tax_rate = 0 where pro_name = 'ค่าจดทะเบียน'"))
                .exec();

        const SalesAmounts amounts = SalesAmountsFor(LoadSalesDocument(c, number), kind);
        QCOMPARE(RoundedDecimalText(amounts.grandTotal, 2).toDouble(),
                 QString(expected[3]).remove(u',').toDouble());
        for (SalesLayout layout : kAllLayouts) {
            const LaidOutPage p = page(c, layout, number, kind);
            QVERIFY2(hasText(p, expected[0]), qPrintable(SalesLayoutName(layout) + p.texts().join(u'|')));
            QVERIFY2(hasText(p, expected[3]), qPrintable(SalesLayoutName(layout)));
            if (!expected[2].isEmpty())
                QVERIFY2(hasText(p, expected[2]), qPrintable(SalesLayoutName(layout)));
            const QString words = QLatin1Char('<') +
                                  PrintedAmountInWords(QString(expected[3]).remove(u',').toDouble()) +
                                  QLatin1Char('>');
            QCOMPARE(hasText(p, words), layout != SalesLayout::DO9s);
        }
        const LaidOutPage reference = page(c, SalesLayout::DO8, number, kind);
        QVERIFY(hasText(reference, expected[1]));
        // No VAT is printed on a sale without it.
        if (kind == 1)
            QVERIFY(!reference.texts().join(u'|').contains(QStringLiteral("ภาษี ")));
    }

    // The owner's paper: the salesperson by name, no discount caption without a discount, and on a
    // new database, before any set-up, nothing of ours where the logo goes.
    void ownersPaper_data() { test::addEngineRows(); }

    void ownersPaper()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        const QString number = makeSale(c, 2, {line(QStringLiteral("Honda City"), 1, 1000)});
        setCompany(c, QStringLiteral("line4"), QStringLiteral("1"));
        int namingStaff = 0;
        for (SalesLayout layout : kAllLayouts) {
            const LaidOutPage p = page(c, layout, number, 2);
            const QString all = p.texts().join(u'|');
            if (hasText(p, QStringLiteral("พนักงานขาย"))) {
                ++namingStaff;
                QVERIFY2(hasText(p, QStringLiteral("คุณสุภาพร รุ่งเรือง")),
                         qPrintable(SalesLayoutName(layout) + all));
            }
            QVERIFY2(!hasText(p, QStringLiteral("00002")), qPrintable(SalesLayoutName(layout)));
            QVERIFY2(!all.contains(QStringLiteral("ส่วนลด          %")), qPrintable(SalesLayoutName(layout)));
            int pictures = 0;
            for (const PageItem& item : p.items) {
                if (item.kind != PageItem::Kind::Picture)
                    continue;
                ++pictures;
                const QImage image = item.picture.convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        QVERIFY2(image.pixel(x, y) == QColor(Qt::white).rgb(),
                                 qPrintable(SalesLayoutName(layout)));
            }
            QVERIFY2(pictures > 0, qPrintable(SalesLayoutName(layout)));
        }
        QVERIFY(namingStaff > 0);
    }

    void numbersTitlesAndBlocks()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("000123"));
        Connection c;
        const QString number = makeSale(c, 1, {line(QStringLiteral("Toyota Vios"), 1, 365000)});
        QCOMPARE(number, QStringLiteral("SLRX1000123"));

        QVERIFY(hasText(page(c, SalesLayout::DO8, number, 1), QStringLiteral("SLRX-1-000123")));
        QVERIFY(hasText(page(c, SalesLayout::DO9s, number, 1), QStringLiteral("SLRX-1-000123")));
        QVERIFY(hasText(page(c, SalesLayout::DO2, number, 1), QStringLiteral("SLRX1000123")));
        QVERIFY(hasText(page(c, SalesLayout::DO1, number, 1), QStringLiteral("SLRX1000123")));

        // Titles by document kind and copy kind.
        QVERIFY(hasText(page(c, SalesLayout::DO8, number, 1, 1), QStringLiteral("ใบส่งของ")));
        QVERIFY(hasText(page(c, SalesLayout::DO8, number, 1, 1), QStringLiteral("DELIVERY ORDER")));
        QVERIFY(hasText(page(c, SalesLayout::DO8, number, 2, 1), QStringLiteral("ใบส่งสินค้า/ใบกำกับภาษี")));
        QVERIFY(hasText(page(c, SalesLayout::DO8, number, 2, 2), QStringLiteral("RECEIPT/TAX INVOICE")));
        QVERIFY(hasText(page(c, SalesLayout::DO2, number, 1, 1), QStringLiteral("TEMP DELIVERY ORDER")));
        QVERIFY(hasText(page(c, SalesLayout::DO1, number, 2, 1), QStringLiteral("ใบส่งสินค้าและใบกำกับภาษี")));
        QVERIFY(!hasText(page(c, SalesLayout::DO9s, number, 1, 2), QStringLiteral("RECEIPT")));
        QVERIFY(hasText(page(c, SalesLayout::DO9s, number, 1, 2), QStringLiteral("ใบเสร็จรับเงิน")));

        // The tax-number line only when the company has one.
        QVERIFY(!page(c, SalesLayout::DO8, number, 1)
                     .texts()
                     .join(u'|')
                     .contains(QStringLiteral("เลขประจำตัวผู้เสียภาษี")));
        setCompany(c, QStringLiteral("of_taxid"), QStringLiteral("0105559012345"));
        for (SalesLayout layout : kAllLayouts)
            QVERIFY(hasText(page(c, layout, number, 1),
                            QStringLiteral("เลขประจำตัวผู้เสียภาษี  0105559012345  สำนักงานใหญ่")));

        // The receipt adds the collector and the payment block.
        const LaidOutPage delivery = page(c, SalesLayout::DO8, number, 1, 1);
        const LaidOutPage receipt = page(c, SalesLayout::DO8, number, 1, 2);
        QVERIFY(!hasText(delivery, QStringLiteral("ผู้รับเงิน")));
        QVERIFY(!hasText(delivery, QStringLiteral("ชำระเงินโดย")));
        QVERIFY(hasText(receipt, QStringLiteral("ผู้รับเงิน")));
        QVERIFY(hasText(receipt, QStringLiteral("ชำระเงินโดย")));
        QVERIFY(hasText(receipt, QStringLiteral("( ในกรณีชำระด้วยเช็ค โปรดสั่งจ่ายและขีดคร่อมในนาม บริษัทฯ เท่านั้น )")));
        QVERIFY(hasText(receipt, QStringLiteral("ผู้จัดการ")));
    }

    // On a pre-printed form only the values, the title, the company and the signatures print.
    void preprintedForm()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const QString number = makeSale(c, 1, {line(QStringLiteral("Toyota Vios"), 1, 365000)});
        setCompany(c, QStringLiteral("line1"), QStringLiteral("0"));
        const LaidOutPage p = page(c, SalesLayout::DO8, number, 1);
        for (const PageItem& item : p.items)
            QVERIFY(item.kind != PageItem::Kind::Box);
        for (const char* caption : {"ชื่อลูกค้า", "รหัสสินค้า", "รวมเงิน ", "เลขที่", "วันที่", "รวมเงินทั้งสิ้น"})
            QVERIFY2(!hasText(p, QString::fromUtf8(caption)), caption);
        for (const char* kept :
             {"ใบส่งของ", "ชื่อสถานประกอบการ", "คุณสมชาย ใจดี", "365,000.00", "ผู้รับของ", "SLRX-1-000001"})
            QVERIFY2(hasText(p, QString::fromUtf8(kept)), kept);
        setCompany(c, QStringLiteral("line1"), QStringLiteral("1"));
        QVERIFY(hasText(page(c, SalesLayout::DO8, number, 1), QStringLiteral("ชื่อลูกค้า")));
    }

    void printingFollowsTheSettings()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        CapturedOutput captured;
        Connection c;
        const QString number = makeSale(c, 1, {line(QStringLiteral("Toyota Vios"), 1, 365000)});

        setCompany(c, QStringLiteral("line5"), QStringLiteral("3"));
        setCompany(c, QStringLiteral("view1"), QStringLiteral("1"));
        QVERIFY(PrintSale(c, {1, 2, number}));
        QCOMPARE(captured.delivered.size(), 1);
        QCOMPARE(captured.delivered[0].second, OutputMode::Print);
        QVERIFY(hasText(captured.delivered[0].first.pages[0], QStringLiteral("ลำดับที่"))); // TPrnDO9
        QVERIFY(hasText(captured.delivered[0].first.pages[0], QStringLiteral("ใบเสร็จรับเงิน")));

        setCompany(c, QStringLiteral("view1"), QStringLiteral("0"));
        setCompany(c, QStringLiteral("line5"), QStringLiteral("0"));
        QVERIFY(PrintSale(c, {1, 1, number}));
        QCOMPARE(captured.delivered[1].second, OutputMode::Preview);
        QCOMPARE(captured.delivered[1].first.pageSize, paper::kHalfLetter);

        setCompany(c, QStringLiteral("line5"), QStringLiteral("9"));
        QVERIFY(!PrintSale(c, {1, 1, number}));
        setCompany(c, QStringLiteral("line5"), QStringLiteral("1"));
        setCompany(c, QStringLiteral("view1"), QStringLiteral("2"));
        QVERIFY(!PrintSale(c, {1, 1, number}));
        setCompany(c, QStringLiteral("view1"), QStringLiteral("0"));
        QCOMPARE(captured.delivered.size(), 2);

        // Asked-for logo: printed when there, said once when missing, and the document still prints.
        setCompany(c, QStringLiteral("line5"), QStringLiteral("1"));
        setCompany(c, QStringLiteral("line4"), QStringLiteral("1"));
        QVERIFY(PrintSale(c, {1, 1, number}));
        bool picture = false;
        for (const PageItem& item : captured.delivered.last().first.pages[0].items)
            picture = picture || item.kind == PageItem::Kind::Picture;
        QVERIFY(picture);
        QVERIFY(QFile::remove(db.folder() + QStringLiteral("logo.bmp")));
        QVERIFY(PrintSale(c, {1, 1, number}));
        QVERIFY(PrintSale(c, {1, 1, number}));
        QCOMPARE(captured.delivered.size(), 5);
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning), QStringList{kLogoMissing});
    }

    void layoutChoice_data()
    {
        QTest::addColumn<QString>("line5");
        QTest::addColumn<QString>("layout");
        const char* expected[] = {"TPrnDO9s", "TPrnDO8", "TPrnDO9", "TPrnDO9",
                                  "TPrnDO2",  "TPrnDO1", "TPrnDO8"};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("%d", i) << QString::number(i) << expected[i];
        QTest::newRow("other") << "7"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void layoutChoice()
    {
        QFETCH(QString, line5);
        QFETCH(QString, layout);
        const auto chosen = SalesLayoutForSetting(line5);
        QCOMPARE(chosen ? SalesLayoutName(*chosen) : QString(), layout);
    }

    // A tax invoice shows the buyer's whole address however long, on every layout: one field that
    // wraps, fits inside the customer box at a readable size and overlaps nothing else.
    void wholeAddressOnEveryLayout_data()
    {
        QTest::addColumn<SalesLayout>("layout");
        for (SalesLayout layout : kAllLayouts)
            QTest::newRow(qPrintable(SalesLayoutName(layout))) << layout;
    }

    void wholeAddressOnEveryLayout()
    {
        QFETCH(SalesLayout, layout);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const QString number = makeSale(c, 2, {line(QStringLiteral("Toyota Vios"), 1, 365000)});
        const auto& parts = kLongAddress;
        giveLongAddress(c);
        const LaidOutDocument document =
            LayOutSalesDocument(layout, LoadSalesDocument(c, number), {2, 1, number});
        const LaidOutPage& p = document.pages.value(0);

        const PageItem* address = itemContaining(p, parts[0].second);
        QVERIFY(address);
        QVERIFY(address->style.wrap);
        const bool twoLines = layout == SalesLayout::DO8 || layout == SalesLayout::DO9;
        const bool telephone = layout != SalesLayout::DO9s;
        for (const auto& [column, text] : parts) {
            const bool printed = column == QLatin1String("cust_fax")   ? twoLines
                                 : column == QLatin1String("cust_tel") ? telephone
                                                                       : true;
            QVERIFY2(address->text.contains(text) == printed, qPrintable(column + u' ' + address->text));
        }

        checkBoxedAndClear(p, *address);
        const double dotsPerMm = 300 / 25.4;
        QImage image = RenderPageImage(document, 0, dotsPerMm);
        checkDrawnWhole(image, dotsPerMm, *address);
        if (qEnvironmentVariableIsSet("VT_KEEP_PAGES"))
            image.save(QDir(qEnvironmentVariable("VT_KEEP_PAGES"))
                           .filePath(SalesLayoutName(layout) + QStringLiteral(".png")));
    }

    // A full tax invoice names the seller's head office or branch beside its number, and a
    // registered buyer's number and branch under its address; a private buyer's page is the same
    // page without that line.
    void taxIdentitiesOnEveryLayout_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<SalesLayout>("layout");
        QTest::addColumn<int>("copy");
        for (SalesLayout layout : kAllLayouts)
            for (int copy : {1, 2})
                QTest::addRow("%s copy %d", qPrintable(SalesLayoutName(layout)), copy)
                    << Engine::SQLite << layout << copy;
        QTest::newRow("TPrnDO8 copy 1 postgresql") << Engine::PostgreSQL << SalesLayout::DO8 << 1;
    }

    void taxIdentitiesOnEveryLayout()
    {
        QFETCH(Engine, engine);
        QFETCH(SalesLayout, layout);
        QFETCH(int, copy);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        const QString number = makeSale(c, 2, {line(QStringLiteral("Toyota Vios"), 1, 365000)});
        giveLongAddress(c);
        setCompany(c, QStringLiteral("of_taxid"), QStringLiteral("0105559012342"));
        Sql(c).add(QStringLiteral("update company_tax set branch = '00001'")).exec();
        const auto laidOut = [&] {
            return LayOutSalesDocument(layout, LoadSalesDocument(c, number), {2, copy, number});
        };
        const QString seller = QStringLiteral("เลขประจำตัวผู้เสียภาษี  0105559012342  สาขาที่ 00001");
        const QString buyer = QStringLiteral("เลขประจำตัวผู้เสียภาษี  0105564083210  สาขาที่ 00002");

        const LaidOutPage privateBuyer = laidOut().pages.value(0);
        QVERIFY(hasText(privateBuyer, seller));
        QVERIFY(!privateBuyer.texts().join(u'|').contains(QStringLiteral("0105564083210")));

        WritePartyTaxIdentity(c, QStringLiteral("customer"), QStringLiteral("00001"), std::nullopt,
                              {QStringLiteral("0105564083210"), QStringLiteral("00002")});
        const LaidOutDocument document = laidOut();
        const LaidOutPage& companyBuyer = document.pages.value(0);
        QVERIFY(hasText(companyBuyer, seller));
        const PageItem* buyerLine = companyBuyer.find(buyer);
        QVERIFY(buyerLine);

        // Everything but the address stands where it stood; the address keeps its place and text
        // and gives the buyer's line the bottom of its field.
        const PageItem* address = itemContaining(companyBuyer, kLongAddress[0].second);
        const PageItem* privateAddress = itemContaining(privateBuyer, kLongAddress[0].second);
        QVERIFY(address && privateAddress);
        QCOMPARE(companyBuyer.items.size(), privateBuyer.items.size() + 1);
        for (const PageItem& item : privateBuyer.items) {
            if (&item == privateAddress)
                continue;
            bool same = false;
            for (const PageItem& other : companyBuyer.items)
                same =
                    same || (other.kind == item.kind && other.rect == item.rect && other.text == item.text);
            QVERIFY2(same, qPrintable(item.text));
        }
        QCOMPARE(address->text, privateAddress->text);
        QCOMPARE(address->rect.topLeft(), privateAddress->rect.topLeft());
        QVERIFY(buyerLine->rect.top() >= address->rect.bottom());

        checkBoxedAndClear(companyBuyer, *buyerLine);
        checkBoxedAndClear(companyBuyer, *address);
        const double dotsPerMm = 300 / 25.4;
        QImage image = RenderPageImage(document, 0, dotsPerMm);
        checkDrawnWhole(image, dotsPerMm, *buyerLine, 7, true);
        checkDrawnWhole(image, dotsPerMm, *companyBuyer.find(seller), 7, true);
        // The short form's small box gives the buyer's line from the address: a very long address
        // is set a little smaller there.
        checkDrawnWhole(image, dotsPerMm, *address, layout == SalesLayout::DO9s ? 6.5 : 7);
        if (qEnvironmentVariableIsSet("VT_KEEP_PAGES"))
            image.save(QDir(qEnvironmentVariable("VT_KEEP_PAGES"))
                           .filePath(SalesLayoutName(layout) + QStringLiteral("-tax-%1.png").arg(copy)));
    }

    // Saved as PDF, every form reads back as printed, Thai marks included, in both document kinds
    // and both copies; the amount in words reads back as one run of text, without spaces in it.
    void pdfReadsBackAsPrinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::newRow("no vat") << 1 << u"0"_s;
        QTest::newRow("vat") << 2 << u"0"_s;
    }

    void pdfReadsBackAsPrinted()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const QString number =
            makeSale(c, kind,
                     {line(QStringLiteral("รถเก๋งมือสอง สีน้ำเงิน"), 1, 365000, 5),
                      line(QStringLiteral("ค่าโอนกรรมสิทธิ์และต่อภาษี"), 1, 2514.5)},
                     100, typeVat);
        giveLongAddress(c);
        setCompany(c, QStringLiteral("of_taxid"), QStringLiteral("0105559012342"));
        WritePartyTaxIdentity(c, QStringLiteral("customer"), QStringLiteral("00001"), std::nullopt,
                              {QStringLiteral("0105564083210"), QStringLiteral("00002")});
        QTemporaryDir dir;
        for (SalesLayout layout : kAllLayouts)
            for (int copy : {1, 2}) {
                const QString what = SalesLayoutName(layout) + QStringLiteral(" copy ") + QString::number(copy);
                const LaidOutDocument document =
                    LayOutSalesDocument(layout, LoadSalesDocument(c, number), {kind, copy, number});
                const QStringList missing = test::TextsMissingFromPdf(document);
                QVERIFY2(missing.isEmpty(), qPrintable(what + u": "_s + missing.join(u'|')));
                if (layout == SalesLayout::DO9s)
                    continue; // the short form prints no amount in words
                const PageItem* words = itemContaining(document.pages.value(0), QStringLiteral("<"));
                QVERIFY2(words && words->text.endsWith(u'>') && !words->text.contains(u' '), qPrintable(what));
                const QString pdf = dir.filePath(QStringLiteral("sale.pdf"));
                QVERIFY(!WritePdf(document, pdf));
                QVERIFY2(test::PdfText(pdf).contains(words->text), qPrintable(what + u' ' + words->text));
            }
    }

    // The command-line PDF says what the page says.
    void pdfFromTheCommandLine()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        const QString number = makeSale(c, 1, {line(QStringLiteral("Toyota Vios"), 1, 365000)});
        const QString pdf = db.folder() + QStringLiteral("sale.pdf");
        QProcess program;
        program.start(QStringLiteral(VT_PROGRAM),
                      {QStringLiteral("--print-pdf"), number, pdf, QStringLiteral("--copy"),
                       QStringLiteral("2"), QStringLiteral("--layout"), QStringLiteral("TPrnDO8"),
                       QStringLiteral("--data-folder"), db.folder()});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(content.contains(QStringLiteral("SLRX-1-000001")), qPrintable(content));
        QVERIFY(content.contains(QStringLiteral("365,000.00")));
        QVERIFY(content.contains(QStringLiteral("RECEIPT")));
        if (qEnvironmentVariableIsSet("VT_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("VT_KEEP_PDF"));

        program.start(QStringLiteral(VT_PROGRAM),
                      {QStringLiteral("--print-pdf"), QStringLiteral("SLRX1999999"), pdf,
                       QStringLiteral("--data-folder"), db.folder()});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
    }
};

QTEST_MAIN(TestSalesLayouts)
#include "tst_sales_layouts.moc"
