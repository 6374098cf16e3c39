#include "rental/rent_layouts.h"

#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "report/column_edges.h"
#include "report/form_margins.h"
#include "report/report_layout.h"

#include <QImage>
#include <cmath>

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// The forms' margins: 5.08 mm at the bottom, 5.08 mm on the right of the full pages and 11.43 mm
// on the short forms, less what the owner's margins move the form by. The owner's top and left
// margins (the trading ones unless the rental forms have their own) are the distance from the
// paper's edges; drawn so that at the usual 10 mm the right side keeps 8 mm.
constexpr double kBottomMargin = 5.08;
constexpr double kUsualMargin = 10;
constexpr double kFullRightMargin = 8;
constexpr double kShortRightMargin = 11.43;

const QString kDots = QStringLiteral("....................................");

// A money mask of the forms: "positive;negative;zero". An empty zero section prints a zero as
// nothing; a negative section left empty signs the positive one.
QString money(double value, const QString& mask)
{
    const QStringList sections = mask.split(QLatin1Char(';'));
    if (sections.size() >= 3 && RoundedDecimalText(value, 2).toDouble() == 0)
        return sections.at(2);
    return MaskedNumberText(value, sections.at(0));
}

QString plain(double value)
{
    return QString::number(value, 'g', 12);
}

// Dates print with the Buddhist-era year, as on every other document.
QString dateOf(const QDateTime& moment)
{
    return moment.isValid() ? ThaiDateText(moment.date()) : QString();
}

QString momentOf(const QDateTime& moment)
{
    return ThaiMomentText(moment);
}

QString words(double amount)
{
    return QLatin1Char('<') + PrintedAmountInWords(amount) + QLatin1Char('>');
}

struct Entry
{
    Entry(QString caption_, QString value_, bool wide_ = false)
        : caption(std::move(caption_)), value(std::move(value_)), wide(wide_)
    {
    }
    QString caption;
    QString value;
    bool wide; // takes a whole line of its block
};

struct Column
{
    QString caption;
    double width; // 0: what the other columns leave
    Qt::Alignment alignment;
    QString value;
};

struct TotalRow
{
    TotalRow(QString caption_, QString amount_, bool captionIsData_ = false, QString unit_ = {})
        : caption(std::move(caption_)), amount(std::move(amount_)), captionIsData(captionIsData_),
          unit(std::move(unit_))
    {
    }
    QString caption;
    QString amount;
    // A caption that changes with the figures prints on a pre-printed form too: the form cannot
    // carry it.
    bool captionIsData;
    QString unit; // printed after the amount ("บาท")
};

// What one of the seven forms shows, in the order it prints; RentForm places it.
struct FormContent
{
    bool isShort = false;
    QString title;
    QList<Entry> party;    // left box: the renter
    QList<Entry> document; // right box: number, date, reference
    double documentCaptionWidth = 24;
    QString sectionTitle; // a boxed block of the vehicle's particulars (full pages)
    QList<Entry> section;
    QList<Column> columns; // one line of the rental
    QList<TotalRow> totals;
    QString amountInWords;
    QList<Entry> afterTotals; // lines under the totals
    QString note;
    QStringList signatures;
    QString remarkCaption;
    QString remark;
};

FormContent rentalContent(RentLayout layout, const RentDocument& d)
{
    const RentRow row = d.row.value_or(RentRow{});
    const bool known = d.row.has_value();
    const RentFigures figures = RentDocumentFigures(d);
    const bool vat = d.company.taxSystem == TaxSystem::ValueAdded;
    FormContent c;
    c.title = d.company.rentalHeading;
    c.remark = d.company.rentalRemark;
    c.signatures = {QStringLiteral("ผู้เช่า"), QStringLiteral("เจ้าหน้าที่")};
    const QString mask = QStringLiteral("##,###,##0.00;;");
    const QStringList address = RentRenterAddress(row);
    if (layout == RentLayout::Rent1) {
        c.isShort = true;
        c.party = {{QStringLiteral("ชื่อลูกค้า"), row.renterName}, {QStringLiteral("ที่อยู่"), address.join(u'\n')}};
        c.document = {{QStringLiteral("เลขที่"), row.rentalNumber},
                      {QStringLiteral("วันที่เช่า"), momentOf(row.borrowed)}};
        c.columns = {{QStringLiteral("รหัส"), 34, kLeft, row.vehicleCode},
                     {QStringLiteral("รายการ"), 0, kLeft, row.vehicleName},
                     {QStringLiteral("จำนวนวันที่เช่า"), 30, kRight, known ? plain(row.days) : QString()},
                     {QStringLiteral("จำนวนเงิน"), 34, kRight, money(figures.charge, mask)}};
        c.totals.append({QStringLiteral("มัดจำ"), money(row.deposit, mask)});
        if (vat) {
            c.totals.append({QStringLiteral("รวม"), money(figures.total, mask)});
            c.totals.append({QStringLiteral("ภาษี  [ VAT ]"), money(figures.tax, mask)});
        }
        c.totals.append({QStringLiteral("รวมเงิน "), money(figures.grandTotal, mask)});
        c.note = QStringLiteral(" ได้รับสินค้าตามรายการข้างบนนี้ถูกต้องเรียบร้อยดีทุกประการ");
        return c;
    }
    c.party = {{QStringLiteral("ชื่อผู้เช่า"), row.renterName}, {QStringLiteral("ที่อยู่"), address.join(u'\n')}};
    c.document = {{QStringLiteral("เลขที่"), row.rentalNumber},
                  {QStringLiteral("วันที่เช่า"), dateOf(row.borrowed)}};
    c.sectionTitle = QStringLiteral("รายการเช่าพาหนะ");
    c.section = {{QStringLiteral("ทะเบียนพาหนะ"), row.vehicleCode},
                 {QStringLiteral("ชื่อพาหนะ"), row.vehicleName},
                 {QStringLiteral("จำนวนวันที่เช่า"), known ? plain(row.days) : QString()},
                 {row.rateKind == kLumpSum ? QStringLiteral("ราคาค่าเช่า") : QStringLiteral("ราคาค่าเช่าวันละ"),
                  money(row.price, mask)},
                 {QStringLiteral("ราคาค่ามัดจำ"), money(row.deposit, mask)},
                 {QStringLiteral("เลขไมล์"), row.mileBegin},
                 {QStringLiteral("ปริมาณเชื้อเพลิง (%)"), known ? plain(row.fuelBegin) : QString()},
                 {QStringLiteral("รอยตำหนิที่พาหนะ"), d.damage, true}};
    // The line prints the price as agreed, rounded to the baht.
    c.columns = {{QStringLiteral("ลำดับ"), 14, kCentre, known ? QStringLiteral("1") : QString()},
                 {QStringLiteral("จำนวน"), 18, kRight, money(row.quantity, mask)},
                 {QStringLiteral("รายการ"), 0, kLeft, row.vehicleName},
                 {QStringLiteral("ทะเบียน"), 30, kLeft, row.vehicleCode},
                 {QStringLiteral("กำหนดคืน"), 24, kCentre, dateOf(row.due)},
                 {QStringLiteral("มัดจำ"), 28, kRight, money(row.deposit, mask)},
                 {QStringLiteral("จำนวนเงิน"), 30, kRight, money(row.quantity * std::round(row.price), mask)}};
    c.totals = {
        {QStringLiteral("ราคาเช่า"), money(figures.charge, mask)},
        {QStringLiteral("ค่ามัดจำ"), money(row.deposit, mask)},
        {vat ? QStringLiteral("มูลค่าก่อนภาษี") : QStringLiteral("รวม"), money(figures.total, mask), true},
        {QStringLiteral("ภาษี 7 %"), money(figures.tax, mask)},
        {QStringLiteral("รวมทั้งสิ้น"), money(figures.grandTotal, mask)}};
    c.amountInWords = words(figures.grandTotal);
    return c;
}

QString differenceCaption(const ReturnBalance& balance)
{
    switch (balance.way) {
    case ReturnBalance::Way::Refund:
        return QStringLiteral("รับเงินคืน");
    case ReturnBalance::Way::Payable:
        return QStringLiteral("ต้องชำระเงินเพิ่ม");
    case ReturnBalance::Way::Even:
        break;
    }
    return QStringLiteral("ผลต่าง");
}

FormContent returnContent(RentLayout layout, const RentDocument& d)
{
    const RentRow row = d.row.value_or(RentRow{});
    const bool known = d.row.has_value();
    const ReturnBalance balance = ReturnBalanceFor(d);
    // Under VAT the renter paid the deposit with its VAT and pays the fine with its VAT: the
    // return counts both as charged.
    const double deposit = DepositCharged(d.deposit, d.company);
    const double fine = FineFigures(d.fine, d.company).grandTotal;
    FormContent c;
    c.title = d.company.returnHeading;
    c.remarkCaption = QStringLiteral("หมายเหตุคืน");
    c.remark = d.company.returnRemark;
    c.party = {{QStringLiteral("ชื่อลูกค้า"), row.renterName},
               {QStringLiteral("ที่อยู่"), RentRenterAddress(row).join(u'\n')}};
    if (layout == RentLayout::Rent2) {
        const QString mask = QStringLiteral("##,###,##0.00;;0");
        const QString dash = QStringLiteral("-");
        c.isShort = true;
        c.document = {{QStringLiteral("เลขที่"), row.returnNumber},
                      {QStringLiteral("วันที่คืน"), momentOf(row.returned)}};
        c.columns = {{QStringLiteral("รหัส"), 30, kLeft, row.vehicleCode},
                     {QStringLiteral("รายการ"), 0, kLeft, row.vehicleName},
                     {QStringLiteral("วันที่เช่า"), 34, kCentre, momentOf(row.borrowed)},
                     {QStringLiteral("จำนวนวันที่เช่า"), 26, kRight, known ? plain(row.days) : QString()},
                     {QStringLiteral("มัดจำ"), 26, kRight, money(deposit, mask)},
                     {QStringLiteral("ค่าปรับ"), 26, kRight, money(fine, mask)}};
        const bool refund = balance.way == ReturnBalance::Way::Refund;
        const bool payable = balance.way == ReturnBalance::Way::Payable;
        c.totals = {{QStringLiteral("รับเงินคืน"), refund ? money(balance.amount, mask) : dash, false,
                     QStringLiteral("บาท")},
                    {QStringLiteral("ต้องชำระ"), payable ? money(balance.amount, mask) : dash, false,
                     QStringLiteral("บาท")}};
        c.signatures = {QStringLiteral("ผู้รับคืน")};
        return c;
    }
    c.signatures = {QStringLiteral("ผู้คืน"), QStringLiteral("เจ้าหน้าที่")};
    if (layout == RentLayout::ReturnNoVat) {
        const QString mask = QStringLiteral("###,##0.00;;0");
        c.document = {{QStringLiteral("เลขที่"), row.returnNumber},
                      {QStringLiteral("วันที่คืน"), dateOf(row.returned)},
                      {QStringLiteral("อ้างถึง ใบเช่าเลขที่ "), row.rentalNumber}};
        c.documentCaptionWidth = 36;
        c.sectionTitle = QStringLiteral("รายการพาหนะที่คืน");
        c.section = {{QStringLiteral("ทะเบียนพาหนะ"), row.vehicleCode},
                     {QStringLiteral("ชื่อพาหนะ"), row.vehicleName},
                     {QStringLiteral("วันที่เช่า"), dateOf(row.borrowed)},
                     {QStringLiteral("จำนวนวันที่เช่า"), known ? plain(row.days) : QString()},
                     {QStringLiteral("ค่าปรับหน่วยละ"), money(row.fineRate, mask)},
                     {QStringLiteral("ค่าปรับ/หน่วย"), known ? plain(row.fineUnits) : QString()}};
        const QString difference = differenceCaption(balance);
        c.totals = {{QStringLiteral("เงินมัดจำ"), money(deposit, mask)},
                    {QStringLiteral("ค่าปรับ"), money(fine, mask)},
                    {difference, money(balance.amount, mask), true}};
        c.amountInWords = words(balance.amount);
        return c;
    }
    // The credit note: under VAT the deposit goes back with its VAT.
    const QString mask = QStringLiteral("##,###,##0.00;;0");
    const CreditNoteFigures figures = CreditNoteFiguresFor(row, d.company);
    c.title = d.company.taxSystem == TaxSystem::ValueAdded ? QStringLiteral("ใบลดหนี้ / ใบเสร็จรับเงิน / ใบคืนสินค้า")
                                                           : QStringLiteral("ใบคืนสินค้า");
    c.document = {{QStringLiteral("เลขที่"), row.returnNumber},
                  {QStringLiteral("วันที่คืน"), dateOf(row.returned)},
                  {QStringLiteral("อ้างถึงใบกำกับภาษี / ใบเช่าเลขที่ "), row.rentalNumber},
                  {QStringLiteral("วันที่ "), dateOf(row.borrowed)}};
    c.documentCaptionWidth = 50;
    c.columns = {{QStringLiteral("พาหนะ"), 40, kLeft, row.vehicleCode},
                 {QStringLiteral("ชื่อพาหนะ"), 0, kLeft, row.vehicleName},
                 {QStringLiteral("มัดจำ"), 36, kRight, money(d.deposit, mask)}};
    c.totals = {{QStringLiteral("รวมมูลค่าสินค้าตามใบกำกับภาษีเดิม (1)"), money(known ? figures.original : 0, mask)},
                {QStringLiteral("มูลค่าที่ถูกต้อง (2)"), money(known ? figures.correct : 0, mask)},
                {QStringLiteral("ผลต่าง (1)-(2)=(3)"), money(known ? figures.difference : 0, mask)},
                {QStringLiteral("ภาษีมูลค่าเพิ่ม 7 %) = (4)"), money(known ? figures.vat : 0, mask)},
                {QStringLiteral("รวม (3) + (4) = (5)"), money(known ? figures.total : 0, mask)}};
    c.amountInWords = words(known ? figures.total : 0);
    // A late return settles the deposit given back against the fine document's total.
    if (known && d.fine != 0) {
        c.totals.append({QStringLiteral("หักค่าปรับตามใบปรับเลขที่ ") + row.fineNumber, money(fine, mask), true});
        c.totals.append({differenceCaption(balance), money(balance.amount, mask), true});
    }
    c.afterTotals = {{QStringLiteral("เหตุผลในการลดหนี้"), QStringLiteral("คืนมัดจำ")}};
    return c;
}

FormContent fineContent(RentLayout layout, const RentDocument& d)
{
    const RentRow row = d.row.value_or(RentRow{});
    const bool known = d.row.has_value();
    const RentFigures figures = FineFigures(row.fineAmount, d.company);
    const bool vat = d.company.taxSystem == TaxSystem::ValueAdded;
    FormContent c;
    c.title = d.company.fineHeading;
    c.remark = d.company.fineRemark;
    c.signatures = {QStringLiteral("ผู้เช่า"), QStringLiteral("เจ้าหน้าที่")};
    const QString address = RentRenterAddress(row).join(u'\n');
    if (layout == RentLayout::Fine1) {
        const QString mask = QStringLiteral("###,###,##0.00;;");
        c.isShort = true;
        c.party = {{QStringLiteral("ชื่อลูกค้า"), row.renterName}, {QStringLiteral("ที่อยู่"), address}};
        c.document = {{QStringLiteral("เลขที่"), row.fineNumber},
                      {QStringLiteral("วันที่"), momentOf(row.returned)}};
        c.columns = {{QStringLiteral("รหัส"), 28, kLeft, row.vehicleCode},
                     {QStringLiteral("รายการ"), 0, kLeft, row.vehicleName},
                     {QStringLiteral("วันที่เช่า"), 34, kCentre, momentOf(row.borrowed)},
                     {QStringLiteral("จำนวนวันที่เช่า"), 26, kRight, known ? plain(row.days) : QString()},
                     {QStringLiteral("ถูกปรับ/หน่วย"), 24, kRight, known ? plain(row.fineUnits) : QString()},
                     {QStringLiteral("ปรับหน่วยละ"), 26, kRight, money(row.fineRate, mask)}};
        c.totals.append({QStringLiteral("ค่าปรับก่อนภาษี"), money(figures.total, mask)});
        if (vat)
            c.totals.append({QStringLiteral("ภาษี  [ VAT ]"), money(figures.tax, mask)});
        c.totals.append({QStringLiteral("รวมเงิน "), money(figures.grandTotal, mask)});
        return c;
    }
    const QString mask = QStringLiteral("##,###,##0.00;;");
    c.party = {{QStringLiteral("ชื่อผู้เช่า"), row.renterName}, {QStringLiteral("ที่อยู่"), address}};
    // The fine is issued on the day the vehicle came back.
    c.document = {{QStringLiteral("เลขที่"), row.fineNumber}, {QStringLiteral("วันที่"), dateOf(row.returned)}};
    c.section = {{QStringLiteral("รหัสพาหนะ"), row.vehicleCode},
                 {QStringLiteral("ชื่อพาหนะ"), row.vehicleName},
                 {QStringLiteral("วันที่เช่า"), momentOf(row.borrowed)},
                 {QStringLiteral("วันที่คืน"), momentOf(row.returned)},
                 {QStringLiteral("จำนวนวันที่เช่า"), known ? plain(row.days) : QString()},
                 {QStringLiteral("อัตราค่าปรับหน่วยละ"), money(row.fineRate, mask)},
                 {QStringLiteral("จำนวนที่ถูกปรับ / หน่วย"), known ? plain(row.fineUnits) : QString()}};
    c.totals = {{QStringLiteral("ค่าปรับก่อนภาษี"), money(figures.total, mask)},
                {QStringLiteral("ภาษี 7 %"), money(figures.tax, mask)},
                {QStringLiteral("รวมทั้งสิ้น"), money(figures.grandTotal, mask)}};
    c.amountInWords = words(figures.grandTotal);
    return c;
}

FormContent contentOf(RentLayout layout, const RentDocument& document)
{
    switch (RentLayoutKind(layout)) {
    case RentDocumentKind::Rental:
        return rentalContent(layout, document);
    case RentDocumentKind::Return:
        return returnContent(layout, document);
    case RentDocumentKind::Fine:
        break;
    }
    return fineContent(layout, document);
}

// Places any form's content: company and title, the renter and document boxes, the vehicle's
// block, the rental's line, the totals, the signatures and the remark at the foot.
class RentForm
{
public:
    RentForm(const RentDocument& document, FormContent content)
        : d_(document), c_(std::move(content)),
          blankPaper_(document.company.rentalPrintStyle == PrintStyle::BlankPaper),
          rowHeight_(c_.isShort ? 5.2 : 6)
    {
    }

    LaidOutDocument build(bool* logoMissing)
    {
        const QMarginsF design(0, 0, (c_.isShort ? kShortRightMargin : kFullRightMargin) + kUsualMargin,
                               kBottomMargin + kUsualMargin);
        const QMarginsF margins = ShiftedMargins(design, d_.company.rentalLeft(), d_.company.rentalTop());
        ReportLayout report(c_.title, c_.isShort ? paper::kHalfLetter : paper::kLetter, margins);
        width_ = report.contentWidth();
        pageHeader(report.pageHeader, logoMissing);
        if (!c_.columns.isEmpty()) {
            columnHeader(report.columnHeader);
            report.addDetail(detail());
        }
        summary(report.summary);
        pageFooter(report.pageFooter);
        LaidOutDocument document = report.layout();
        document.number = d_.number;
        document.paper = PaperKind::RentalForm;
        return document;
    }

private:
    void caption(Band& band, double x, double y, double w, const QString& text, double size = 9)
    {
        if (blankPaper_ && !text.isEmpty())
            band.text(x, y, w, rowHeight_, text, {size});
    }
    void box(Band& band, double x, double y, double w, double h)
    {
        if (blankPaper_)
            band.box(x, y, w, h);
    }
    // A value is set smaller rather than cut when it is longer than its field.
    void value(Band& band, double x, double y, double w, const QString& text, Qt::Alignment alignment = kLeft,
               double height = 0)
    {
        band.text(x, y, w, height > 0 ? height : rowHeight_, text,
                  {c_.isShort ? 9.0 : 10.0, false, alignment, true});
    }

    void company(Band& band, double top, bool* logoMissing)
    {
        const CompanySettings& company = d_.company;
        double x = 0;
        if (company.rentalLogo) {
            const QImage logo(d_.dataFolder + QStringLiteral("logo.bmp"));
            if (logo.isNull()) {
                if (logoMissing)
                    *logoMissing = true;
            } else {
                band.picture(0, top, 18, 18, logo);
                x = 21;
            }
        }
        const double titleWidth = c_.isShort ? 70 : 80;
        const double w = width_ - x - titleWidth - 2;
        band.text(x, top, w, 7, company.name, {13, true, kLeft, true});
        double y = top + 7;
        for (const QString& line : companyLines()) {
            band.text(x, y, w, 4.6, line, {8.5, false, kLeft, true});
            y += 4.6;
        }
        band.text(width_ - titleWidth, top, titleWidth, 14, c_.title,
                  {14, true, Qt::AlignRight | Qt::AlignTop, true});
    }

    QStringList companyLines() const
    {
        const CompanySettings& company = d_.company;
        QStringList lines{RentCompanyAddress(company, !c_.isShort)};
        QString phone;
        if (!company.phone.isEmpty())
            phone += QStringLiteral(" Tel. ") + company.phone;
        if (!company.fax.isEmpty())
            phone += QStringLiteral(" Fax. ") + company.fax;
        lines.append(phone);
        // A VAT document names the seller's head office or branch beside its number.
        if (company.taxSystem == TaxSystem::ValueAdded)
            lines.append(company.taxIdentity().documentLine());
        else if (!company.taxId.isEmpty())
            lines.append(QStringLiteral("เลขประจำตัวผู้เสียภาษี ") + company.taxId);
        return lines;
    }

    void pageHeader(Band& band, bool* logoMissing)
    {
        const double top = 5;
        company(band, top, logoMissing);
        const double y = top + (c_.isShort ? 21 : 23);
        const double split = width_ * (c_.documentCaptionWidth > 40 ? 0.5 : 0.58);
        const double captionWidth = 22;

        // The renter: the address takes two lines.
        double rows = 0;
        for (const Entry& entry : c_.party) {
            const double ey = y + 1 + rows * rowHeight_;
            const double lines = entry.value.contains(u'\n') || entry.caption == QLatin1String("ที่อยู่") ? 2 : 1;
            caption(band, 2, ey, captionWidth, entry.caption);
            band.text(2 + captionWidth, ey, split - captionWidth - 5, lines * rowHeight_, entry.value,
                      {c_.isShort ? 9.0 : 10.0, false, lines > 1 ? kTopLeft : kLeft, true});
            rows += lines;
        }
        const double documentRows = double(c_.document.size());
        const double height = qMax(rows, documentRows) * rowHeight_ + 2;
        const double dx = split + 2;
        const double dw = width_ - split - 3;
        for (qsizetype i = 0; i < c_.document.size(); ++i) {
            const double ey = y + 1 + i * rowHeight_;
            caption(band, dx, ey, c_.documentCaptionWidth, c_.document[i].caption);
            value(band, dx + c_.documentCaptionWidth, ey, dw - c_.documentCaptionWidth, c_.document[i].value,
                  kLeft);
        }
        box(band, 0, y, split - 2, height);
        box(band, split, y, width_ - split, height);
        double bottom = y + height + 2;
        if (!c_.section.isEmpty())
            bottom = section(band, bottom) + 2;
        band.setHeight(bottom);
    }

    // Captions and values two to a line; a wide entry has its line to itself.
    double section(Band& band, double y)
    {
        const double top = y;
        y += 1;
        if (!c_.sectionTitle.isEmpty()) {
            if (blankPaper_)
                band.text(2, y, width_ - 4, rowHeight_, c_.sectionTitle, {10, true});
            y += rowHeight_;
        }
        const double half = width_ / 2;
        const double captionWidth = 44;
        int column = 0;
        for (const Entry& entry : c_.section) {
            if (entry.wide && column == 1) {
                column = 0;
                y += rowHeight_;
            }
            const double x = column * half + 2;
            const double w = entry.wide ? width_ - 4 : half - 4;
            caption(band, x, y, captionWidth, entry.caption);
            value(band, x + captionWidth, y, w - captionWidth, entry.value);
            if (entry.wide || column == 1) {
                column = 0;
                y += rowHeight_;
            } else {
                column = 1;
            }
        }
        if (column == 1)
            y += rowHeight_;
        box(band, 0, top, width_, y + 1 - top);
        return y + 1;
    }

    QList<std::pair<double, double>> edges() const
    {
        QList<double> widths;
        for (const Column& column : c_.columns)
            widths.append(column.width);
        return ColumnEdges(widths, width_);
    }

    void columnHeader(Band& band)
    {
        band.setHeight(8);
        box(band, 0, 0, width_, 7);
        const auto e = edges();
        for (qsizetype i = 0; i < c_.columns.size(); ++i)
            if (blankPaper_)
                band.text(e[i].first + 1, 1, e[i].second - 2, 5, c_.columns[i].caption,
                          {9, true, kCentre, true});
    }

    Band detail()
    {
        const auto e = edges();
        Band band(rowHeight_ + 1);
        for (qsizetype i = 0; i < c_.columns.size(); ++i)
            value(band, e[i].first + 1, 0.5, e[i].second - 2, c_.columns[i].value, c_.columns[i].alignment);
        return band;
    }

    void summary(Band& band)
    {
        double y = 1;
        if (blankPaper_ && !c_.columns.isEmpty())
            band.line(0, 0, width_, 0);
        const double amountWidth = 34;
        bool units = false;
        for (const TotalRow& total : c_.totals)
            units = units || !total.unit.isEmpty();
        // The amounts stand under the line's last column; a unit after them takes its own room.
        const double unitWidth = 10;
        const double amountRight = units ? width_ - unitWidth : width_;
        for (const TotalRow& total : c_.totals) {
            if (blankPaper_ || total.captionIsData)
                band.text(amountRight - amountWidth - 82, y, 80, rowHeight_, total.caption,
                          {9.5, false, kRight});
            band.text(amountRight - amountWidth, y, amountWidth - 1, rowHeight_, total.amount,
                      {10, true, kRight});
            if (blankPaper_ && !total.unit.isEmpty())
                band.text(amountRight + 1, y, unitWidth - 1, rowHeight_, total.unit, {9.5});
            y += rowHeight_;
        }
        if (!c_.amountInWords.isEmpty()) {
            y += 1;
            band.text(0, y, width_, 6, c_.amountInWords, {10.5, true, kLeft, true});
            y += 7;
        }
        for (const Entry& entry : c_.afterTotals) {
            caption(band, 0, y, 36, entry.caption, 9.5);
            if (blankPaper_)
                band.text(36, y, width_ - 36, rowHeight_, entry.value, {9.5});
            y += rowHeight_;
        }
        if (blankPaper_ && !c_.note.isEmpty()) {
            band.text(0, y + 1, width_, rowHeight_, c_.note, {9});
            y += rowHeight_ + 1;
        }
        y = signatures(band, y + (c_.isShort ? 1 : 5));
        band.setHeight(y);
    }

    double signatures(Band& band, double y)
    {
        const qsizetype count = qMax<qsizetype>(2, c_.signatures.size());
        const double slot = width_ / double(count);
        for (qsizetype i = 0; i < c_.signatures.size(); ++i) {
            // A single signature stands on the right, where the staff sign.
            const double x = slot * (c_.signatures.size() == 1 ? count - 1 : i);
            if (!blankPaper_)
                continue;
            band.text(x + 6, y + 6, slot - 12, 5, kDots, {9, false, kCentre});
            band.text(x + 6, y + 11, slot - 12, 5,
                      QStringLiteral("( ") + c_.signatures[i] + QStringLiteral(" )"), {9, false, kCentre});
        }
        return y + 17;
    }

    void pageFooter(Band& band)
    {
        band.setHeight(rowHeight_ + 1);
        const double captionWidth = c_.remarkCaption.isEmpty() ? 0 : 24;
        caption(band, 0, 0, captionWidth, c_.remarkCaption);
        band.text(captionWidth, 0, width_ - captionWidth, rowHeight_, c_.remark, {9, false, kLeft, true});
    }

    const RentDocument& d_;
    FormContent c_;
    bool blankPaper_;
    double rowHeight_;
    double width_ = 0;
};

} // namespace

QString RentCompanyAddress(const CompanySettings& company, bool fullPage)
{
    QString text = company.address1;
    if (!company.address2.isEmpty())
        text += QLatin1Char(' ') + company.address2;
    if (!company.province.isEmpty())
        text += QLatin1Char(' ') + company.province;
    if (!company.postcode.isEmpty())
        text += (fullPage ? QStringLiteral(" รหัสไปรษณีย์ ") : QStringLiteral("  ")) + company.postcode;
    return text;
}

QStringList RentRenterAddress(const RentRow& row)
{
    QString first = row.hotel.trimmed();
    if (!row.room.trimmed().isEmpty())
        first += QStringLiteral(" ห้อง ") + row.room.trimmed();
    for (const QString& part : {row.address1.trimmed(), row.district.trimmed()})
        if (!part.isEmpty())
            first += QLatin1Char(' ') + part;
    QStringList place;
    for (const QString& part : {row.province.trimmed(), row.postcode.trimmed()})
        if (!part.isEmpty())
            place.append(part);
    QString second = place.join(QLatin1Char(' '));
    const std::pair<QString, QString> numbers[] = {{QStringLiteral(" Tel. "), row.phone.trimmed()},
                                                   {QStringLiteral(" Fax. "), row.fax.trimmed()},
                                                   {QStringLiteral(" Mobile. "), row.mobile.trimmed()}};
    for (const auto& [label, number] : numbers)
        if (!number.isEmpty())
            second += label + number;
    return {first.trimmed(), second.trimmed()};
}

LaidOutDocument LayOutRentDocument(RentLayout layout, const RentDocument& document, bool* logoMissing)
{
    if (logoMissing)
        *logoMissing = false;
    return RentForm(document, contentOf(layout, document)).build(logoMissing);
}

} // namespace vt
