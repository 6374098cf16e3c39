#include "billing/bill_documents.h"

#include "billing/payment_qr.h"
#include "billing/promptpay.h"
#include "billing/sales_layouts.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "registers/party_tax.h"
#include "report/column_edges.h"
#include "report/form_margins.h"
#include "report/report_layout.h"

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("###,###,##0.00");
const QString kDots = QStringLiteral("....................................");

QString customerText(const QSqlRecord& customer, const char* column)
{
    return customer.value(QLatin1String(column)).toString().trimmed();
}

// The customer's address parts joined by one blank, empty parts skipped.
QString customerAddress(const QSqlRecord& customer)
{
    QStringList parts;
    for (const char* column : {"cust_add1", "cust_add2", "cust_add4", "cust_zip"})
        if (const QString part = customerText(customer, column); !part.isEmpty())
            parts.append(part);
    return parts.join(QLatin1Char(' '));
}

// The page number at the foot stays clear of a laser printer's unprintable band (about 4 mm) at
// the usual 10 mm top margin.
constexpr double kDesignBottom = 17.5;

class BillForm
{
public:
    BillForm(const BillDocument& document, BillCopy copy)
        : d_(document), receipt_(copy == BillCopy::Receipt),
          total_(BillSum(document.documents, QStringLiteral("sum_total")))
    {
    }

    LaidOutDocument build()
    {
        ReportLayout report(title(), paper::kLetter,
                            ShiftedMargins(QMarginsF(0, 0, 18, kDesignBottom), d_.company.marginLeft,
                                           d_.company.marginTop));
        width_ = report.contentWidth();
        pageHeader(report.pageHeader);
        columnHeader(report.columnHeader);
        for (qsizetype row = 0; row < d_.documents.size(); ++row)
            report.addDetail(detail(row));
        summary(report.summary);
        report.pageFooter.setHeight(6);
        report.pageFooter.text(0, 1, width_, 5, QStringLiteral("หน้า {page}"), {8, false, kRight});
        LaidOutDocument document = report.layout();
        document.number = d_.bill;
        document.paper = receipt_ ? PaperKind::Receipt : PaperKind::Bill;
        return document;
    }

private:
    QString title() const { return receipt_ ? QStringLiteral("ใบเสร็จรับเงิน") : QStringLiteral("ใบวางบิล"); }

    QList<std::pair<QString, double>> columns() const
    {
        return {{QStringLiteral("ที่"), 12},
                {receipt_ ? QStringLiteral("เลขที่ใบส่งของ/ใบกำกับภาษี") : QStringLiteral("เลขที่ใบส่งของ"), 0},
                {QStringLiteral("วันที่สั่งซื้อ"), 32},
                {QStringLiteral("กำหนดชำระ"), 32},
                {QStringLiteral("เป็นเงิน"), 36}};
    }

    QList<std::pair<double, double>> edges() const
    {
        QList<double> widths;
        for (const auto& column : columns())
            widths.append(column.second);
        return ColumnEdges(widths, width_);
    }

    void pageHeader(Band& band)
    {
        const CompanySettings& c = d_.company;
        const double titleWidth = 60;
        band.text(0, 0, width_ - titleWidth, 7, c.name, {13, true, kLeft, true});
        band.text(0, 7, width_ - titleWidth, 5, CompanyAddressLine(c), {8.5, false, kLeft, true});
        band.text(0, 11.5, width_ - titleWidth, 5, CompanyContactLine(c, true), {8.5, false, kLeft, true});
        if (d_.taxInvoices)
            band.text(0, 16, width_ - titleWidth, 5, c.taxIdentity().documentLine(),
                      {8.5, false, kLeft, true});
        band.text(width_ - titleWidth, 0, titleWidth, 9, title(), {16, true, kRight});
        band.text(width_ - titleWidth, 10, 14, 5, QStringLiteral("เลขที่"), {9.5});
        band.text(width_ - titleWidth + 14, 10, titleWidth - 14, 5, BillNumberText(d_.bill),
                  {10, true, kRight});
        band.text(width_ - titleWidth, 16, 20, 5, QStringLiteral("วันที่   "), {9.5});
        if (receipt_ && d_.settled)
            band.text(width_ - titleWidth + 20, 16, titleWidth - 20, 5, d_.settledDate, {10, true, kRight});
        else
            band.text(width_ - titleWidth + 20, 16, titleWidth - 20, 5, kDots, {9.5, false, kRight});

        const QString customerName = d_.documents.text(0, QStringLiteral("cust_name"));
        const QString buyer = d_.taxInvoices ? d_.buyer.documentLine() : QString();
        double y = 25;
        if (receipt_) {
            band.text(0, y, 30, 5.5, QStringLiteral("ได้รับเงินจาก"), {10});
            band.text(30, y, width_ - 30, 5.5, customerName, {10, true, kLeft, true});
            y += 6;
            band.text(0, y, 30, 5.5, QStringLiteral("ที่อยู่"), {10});
            band.text(30, y, width_ - 30, 5.5, customerAddress(d_.customer), {10, false, kLeft, true});
            y += 6;
            if (!buyer.isEmpty()) {
                band.text(30, y, width_ - 30, 5.5, buyer, {9.5, false, kLeft, true});
                y += 6;
            }
            y += 1;
            band.text(0, y, width_, 5.5, QStringLiteral("ตามใบส่งของ / ใบกำกับภาษี  ดังนี้"), {10});
        } else {
            band.text(0, y, 30, 5.5, QStringLiteral("ได้รับบิลจาก"), {10});
            band.text(30, y, width_ - 30, 5.5, c.name, {10, true, kLeft, true});
            y += 6;
            band.text(0, y, 30, 5.5, QStringLiteral("บริษัท/ห้าง/ร้าน"), {10});
            band.text(30, y, width_ - 30, 5.5, customerName, {10, true, kLeft, true});
            y += 6;
            if (!buyer.isEmpty()) {
                band.text(30, y, width_ - 30, 5.5, buyer, {9.5, false, kLeft, true});
                y += 6;
            }
            y += 1;
            band.text(0, y, width_, 5.5, QStringLiteral("เพื่อเตรียมเบิกจ่าย  ดังนี้"), {10});
        }
        band.setHeight(y + 8);
    }

    void columnHeader(Band& band)
    {
        band.setHeight(8);
        band.box(0, 0, width_, 7);
        const auto e = edges();
        const auto cols = columns();
        for (qsizetype i = 0; i < cols.size(); ++i)
            band.text(e[i].first + 1, 1, e[i].second - 2, 5, cols[i].first, {9.5, true, kCentre});
    }

    Band detail(qsizetype row)
    {
        const Rows& r = d_.documents;
        const auto e = edges();
        Band band(6);
        band.text(e[0].first, 0, e[0].second - 2, 5.5, QString::number(row + 1), {9.5, false, kRight});
        band.text(e[1].first + 2, 0, e[1].second - 3, 5.5, r.text(row, QStringLiteral("inv_no")), {9.5});
        band.text(e[2].first, 0, e[2].second, 5.5, r.text(row, QStringLiteral("inv_date")),
                  {9.5, false, kCentre});
        band.text(e[3].first, 0, e[3].second, 5.5, r.text(row, QStringLiteral("due_date")),
                  {9.5, false, kCentre});
        band.text(e[4].first, 0, e[4].second - 2, 5.5,
                  MaskedNumberText(r.number(row, QStringLiteral("sum_total")), kMoney), {9.5, false, kRight});
        return band;
    }

    void summary(Band& band)
    {
        const auto e = edges();
        band.line(0, 0, width_, 0);
        double y = 2;
        band.text(e[3].first, y, e[3].second, 5.5, QStringLiteral("รวมเงิน"), {10, true, kRight});
        // "บาท" inside the page: the total stands left of it.
        band.text(e[4].first - 10, y, e[4].second - 1, 5.5, MaskedNumberText(total_, kMoney),
                  {10, true, kRight});
        band.text(width_ - 9, y, 9, 5.5, QStringLiteral("บาท"), {10});
        y += 7;
        band.text(0, y, width_, 6,
                  QLatin1Char('<') + PrintedAmountInWords(total_) + QLatin1Char('>'),
                  {10, true});
        y += 9;
        if (receipt_)
            y = paymentBlock(band, y);
        else {
            band.text(0, y, 30, 5.5, QStringLiteral("นัดชำระวันที่"), {10});
            band.text(30, y, 60, 5.5, kDots, {10});
            y += 8;
        }
        y = signatures(band, y);
        y = promptPay(band, y);
        if (receipt_) {
            band.text(0, y, width_, 5,
                      QStringLiteral("หมายเหตุ  : ชำระเงินด้วยเช็ค ใบเสร็จนี้จะสมบูรณ์ต่อเมื่อ บริษัทฯ "
                                     "ได้นำเช็คขึ้นเงินจากธนาคารได้แล้ว"),
                      {9});
            y += 6;
        }
        band.setHeight(y + 2);
    }

    // One line of the payment block: a box ticked when the bill was paid that way, its caption, the
    // recorded values after their labels and, when `amount` is given, the amount at the right.
    double paymentLine(Band& band, double y, std::optional<bool> ticked, const QString& caption,
                       const QList<std::pair<QString, QString>>& fields, std::optional<double> amount)
    {
        if (ticked) {
            band.box(0, y + 1, 4, 4);
            if (*ticked)
                band.text(0, y + 1, 4, 4, QStringLiteral("X"), {8, true, kCentre});
        }
        if (!caption.isEmpty())
            band.text(6, y, 42, 6, caption, {9.5});
        const double end = amount ? width_ - 57 : width_;
        const double fieldWidth = (end - 48) / qMax<qsizetype>(1, fields.size());
        double x = 48;
        for (const auto& [label, value] : fields) {
            const double labelWidth = label.isEmpty() ? 0 : 16;
            if (!label.isEmpty())
                band.text(x, y, labelWidth, 6, label, {9.5});
            band.text(x + labelWidth, y, fieldWidth - labelWidth - 2, 6,
                      value.isEmpty() ? QStringLiteral("..........") : value,
                      {9.5, !value.isEmpty(), kLeft, true});
            x += fieldWidth;
        }
        if (amount) {
            band.text(width_ - 55, y, 20, 6, QStringLiteral("จำนวนเงิน"), {9.5});
            band.text(width_ - 35, y, 35, 6,
                      *amount > 0 ? MaskedNumberText(*amount, kMoney) : QStringLiteral(".........."),
                      {9.5, *amount > 0, kRight});
        }
        return y + 7;
    }

    double paymentBlock(Band& band, double y)
    {
        const BillPayment& p = d_.payment;
        const bool cheque = p.cheque > 0 || !p.chequeNumber.trimmed().isEmpty();
        const QString chequeDate = p.payDate == kBlankDateText ? QString() : p.payDate.trimmed();
        y = paymentLine(band, y, p.cash > 0, QStringLiteral("เงินสด"), {}, p.cash);
        y = paymentLine(band, y, cheque, QStringLiteral("เช็ค / ดราฟท์     เลขที่"),
                        {{QString(), p.chequeNumber.trimmed()}}, p.cheque);
        y = paymentLine(band, y, std::nullopt, QString(),
                        {{QStringLiteral("ธนาคาร"), p.bank.trimmed()},
                         {QStringLiteral("สาขา"), p.branch.trimmed()},
                         {QStringLiteral("ลงวันที่"), cheque ? chequeDate : QString()}},
                        std::nullopt);
        y = paymentLine(band, y, false, QStringLiteral("บัตรเครดิต"), {}, 0.0);
        return y + 3;
    }

    // The QR code a customer's banking app scans to pay the bill's total to the company.
    double promptPay(Band& band, double y)
    {
        // A settled bill's receipt invites no second payment.
        if (d_.promptPayId.isEmpty() || total_ <= 0 || (receipt_ && d_.settled))
            return y;
        const QImage code = QrCodeImage(PromptPayPayload(d_.promptPayId, total_));
        if (code.isNull())
            return y;
        const double side = 32;
        band.picture(width_ - side, y, side, side, code);
        const double x = width_ - side - 92;
        band.text(x, y + 8, 90, 5.5, QStringLiteral("ชำระเงินด้วยพร้อมเพย์ (PromptPay)"), {10, true, kRight});
        band.text(x, y + 14, 90, 5.5, QStringLiteral("พร้อมเพย์ ") + d_.promptPayId, {10, false, kRight});
        band.text(x, y + 20, 90, 5.5,
                  QStringLiteral("จำนวนเงิน ") + MaskedNumberText(total_, kMoney) + QStringLiteral(" บาท"),
                  {10, false, kRight});
        return y + side + 2;
    }

    double signatures(Band& band, double y)
    {
        const QStringList names = receipt_ ? QStringList{QStringLiteral("ผู้รับเงิน"), QStringLiteral("ผู้จัดการ")}
                                           : QStringList{QStringLiteral("ผู้วางบิล"), QStringLiteral("ผู้รับบิล")};
        const double slot = width_ / names.size();
        for (qsizetype i = 0; i < names.size(); ++i) {
            band.text(slot * i + 10, y + 8, slot - 20, 5, kDots, {9.5, false, kCentre});
            band.text(slot * i + 10, y + 13, slot - 20, 5, names[i], {9.5, false, kCentre});
        }
        return y + 20;
    }

    const BillDocument& d_;
    bool receipt_;
    double total_;
    double width_ = 0;
};

} // namespace

BillDocument LoadBillDocument(Connection& connection, const QString& bill, const QString& from,
                              const QString& to)
{
    BillDocument document;
    document.bill = bill;
    // Without a period: the whole month the key names.
    const QString year = QStringLiteral("25") + bill.mid(1, 2);
    const QString month = bill.mid(3, 2);
    const int monthNumber = month.toInt();
    const QString first = from.isEmpty() ? MonthStartText(monthNumber, year.toInt()) : from;
    const QString last = to.isEmpty() ? MonthEndText(monthNumber, year.toInt()) : to;
    document.documents = DebtorBillDocuments(connection, bill, first, last);
    if (!document.documents.isEmpty()) {
        const Rows customer =
            Sql(connection)
                .add(QStringLiteral("select * from customer where cust_no = :cust_no"))
                .bind(QStringLiteral("cust_no"), document.documents.text(0, QStringLiteral("cust_no")))
                .open();
        if (!customer.isEmpty())
            document.customer = customer.at(0);
        document.buyer = PartyTaxIdentity(connection, QStringLiteral("customer"),
                                          document.documents.text(0, QStringLiteral("cust_no")));
    }
    document.taxInvoices = bill.mid(5, 1) == QLatin1String("2");
    document.company = ReadCompanySettings(connection);
    document.payment = ReadBillPayment(connection, bill);
    const auto settled = SettledBillDate(connection, bill, document.documents);
    document.settled = settled.has_value();
    document.settledDate = settled.value_or(QString());
    document.promptPayId = ReadPromptPayId(connection);
    return document;
}

LaidOutDocument LayOutBillDocument(const BillDocument& document, BillCopy copy)
{
    return BillForm(document, copy).build();
}

std::optional<LaidOutDocument> LayOutBillForPdf(Connection& connection, const QString& number, BillCopy copy)
{
    const std::optional<QString> bill = StoredBillKey(number);
    if (!bill)
        return std::nullopt;
    const BillDocument document = LoadBillDocument(connection, *bill);
    if (document.documents.isEmpty())
        return std::nullopt;
    return LayOutBillDocument(document, copy);
}

} // namespace vt
