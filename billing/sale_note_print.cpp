#include "billing/sale_note_print.h"

#include "billing/sales_document.h"
#include "billing/sales_layouts.h"
#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "report/form_margins.h"
#include "report/report_layout.h"
#include "trading/sale_notes.h"

namespace vt {

namespace {

constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentre = Qt::AlignCenter;

QString money(double amount)
{
    return MaskedNumberText(amount, QStringLiteral("##,###,##0.00"));
}

QString joined(const QSqlRecord& record, std::initializer_list<const char*> columns)
{
    QStringList parts;
    for (const char* column : columns) {
        const QString part = record.value(QString::fromLatin1(column)).toString().trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

std::optional<LaidOutDocument> LayOutSaleNote(Connection& connection, const QString& number)
{
    const QSqlRecord note = ReadSaleNote(connection, number);
    if (note.isEmpty())
        return std::nullopt;
    const SalesDocument sale = LoadSalesDocument(connection, note.value(QStringLiteral("inv_no")).toString());
    const CompanySettings& company = sale.company;
    const bool credit = note.value(QStringLiteral("note_kind")).toString() == NoteKindCode(NoteKind::Credit);
    const QString title = NoteTitle(credit ? NoteKind::Credit : NoteKind::Debit);
    auto value = [&note](const char* column) { return note.value(QString::fromLatin1(column)).toDouble(); };
    auto text = [&note](const char* column) {
        return note.value(QString::fromLatin1(column)).toString().trimmed();
    };

    ReportLayout report(title, paper::kA4,
                        ShiftedMargins(QMarginsF(15, 12, 15, 15), company.marginLeft, company.marginTop));
    const double w = report.contentWidth();
    Band band;
    double y = 0;
    band.text(0, y, w, 8, company.name.trimmed(), {14, true, kCentre});
    y += 8;
    band.text(0, y, w, 5, CompanyAddressLine(company).trimmed(), {10, false, kCentre});
    y += 5;
    band.text(0, y, w, 5, CompanyContactLine(company, false).trimmed(), {9, false, kCentre});
    y += 5;
    if (const QString seller = company.taxIdentity().documentLine(); !seller.isEmpty())
        band.text(0, y, w, 5, seller, {10, false, kCentre});
    y += 8;
    band.text(0, y, w, 12, title, {24, true, kCentre});
    y += 12;
    band.text(0, y, w, 6, credit ? QStringLiteral("CREDIT NOTE") : QStringLiteral("DEBIT NOTE"),
              {11, true, kCentre});
    y += 9;
    band.text(w - 80, y, 80, 6, QStringLiteral("เลขที่  ") + text("note_no"), {11, true, kRight});
    y += 6;
    band.text(w - 80, y, 80, 6, QStringLiteral("วันที่  ") + text("note_date"), {11, false, kRight});
    y += 9;

    const double boxTop = y;
    y += 1.5;
    band.text(3, y, w - 6, 6, QStringLiteral("ผู้ซื้อ / ผู้รับบริการ  ") + text("cust_name"), {11, true, kLeft});
    y += 6;
    const QSqlRecord& c = sale.customer;
    band.text(3, y, w - 6, 6,
              QStringLiteral("ที่อยู่  ") + joined(c, {"cust_add1", "cust_add2", "cust_add4", "cust_zip"}),
              {10, false, kLeft});
    y += 6;
    // A private buyer has no tax number: the line says so rather than stand empty.
    const QString buyer = sale.buyer.documentLine();
    band.text(3, y, w - 6, 6,
              buyer.isEmpty() ? tax_identity_texts::kTaxIdCaption + QStringLiteral("  -") : buyer,
              {10, false, kLeft});
    y += 7.5;
    band.box(0, boxTop, w, y - boxTop);
    y += 3;
    band.text(0, y, w, 6,
              QStringLiteral("อ้างถึงใบกำกับภาษีเลขที่  %1  ลงวันที่  %2").arg(text("inv_no"), text("inv_date")),
              {11, false, kLeft});
    y += 7;
    band.text(0, y, w, 6, QStringLiteral("เหตุที่ออก%1  %2").arg(title, text("reason")), {11, false, kLeft});
    y += 7;
    if (const QString vehicle = text("ret_pro_no"); !vehicle.isEmpty()) {
        band.text(0, y, w, 6, QStringLiteral("รับคืนรถ รหัส  ") + vehicle, {11, false, kLeft});
        y += 7;
    }
    y += 3;

    const double rate = value("tax_rate");
    const QList<std::pair<QString, double>> rows{
        {QStringLiteral("มูลค่าสินค้าหรือบริการตามใบกำกับภาษีเดิม"), value("orig_value")},
        {QStringLiteral("มูลค่าสินค้าหรือบริการที่ถูกต้อง"), value("correct_value")},
        {QStringLiteral("ผลต่าง"), value("diff_value")},
        {QStringLiteral("ภาษีมูลค่าเพิ่ม %1%").arg(rate, 0, 'f', rate == std::floor(rate) ? 0 : 2),
         value("diff_tax")},
        {QStringLiteral("รวมเป็นเงินทั้งสิ้น"), value("diff_total")}};
    const double amountWidth = 45;
    for (const auto& [caption, amount] : rows) {
        band.box(0, y, w - amountWidth, 8);
        band.box(w - amountWidth, y, amountWidth, 8);
        band.text(3, y, w - amountWidth - 6, 8, caption, {11, false, kLeft});
        band.text(w - amountWidth, y, amountWidth - 3, 8, money(amount), {11, true, kRight, false, true});
        y += 8;
    }
    y += 2;
    band.text(0, y, w, 6, QStringLiteral("( %1 )").arg(PrintedAmountInWords(value("diff_total")).trimmed()),
              {11, false, kCentre});
    y += 20;
    const double half = w / 2;
    band.line(10, y, half - 10, y);
    band.line(half + 10, y, w - 10, y);
    band.text(10, y + 1, half - 20, 6, QStringLiteral("ผู้รับ%1").arg(title), {10, false, kCentre});
    band.text(half + 10, y + 1, half - 20, 6, QStringLiteral("ผู้มีอำนาจลงนาม"), {10, false, kCentre});
    y += 8;
    band.setHeight(y);
    report.addDetail(band);
    LaidOutDocument document = report.layout();
    document.number = number;
    document.paper = PaperKind::SalesDocument;
    return document;
}

bool PrintSaleNote(Connection& connection, const QString& number)
{
    const std::optional<LaidOutDocument> document = LayOutSaleNote(connection, number);
    if (!document)
        return false;
    const CompanySettings company = ReadCompanySettings(connection);
    output().deliver(*document,
                     company.tradePreview == PrintPreview::PrintAtOnce ? OutputMode::Print
                                                                       : OutputMode::Preview,
                     QString());
    return true;
}

} // namespace vt
