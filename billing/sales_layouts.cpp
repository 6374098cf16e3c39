#include "billing/sales_layouts.h"

#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "report/form_margins.h"
#include "report/report_layout.h"

#include <QImage>

namespace vt {

namespace {

QString field(const QSqlRecord& record, const char* column)
{
    return record.value(QLatin1String(column)).toString();
}

double number(const QSqlRecord& record, const char* column)
{
    return record.value(QLatin1String(column)).toDouble();
}

// How the five forms differ from the reference form.
struct Traits
{
    bool halfLetter = false;
    bool splitNumber = true;
    bool english = false; // English captions beneath the Thai ones
    bool thaiTitleOnly = false;
    bool tempDeliveryTitles = false;
    bool oneLineDescription = false;
    bool shortHeader = false; // the short form's reduced header and totals
    bool amountInWords = true;
    enum class FirstColumn
    {
        Code,
        Sequence,
        Count
    } firstColumn = FirstColumn::Code;
    const char* firstCaption = "รหัสสินค้า";
    const char* firstEnglish = "";
};

Traits traitsOf(SalesLayout layout)
{
    Traits t;
    switch (layout) {
    case SalesLayout::DO8:
        break;
    case SalesLayout::DO9:
        t.firstColumn = Traits::FirstColumn::Sequence;
        t.firstCaption = "ลำดับที่";
        break;
    case SalesLayout::DO9s:
        t.halfLetter = true;
        t.thaiTitleOnly = true;
        t.oneLineDescription = true;
        t.shortHeader = true;
        t.amountInWords = false;
        t.firstCaption = "รหัส";
        break;
    case SalesLayout::DO2:
        t.splitNumber = false;
        t.english = true;
        t.tempDeliveryTitles = true;
        t.oneLineDescription = true;
        t.firstEnglish = "PRODUCT_CODE";
        break;
    case SalesLayout::DO1:
        t.splitNumber = false;
        t.english = true;
        t.tempDeliveryTitles = true;
        t.oneLineDescription = true;
        t.firstColumn = Traits::FirstColumn::Count;
        t.firstCaption = "ที่";
        t.firstEnglish = "NO.";
        break;
    }
    return t;
}

std::pair<QString, QString> titles(const Traits& t, int documentKind, int copyKind)
{
    const bool vat = documentKind == 2;
    if (copyKind == 2)
        return vat ? std::pair{QStringLiteral("ใบเสร็จรับเงิน/ใบกำกับภาษี"), QStringLiteral("RECEIPT/TAX INVOICE")}
                   : std::pair{QStringLiteral("ใบเสร็จรับเงิน"), QStringLiteral("RECEIPT")};
    if (t.tempDeliveryTitles)
        return vat ? std::pair{QStringLiteral("ใบส่งสินค้าและใบกำกับภาษี"), QStringLiteral("TAX INVOICE")}
                   : std::pair{QStringLiteral("ใบส่งของชั่วคราว"), QStringLiteral("TEMP DELIVERY ORDER")};
    return vat ? std::pair{QStringLiteral("ใบส่งสินค้า/ใบกำกับภาษี"), QStringLiteral("TAX INVOICE")}
               : std::pair{QStringLiteral("ใบส่งของ"), QStringLiteral("DELIVERY ORDER")};
}

// Trimmed parts, each preceded by one blank; empty parts skipped.
QString customerParts(const QSqlRecord& customer, std::initializer_list<const char*> columns)
{
    QString text;
    for (const char* column : columns) {
        const QString part = field(customer, column).trimmed();
        if (!part.isEmpty())
            text += QLatin1Char(' ') + part;
    }
    return text;
}

QString phoneParts(const QSqlRecord& customer, bool withFax)
{
    QString text;
    const QString tel = field(customer, "cust_tel").trimmed();
    const QString fax = field(customer, "cust_fax").trimmed();
    if (!tel.isEmpty())
        text += QStringLiteral(" Tel. ") + tel;
    if (withFax && !fax.isEmpty())
        text += QStringLiteral(" Fax. ") + fax;
    return text;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

struct Column
{
    const char* thai;
    const char* english;
    double width;
    Qt::Alignment alignment;
};

class SalesForm
{
public:
    SalesForm(SalesLayout layout, const SalesDocument& document, const PrintRequest& request)
        : layout_(layout), t_(traitsOf(layout)), d_(document), r_(request),
          blankPaper_(document.company.tradePrintStyle == PrintStyle::BlankPaper),
          amounts_(SalesAmountsFor(document, request.DocumentKind))
    {
        if (r_.DocumentKind == 2 && (layout == SalesLayout::DO1 || layout == SalesLayout::DO2)) {
            amounts_.afterDiscount = 0;
            amounts_.discount = 0;
        }
    }

    LaidOutDocument build(bool* logoMissing)
    {
        // Drawn for the usual 10 mm left margin with 8 mm on the right; the bottom margin is what
        // is left of 12.5 mm (22 mm on the short form) under the top one.
        const QMarginsF design(0, 0, 18, t_.halfLetter ? 22.0 : 12.5);
        ReportLayout report(titles(t_, r_.DocumentKind, r_.CopyKind).first,
                            t_.halfLetter ? paper::kHalfLetter : paper::kLetter,
                            ShiftedMargins(design, d_.company.marginLeft, d_.company.marginTop));
        width_ = report.contentWidth();
        pageHeader(report.pageHeader, logoMissing);
        columnHeader(report.columnHeader);
        int sequence = 0;
        for (const QSqlRecord& line : d_.lines)
            report.addDetail(detail(line, ++sequence));
        summary(report.summary);
        LaidOutDocument document = report.layout();
        document.number = r_.DocumentNumber;
        document.paper = r_.CopyKind == 2 ? PaperKind::Receipt : PaperKind::SalesDocument;
        return document;
    }

private:
    // Captions, boxes and column headings belong to blank paper; a pre-printed form has its own.
    void caption(Band& band, double x, double y, double w, const QString& thai, const char* english = "")
    {
        if (!blankPaper_)
            return;
        band.text(x, y, w, 5, thai, {9});
        if (t_.english && *english)
            band.text(x, y + 4, w, 4, QString::fromLatin1(english), {6.5});
    }
    void box(Band& band, double x, double y, double w, double h)
    {
        if (blankPaper_)
            band.box(x, y, w, h);
    }
    // A value is set smaller rather than cut when it is longer than its field.
    void value(Band& band, double x, double y, double w, const QString& text, Qt::Alignment alignment = kLeft,
               double size = 9.5)
    {
        band.text(x, y, w, 5, text, {size, false, alignment, true});
    }

    QString shownNumber() const
    {
        const QString number = field(d_.header, "inv_no");
        return t_.splitNumber ? SplitDocumentNumber(number) : number;
    }

    // The customer reads a name, not the register's code; a document saved without a name keeps its code.
    QString salesperson() const
    {
        const QString name = field(d_.header, "sale_name").trimmed();
        return name.isEmpty() ? field(d_.header, "sale_no") : name;
    }

    void pageHeader(Band& band, bool* logoMissing)
    {
        double x = 0;
        if (d_.company.tradeLogo) {
            const QImage logo(d_.dataFolder + QStringLiteral("logo.bmp"));
            if (logo.isNull()) {
                if (logoMissing)
                    *logoMissing = true;
            } else {
                band.picture(0, 0, 20, 20, logo);
                x = 23;
            }
        }
        const auto [thaiTitle, englishTitle] = titles(t_, r_.DocumentKind, r_.CopyKind);
        const double titleWidth = 75;
        band.text(x, 0, width_ - x - titleWidth, 7, d_.company.name, {13, true, kLeft, true});
        band.text(x, 7, width_ - x - titleWidth, 5, CompanyAddressLine(d_.company),
                  {8.5, false, kLeft, true});
        band.text(x, 11.5, width_ - x - titleWidth, 5,
                  CompanyContactLine(d_.company, layout_ != SalesLayout::DO9s), {8.5, false, kLeft, true});
        // The seller's head office or branch beside its number, as a full tax invoice must show.
        if (const QString seller = d_.company.taxIdentity().documentLine(); !seller.isEmpty())
            band.text(x, 16, width_ - x - titleWidth, 5, seller, {8.5, false, kLeft, true});
        band.text(width_ - titleWidth, 0, titleWidth, 8, thaiTitle, {14, true, kRight});
        if (!t_.thaiTitleOnly)
            band.text(width_ - titleWidth, 8, titleWidth, 6, englishTitle, {10, true, kRight});

        const double y = 23;
        const double split = width_ * 0.55;
        const QSqlRecord& h = d_.header;
        const QSqlRecord& c = d_.customer;
        const double rowHeight = t_.english ? 7.5 : 5.5;

        // Document side.
        struct Entry
        {
            const char* thai;
            const char* english;
            QString text;
        };
        QList<Entry> entries{{"เลขที่", "NO.", shownNumber()}, {"วันที่", "DATE", field(h, "inv_date")}};
        if (t_.shortHeader) {
            entries.append({"กำหนดชำระเงิน", "", field(h, "cust_cre")});
            entries.append({"วันครบกำหนด", "", field(h, "due_date")});
        } else if (t_.english) {
            entries.append({"เลขที่ใบสั่งลูกค้า", "PURCHASE ORDER NO.", field(h, "ref_order")});
            entries.append({"เงื่อนไขการชำระเงิน", "TERMS", field(h, "cust_cre")});
            entries.append({"วันครบกำหนด", "DUE DATE", field(h, "due_date")});
            if (r_.DocumentKind == 2)
                entries.append({"อัตราภาษี", "TAX RATE", AmountText(number(h, "tax_rate"))});
            entries.append({"ส่วนลด", "DISCOUNT", AmountText(number(h, "cust_disc"))});
            entries.append({"พนักงานขาย", "SALESMAN", salesperson()});
        } else {
            entries.append({"อ้างถึง", "", field(h, "ref_order")});
            entries.append({"กำหนดชำระเงิน", "", field(h, "cust_cre")});
            entries.append({"วันครบกำหนด", "", field(h, "due_date")});
            entries.append({"พนักงานขาย", "", salesperson()});
        }
        const double boxHeight = qMax(double(entries.size()), t_.shortHeader ? 3.0 : 4.0) * rowHeight + 2;

        // Customer side.
        double row = y + 1;
        caption(band, 2, row, 24, QStringLiteral("ชื่อลูกค้า"), "CUSTOMER  NAME");
        value(band, 27, row, split - 30, field(h, "cust_name"));
        row += rowHeight;
        if (!t_.shortHeader) {
            caption(band, 2, row, 24, QStringLiteral("รหัสลูกค้า"), "CUSTOMER NO.");
            value(band, 27, row, split - 30, field(h, "cust_no"));
            row += rowHeight;
        }
        caption(band, 2, row, 24, QStringLiteral("ที่อยู่"), "ADDRESS");
        // The whole address however long: it has the rest of the box and wraps within it.
        QString address;
        if (layout_ == SalesLayout::DO8 || layout_ == SalesLayout::DO9) {
            address = customerParts(c, {"cust_add1", "cust_add2"});
            const QString second = customerParts(c, {"cust_add4", "cust_zip"}) + phoneParts(c, true);
            if (!address.isEmpty() && !second.isEmpty())
                address += QLatin1Char('\n');
            address += second;
        } else {
            const bool phone = !t_.shortHeader;
            address = customerParts(c, {"cust_add1", "cust_add2", "cust_add4", "cust_zip"}) +
                      (phone ? phoneParts(c, false) : QString());
        }
        // A registered buyer's number and branch take the box's last line; the address keeps the
        // rest, so nothing else on the page moves.
        double addressBottom = y + boxHeight - 1;
        if (const QString buyer = d_.buyer.documentLine(); !buyer.isEmpty()) {
            addressBottom -= 4.5;
            band.text(27, addressBottom, split - 30, 4.5, buyer, {9, false, kLeft, true});
        }
        band.text(27, row, split - 30, addressBottom - row, address, {9.5, false, kTopLeft, true});

        const double captionWidth = t_.english ? 32 : 26;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const double ey = y + 1 + i * rowHeight;
            caption(band, split + 2, ey, captionWidth, QString::fromUtf8(entries[i].thai),
                    entries[i].english);
            value(band, split + 2 + captionWidth, ey, width_ - split - captionWidth - 3, entries[i].text);
        }
        box(band, 0, y, split - 2, boxHeight);
        box(band, split, y, width_ - split, boxHeight);
        band.setHeight(y + boxHeight + 2);
    }

    QList<Column> columns() const
    {
        if (t_.english)
            return {{t_.firstCaption, t_.firstEnglish, 24, kLeft},
                    {"จำนวน", "QUANTITY", 18, kRight},
                    {"หน่วย", "UNIT", 14, kCentre},
                    {"รายการ", "DESCRIPTION", 0, kLeft},
                    {"ราคา/หน่วย", "UNIT PRICE", 24, kRight},
                    {"ลด%", "DISCOUNT", 14, kRight},
                    {"จำนวนเงิน", "AMOUNT", 28, kRight}};
        return {{t_.firstCaption, "", t_.firstColumn == Traits::FirstColumn::Code ? 24.0 : 14.0, kLeft},
                {"จำนวน", "", 18, kRight},
                {"หน่วย", "", 14, kCentre},
                {"รายการ", "", 0, kLeft},
                {"ราคา/หน่วย", "", 24, kRight},
                {"ลด%", "", 14, kRight},
                {"จำนวนเงิน", "", 28, kRight}};
    }

    // Column edges; the description takes what the others leave.
    QList<std::pair<double, double>> edges() const
    {
        const QList<Column> cols = columns();
        double fixed = 0;
        for (const Column& c : cols)
            fixed += c.width;
        QList<std::pair<double, double>> result;
        double x = 0;
        for (const Column& c : cols) {
            const double w = c.width > 0 ? c.width : width_ - fixed;
            result.append({x, w});
            x += w;
        }
        return result;
    }

    void columnHeader(Band& band)
    {
        const double height = t_.english ? 10 : 7;
        band.setHeight(height + 1);
        box(band, 0, 0, width_, height);
        const QList<Column> cols = columns();
        const auto e = edges();
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (!blankPaper_)
                continue;
            band.text(e[i].first + 1, 1, e[i].second - 2, 5, QString::fromUtf8(cols[i].thai),
                      {9, true, kCentre});
            if (t_.english)
                band.text(e[i].first + 1, 5.5, e[i].second - 2, 4, QString::fromLatin1(cols[i].english),
                          {6.5, false, kCentre});
        }
    }

    Band detail(const QSqlRecord& line, int sequence)
    {
        const auto e = edges();
        QString first;
        switch (t_.firstColumn) {
        case Traits::FirstColumn::Code:
            first = field(line, "pro_no");
            break;
        case Traits::FirstColumn::Sequence:
        case Traits::FirstColumn::Count:
            first = QString::number(sequence);
            break;
        }
        const QString attrib = field(line, "attrib");
        const QString attrib2 = field(line, "attrib2");
        QStringList description{field(line, "pro_name")};
        if (t_.oneLineDescription) {
            description = {field(line, "pro_name") + QLatin1Char(' ') + attrib};
        } else if (!attrib2.isEmpty()) {
            description << attrib << attrib2;
        } else if (!attrib.isEmpty()) {
            description << attrib;
        }
        Band band(5 * description.size() + 0.5);
        band.text(e[0].first + 1, 0, e[0].second - 2, 5, first, {9});
        band.text(e[1].first, 0, e[1].second - 1, 5, AmountText(number(line, "pro_qty")), {9, false, kRight});
        band.text(e[2].first, 0, e[2].second, 5, field(line, "pro_unit"), {9, false, kCentre});
        for (qsizetype i = 0; i < description.size(); ++i)
            band.text(e[3].first + 1, 5 * i, e[3].second - 2, 5, description[i], {9, false, kLeft, true});
        band.text(e[4].first, 0, e[4].second - 1, 5, AmountText(number(line, "unit_price")),
                  {9, false, kRight});
        band.text(e[5].first, 0, e[5].second - 1, 5, AmountText(number(line, "discount")),
                  {9, false, kRight});
        band.text(e[6].first, 0, e[6].second - 1, 5, AmountText(number(line, "price")), {9, false, kRight});
        return band;
    }

    void totalRow(Band& band, double y, const QString& captionText, const QString& amount)
    {
        const double amountWidth = 32;
        if (blankPaper_)
            band.text(width_ - amountWidth - 60, y, 58, 5, captionText, {9, false, kRight});
        band.text(width_ - amountWidth, y, amountWidth - 1, 5, amount, {9.5, true, kRight});
    }

    void summary(Band& band)
    {
        const bool vatSale = r_.DocumentKind == 2;
        const QSqlRecord& h = d_.header;
        double y = 2;
        if (blankPaper_)
            band.line(0, 0, width_, 0);
        if (t_.shortHeader) {
            totalRow(band, y, QStringLiteral("รวม"), AmountText(amounts_.sum));
            y += 5.5;
            if (number(h, "cust_disc") > 0 || amounts_.discount > 0) {
                totalRow(band, y, QStringLiteral("ส่วนลด                %"), AmountText(amounts_.discount));
                y += 5.5;
            }
            if (vatSale) {
                totalRow(band, y, QStringLiteral("ภาษี %1 %").arg(AmountText(number(h, "tax_rate"))),
                         AmountText(amounts_.vat));
                y += 5.5;
            }
            totalRow(band, y, QStringLiteral("รวมทั้งสิ้น"), AmountText(amounts_.grandTotal));
            y += 8;
        } else {
            const bool english = t_.english;
            totalRow(band, y, english ? QStringLiteral("รวม  [ SUB TOTAL ]") : QStringLiteral("รวมเงิน "),
                     AmountText(amounts_.sum));
            y += 5.5;
            // Without a discount the row stays, empty, so the totals below keep their places.
            const bool discounted = amounts_.discount > 0;
            totalRow(band, y,
                     english      ? QStringLiteral("ส่วนลด  [ DISCOUNT ]")
                     : discounted ? QStringLiteral("ส่วนลด          %")
                                  : QString(),
                     discounted || english ? AmountText(amounts_.discount) : QString());
            y += 5.5;
            totalRow(band, y, QStringLiteral("ราคาหลังหักส่วนลด"), AmountText(amounts_.afterDiscount));
            y += 5.5;
            const QString vatCaption =
                english
                    ? QStringLiteral("ภาษี  [ VAT ]")
                    : QStringLiteral("ภาษี %1 %").arg(vatSale ? AmountText(number(h, "tax_rate")) : QString());
            totalRow(band, y, vatSale || english ? vatCaption : QString(),
                     vatSale ? AmountText(amounts_.vat) : QString());
            y += 5.5;
            totalRow(band, y,
                     english ? QStringLiteral("รวมเงิน  [ GRAND TOTAL ]") : QStringLiteral("รวมเงินทั้งสิ้น"),
                     AmountText(amounts_.grandTotal));
            y += 6;
        }
        if (t_.amountInWords) {
            band.text(0, y, width_, 6,
                      QLatin1Char('<') + PrintedAmountInWords(amounts_.grandTotal) +
                          QLatin1Char('>'),
                      {10, true});
            y += 8;
        }
        y = signatures(band, y + 4);
        band.setHeight(y + 2);
    }

    double signatures(Band& band, double y)
    {
        const bool receipt = r_.CopyKind == 2;
        QStringList names;
        QString note;
        if (layout_ == SalesLayout::DO9s) {
            names = receipt ? QStringList{QStringLiteral("ผู้รับเงิน"), QStringLiteral("ผู้รับของ")}
                            : QStringList{QStringLiteral("ผู้ส่งของ"), QStringLiteral("ผู้รับของ")};
        } else if (t_.english) {
            names << QStringLiteral("ผู้ส่งของ/SENDER");
            if (receipt)
                names << QStringLiteral("ผู้รับเงิน/COLLECTION");
            names << QStringLiteral("ผู้รับของ/RECEIVER");
            note = QStringLiteral("ข้าพเจ้าได้รับสินค้าตามรายการข้างบนนี้ถูกต้องแล้ว");
        } else {
            names << QStringLiteral("ผู้รับของ") << QStringLiteral("ผู้ส่งของ") << QStringLiteral("ผู้จัดการ");
            if (receipt)
                names << QStringLiteral("ผู้รับเงิน");
            note = QStringLiteral("** ได้รับสินค้าตามรายการข้างบนนี้แล้ว");
        }
        if (!note.isEmpty()) {
            band.text(0, y, width_, 5, note, {9});
            y += 7;
        }
        if (receipt && layout_ != SalesLayout::DO9s) {
            const QStringList payment{
                QStringLiteral("ชำระเงินโดย"), QStringLiteral("(  ) เงินสด"),
                QStringLiteral("(  ) บัตรเครดิต เลขที่ ........................................"),
                QStringLiteral("(  ) เช็คธนาคาร ................ สาขา ................ เลขที่ ................ "
                               "ลงวันที่ ................"),
                QStringLiteral("( ในกรณีชำระด้วยเช็ค โปรดสั่งจ่ายและขีดคร่อมในนาม บริษัทฯ เท่านั้น )")};
            for (const QString& text : payment) {
                band.text(0, y, width_, 5, text, {9});
                y += 5;
            }
            y += 3;
        }
        const double slot = width_ / names.size();
        for (qsizetype i = 0; i < names.size(); ++i) {
            band.text(slot * i + 3, y + 8, slot - 6, 5,
                      QStringLiteral("...................................."), {9, false, kCentre});
            band.text(slot * i + 3, y + 13, slot - 6, 5, names[i], {9, false, kCentre});
        }
        return y + 19;
    }

    SalesLayout layout_;
    Traits t_;
    const SalesDocument& d_;
    PrintRequest r_;
    bool blankPaper_;
    SalesAmounts amounts_;
    double width_ = 0;
};

} // namespace

QString CompanyAddressLine(const CompanySettings& company)
{
    QString text;
    for (const QString& part : {company.address1, company.address2, company.province, company.postcode})
        text += part.trimmed() + QLatin1Char(' ');
    return text;
}

QString CompanyContactLine(const CompanySettings& company, bool leadingBlank)
{
    QString text;
    const QString tel = company.phone.trimmed();
    const QString fax = company.fax.trimmed();
    const QString email = company.email.trimmed();
    if (!tel.isEmpty())
        text += (leadingBlank ? QStringLiteral(" Tel. ") : QStringLiteral("Tel. ")) + tel;
    if (!fax.isEmpty())
        text += QStringLiteral(" Fax. ") + fax;
    if (!email.isEmpty())
        text += QStringLiteral(" Email : ") + email;
    return text;
}

QString SplitDocumentNumber(const QString& number)
{
    return number.left(4) + QLatin1Char('-') + number.mid(4, 1) + QLatin1Char('-') + number.mid(5, 6);
}

LaidOutDocument LayOutSalesDocument(SalesLayout layout, const SalesDocument& document,
                                    const PrintRequest& request, bool* logoMissing)
{
    if (logoMissing)
        *logoMissing = false;
    return SalesForm(layout, document, request).build(logoMissing);
}

} // namespace vt
