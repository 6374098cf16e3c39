#include "hire/hp_documents.h"

#include "billing/payment_qr.h"
#include "billing/promptpay.h"
#include "billing/sales_layouts.h"
#include "data/company_settings.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "hire/hp_reports.h"
#include "report/form_margins.h"
#include "report/report_layout.h"
#include "report/table_report.h"

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kDots = QStringLiteral("....................................");

QString baht(Satang amount)
{
    return AmountText(ToBaht(amount));
}

// The company's name, address and, on a tax invoice, its tax number, centred at the top.
double companyBlock(Band& band, const CompanySettings& company, double width, bool taxNumber)
{
    double y = 0;
    band.text(0, y, width, 7, company.name.trimmed(), {14, true, kCentre});
    y += 7;
    band.text(0, y, width, 5, CompanyAddressLine(company).trimmed(), {9.5, false, kCentre});
    y += 5;
    if (const QString contact = CompanyContactLine(company, false).trimmed(); !contact.isEmpty()) {
        band.text(0, y, width, 5, contact, {9.5, false, kCentre});
        y += 5;
    }
    if (taxNumber && !company.taxIdentity().documentLine().isEmpty()) {
        band.text(0, y, width, 5, company.taxIdentity().documentLine(), {9.5, false, kCentre});
        y += 5;
    }
    return y + 2;
}

double signatures(Band& band, double y, double width, const QStringList& names)
{
    const double slot = width / names.size();
    for (qsizetype i = 0; i < names.size(); ++i) {
        band.text(slot * i + 5, y + 10, slot - 10, 5, kDots, {9.5, false, kCentre});
        band.text(slot * i + 5, y + 15, slot - 10, 5, names[i], {9.5, false, kCentre});
    }
    return y + 22;
}

// Label and value lines, the values right-aligned in a column.
double figures(Band& band, double y, double width, const QList<std::pair<QString, QString>>& lines, bool boldLast)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool bold = boldLast && i == lines.size() - 1;
        band.text(width - 130, y, 90, 6, lines[i].first, {10.5, bold, kRight});
        band.text(width - 38, y, 38, 6, lines[i].second, {10.5, bold, kRight});
        y += 6.5;
    }
    return y + 2;
}

double promptPayCode(Band& band, double y, double width, const QString& id, Satang amount)
{
    if (id.isEmpty() || amount <= 0)
        return y;
    const QImage code = QrCodeImage(PromptPayPayload(id, ToBaht(amount)));
    if (code.isNull())
        return y;
    const double side = 32;
    band.picture(width - side, y, side, side, code);
    band.text(width - side - 92, y + 8, 90, 5.5, QStringLiteral("ชำระเงินด้วยพร้อมเพย์ (PromptPay)"), {10, true, kRight});
    band.text(width - side - 92, y + 14, 90, 5.5, QStringLiteral("พร้อมเพย์ ") + id, {10, false, kRight});
    band.text(width - side - 92, y + 20, 90, 5.5, QStringLiteral("จำนวนเงิน ") + baht(amount) + QStringLiteral(" บาท"),
              {10, false, kRight});
    return y + side + 2;
}

// A one-page document: the company's block, the title, then `body` from the given height on.
LaidOutDocument onePage(const CompanySettings& company, const QString& title, const QString& number,
                        bool taxNumber, PaperKind paperKind,
                        const std::function<double(Band& band, double y, double width)>& body)
{
    ReportLayout layout(title, paper::kA4, ShiftedMargins(QMarginsF(15, 12, 15, 15), company.marginLeft, company.marginTop));
    const double width = layout.contentWidth();
    Band band;
    double y = companyBlock(band, company, width, taxNumber);
    band.text(0, y, width, 8, title, {15, true, kCentre});
    y += 10;
    y = body(band, y, width);
    band.setHeight(y);
    layout.addDetail(band);
    LaidOutDocument document = layout.layout();
    document.number = number;
    document.paper = paperKind;
    return document;
}

QString hirerAddress(Connection& connection, const QString& code)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select cust_add1, cust_add2, cust_add4, cust_zip from customer "
                                              " where cust_no = :code "))
                          .bind(QStringLiteral("code"), code)
                          .open();
    QStringList parts;
    for (const QString& column : rows.columns())
        if (const QString part = rows.text(0, column).trimmed(); !part.isEmpty())
            parts.append(part);
    return parts.join(QLatin1Char(' '));
}

} // namespace

std::optional<LaidOutDocument> LayOutHpContract(Connection& connection, const QString& contract)
{
    if (!LoadHpContract(connection, contract))
        return std::nullopt;
    const ReportDefinition& definition = HpScheduleReport();
    const ReportRun run = RunReport(definition, connection, {{QStringLiteral("contract"), contract}});
    LaidOutDocument document = LayOutReport(definition, run.rows, ReportPrint{run.values, ReportStyle::Detailed, run.heading});
    document.number = contract;
    document.paper = PaperKind::SalesDocument;
    // The parties sign under the table, on its last page where there is room, else on a page of their own.
    const double pageHeight = document.pageSize.height();
    LaidOutPage& last = document.pages.last();
    double bottom = 0;
    for (const PageItem& item : std::as_const(last.items))
        if (item.rect.bottom() < pageHeight - 20)
            bottom = qMax(bottom, item.rect.bottom());
    Band band;
    const double width = document.pageSize.width() - definition.margins.left() - definition.margins.right();
    signatures(band, 0, width,
               {QStringLiteral("ผู้ให้เช่าซื้อ"), QStringLiteral("ผู้เช่าซื้อ"), QStringLiteral("ผู้ค้ำประกัน")});
    double top = bottom + 4;
    if (top + 24 > pageHeight - 20) {
        document.pages.append(LaidOutPage());
        top = definition.margins.top();
    }
    for (PageItem item : band.items()) {
        item.rect.translate(definition.margins.left(), top);
        document.pages.last().items.append(item);
    }
    return document;
}

std::optional<LaidOutDocument> LayOutHpReceipt(Connection& connection, const QString& number)
{
    const std::optional<HpReceipt> receipt = LoadHpReceipt(connection, number);
    if (!receipt)
        return std::nullopt;
    const std::optional<HpContract> contract = LoadHpContract(connection, receipt->contract);
    if (!contract)
        return std::nullopt;
    const CompanySettings company = ReadCompanySettings(connection);
    const QString title = receipt->taxInvoice ? QStringLiteral("ใบเสร็จรับเงิน / ใบกำกับภาษี") : QStringLiteral("ใบเสร็จรับเงิน");
    const QString address = hirerAddress(connection, contract->hirerCode);
    return onePage(company, title, number, receipt->taxInvoice, PaperKind::Receipt, [&](Band& band, double y, double width) {
        band.text(0, y, width / 2, 6, QStringLiteral("ได้รับเงินจาก ") + contract->hirerName, {10.5, false, kLeft});
        band.text(width / 2, y, width / 2, 6, QStringLiteral("เลขที่ ") + number, {10.5, true, kRight});
        y += 6.5;
        band.text(0, y, width * 0.7, 6, address, {10, false, kLeft});
        band.text(width / 2, y, width / 2, 6, QStringLiteral("วันที่ ") + ThaiDateText(receipt->date), {10.5, false, kRight});
        y += 6.5;
        band.text(0, y, width, 6,
                  QStringLiteral("ค่างวดเช่าซื้อตามสัญญาเลขที่ %1  รถ %2 %3")
                      .arg(contract->number, contract->vehicleCode, contract->vehicleName),
                  {10.5, false, kLeft});
        y += 9;
        const QList<std::pair<QString, double>> columns = {{QStringLiteral("งวดที่"), 18},
                                                            {QStringLiteral("ค่างวด"), 38},
                                                            {QStringLiteral("ภาษีมูลค่าเพิ่ม"), 38},
                                                            {QStringLiteral("เบี้ยปรับชำระล่าช้า"), 38},
                                                            {QStringLiteral("รวม"), 0}};
        QList<double> x{0};
        for (const auto& column : columns)
            x.append(x.last() + (column.second > 0 ? column.second : width - x.last()));
        band.line(0, y, width, y);
        for (qsizetype i = 0; i < columns.size(); ++i)
            band.text(x[i], y + 0.5, x[i + 1] - x[i] - 1, 6, columns[i].first, {10, true, i == 0 ? kCentre : kRight});
        y += 7;
        band.line(0, y, width, y);
        for (const HpReceiptLine& line : receipt->lines) {
            const QStringList cells{QString::number(line.instalment), baht(line.amount - line.vat), baht(line.vat),
                                    baht(line.lateFee), baht(line.amount + line.lateFee)};
            for (qsizetype i = 0; i < cells.size(); ++i)
                band.text(x[i], y + 0.5, x[i + 1] - x[i] - 1, 6, cells[i], {10, false, i == 0 ? kCentre : kRight});
            y += 6.5;
        }
        band.line(0, y + 1, width, y + 1);
        y += 4;
        QList<std::pair<QString, QString>> lines;
        if (receipt->taxInvoice) {
            lines.append({QStringLiteral("มูลค่าสินค้า/บริการ"), baht(receipt->total - receipt->vat)});
            lines.append({QStringLiteral("ภาษีมูลค่าเพิ่ม"), baht(receipt->vat)});
        }
        if (receipt->discount > 0)
            lines.append({QStringLiteral("ส่วนลดปิดบัญชีก่อนกำหนด"), baht(receipt->discount)});
        lines.append({QStringLiteral("รวมรับชำระ"), baht(receipt->total)});
        y = figures(band, y, width, lines, true);
        band.text(0, y, width, 6, QStringLiteral("(") + PrintedAmountInWords(ToBaht(receipt->total)) + QStringLiteral(")"),
                  {10.5, true, kLeft});
        y += 7;
        band.text(0, y, width, 6, QStringLiteral("ชำระโดย ") + HpPayMethodText(receipt->method), {10.5, false, kLeft});
        return signatures(band, y + 4, width, {QStringLiteral("ผู้รับเงิน"), QStringLiteral("ผู้จ่ายเงิน")});
    });
}

std::optional<LaidOutDocument> LayOutHpPayoffQuote(Connection& connection, const QString& number, const QDate& day)
{
    const std::optional<HpContract> contract = LoadHpContract(connection, number);
    if (!contract)
        return std::nullopt;
    const HpRules rules = ReadHpRules(connection);
    const HpStanding standing = StandingOn(connection, *contract, day, rules);
    const HpPayoff payoff = PayoffOn(standing.table, standing.paid, day, contract->terms.vatRate, rules);
    const Satang total = payoff.total + standing.lateCharges;
    const CompanySettings company = ReadCompanySettings(connection);
    const QString promptPay = ReadPromptPayId(connection);
    return onePage(company, QStringLiteral("ใบแจ้งยอดปิดบัญชีเช่าซื้อก่อนกำหนด"), number, false, PaperKind::Receipt,
                   [&](Band& band, double y, double width) {
                       band.text(0, y, width, 6,
                                 QStringLiteral("สัญญาเลขที่ %1  ผู้เช่าซื้อ %2  รถ %3")
                                     .arg(contract->number, contract->hirerName, contract->vehicleName),
                                 {10.5, false, kLeft});
                       y += 6.5;
                       band.text(0, y, width, 6,
                                 QStringLiteral("ยอดปิดบัญชี ณ วันที่ %1  (ชำระแล้ว %2 งวด จาก %3 งวด)")
                                     .arg(ThaiDateText(day))
                                     .arg(std::count_if(standing.table.cbegin(), standing.table.cend(),
                                                        [&](const HpInstalment& row) {
                                                            return standing.paid.at(row.number - 1) >= row.total();
                                                        }))
                                     .arg(standing.table.size()),
                                 {10.5, false, kLeft});
                       y += 9;
                       y = figures(band, y, width,
                                   {{QStringLiteral("ค่างวดที่ถึงกำหนดแล้วยังไม่ชำระ (รวมภาษี)"), baht(payoff.overdue)},
                                    {QStringLiteral("เบี้ยปรับชำระล่าช้า"), baht(standing.lateCharges)},
                                    {QStringLiteral("เงินต้นคงเหลือของงวดที่ยังไม่ถึงกำหนด"), baht(payoff.principalLeft)},
                                    {QStringLiteral("ดอกเบี้ยที่ยังไม่ถึงกำหนด"), baht(payoff.interestNotDue)},
                                    {QStringLiteral("ส่วนลดดอกเบี้ย %1 %").arg(QString::number(payoff.discountPercent, 'f', 0)),
                                     QStringLiteral("-") + baht(payoff.discount)},
                                    {QStringLiteral("ภาษีมูลค่าเพิ่ม"), baht(payoff.vat)},
                                    {QStringLiteral("หัก ชำระล่วงหน้าแล้ว"), QStringLiteral("-") + baht(payoff.paidAhead)},
                                    {QStringLiteral("ยอดชำระเพื่อปิดบัญชี"), baht(total)}},
                                   true);
                       band.text(0, y, width, 6, QStringLiteral("(") + PrintedAmountInWords(ToBaht(total)) + QStringLiteral(")"),
                                 {10.5, true, kLeft});
                       y += 8;
                       band.text(0, y, width, 6, QStringLiteral("ยอดนี้ใช้ได้เฉพาะวันที่ ") + ThaiDateText(day),
                                 {10, false, kLeft});
                       y += 8;
                       return promptPayCode(band, y, width, promptPay, total);
                   });
}

std::optional<LaidOutDocument> LayOutHpNotice(Connection& connection, const QString& number)
{
    const std::optional<HpContract> contract = LoadHpContract(connection, number);
    if (!contract || !contract->noticeDate.isValid())
        return std::nullopt;
    const HpRules rules = ReadHpRules(connection);
    const QDate day = contract->noticeDate;
    const HpStanding standing = StandingOn(connection, *contract, day, rules);
    const HpPayoff payoff = PayoffOn(standing.table, standing.paid, day, contract->terms.vatRate, rules);
    const CompanySettings company = ReadCompanySettings(connection);
    return onePage(company, QStringLiteral("หนังสือบอกกล่าวบอกเลิกสัญญาเช่าซื้อ"), number, false, PaperKind::SalesDocument,
                   [&](Band& band, double y, double width) {
                       const QStringList lines{
                           QStringLiteral("วันที่ ") + ThaiDateText(day),
                           QStringLiteral("เรียน %1 (ผู้เช่าซื้อ)%2")
                               .arg(contract->hirerName,
                                    contract->guarantorName.isEmpty()
                                        ? QString()
                                        : QStringLiteral(" และ %1 (ผู้ค้ำประกัน)").arg(contract->guarantorName)),
                           QStringLiteral("เรื่อง บอกเลิกสัญญาเช่าซื้อเลขที่ %1  รถ %2 %3")
                               .arg(contract->number, contract->vehicleCode, contract->vehicleName),
                           QString(),
                           QStringLiteral("ท่านผิดนัดชำระค่างวด %1 งวดติดต่อกัน นับแต่งวดที่ %2 ยอดค้างชำระ %3 บาท "
                                          "เบี้ยปรับ %4 บาท")
                               .arg(standing.missed)
                               .arg(standing.oldestUnpaid)
                               .arg(baht(standing.overdue), baht(standing.lateCharges)),
                           QStringLiteral("ผู้ให้เช่าซื้อจึงขอบอกเลิกสัญญาและกลับเข้าครอบครองรถคันดังกล่าว"),
                           QStringLiteral("ผู้ให้เช่าซื้อจะขายรถได้ไม่ก่อนวันที่ %1 (%2 วันนับจากวันที่หนังสือนี้)")
                               .arg(ThaiDateText(standing.sellFrom))
                               .arg(rules.noticeDays),
                           QStringLiteral("ภายในกำหนดดังกล่าว ท่านมีสิทธิ์ซื้อรถคืนโดยชำระยอดปิดบัญชี ณ วันที่หนังสือนี้ "
                                          "%1 บาท (หลังหักส่วนลดดอกเบี้ยที่ยังไม่ถึงกำหนด %2 %)")
                               .arg(baht(payoff.total + standing.lateCharges),
                                    QString::number(payoff.discountPercent, 'f', 0)),
                       };
                       for (const QString& line : lines) {
                           band.text(0, y, width, 12, line, {10.5, false, kLeft, true});
                           y += line.isEmpty() ? 4 : 9;
                       }
                       return signatures(band, y + 6, width, {QStringLiteral("ผู้ให้เช่าซื้อ")});
                   });
}

} // namespace vt
