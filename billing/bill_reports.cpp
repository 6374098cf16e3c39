#include "billing/bill_reports.h"

#include "billing/bills.h"
#include "data/clock.h"
#include "data/tovifunc.h"

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("###,###,##0.00");

// What both reports share: a numbered list, its sum at the end, the month of the first bill under
// the title, and the page number at the foot of every page.
ReportDefinition billReport(const QString& name, const QString& title)
{
    ReportDefinition report;
    report.name = name;
    report.title = title;
    report.endCaption = QStringLiteral("รวมเป็นเงิน");
    report.sumDecimals = 4;
    report.sumMask = QStringLiteral("##,###,##0.00");
    report.grandTotalCaption = QStringLiteral("ยอดรวมทั้งหมด");
    report.headingFromRows = [](const Rows& rows) {
        return rows.isEmpty() ? QStringList{}
                              : QStringList{BillMonthLine(rows.text(0, QStringLiteral("p_bill")))};
    };
    report.buttonsNeedRows = true;
    return report;
}

GridColumn printedNumber()
{
    GridColumn number = GridColumn::RowNumber(QStringLiteral("ที่"), 4);
    number.showing = GridColumn::Showing::PrintOnly;
    return number;
}

ReportParameter typeParameter()
{
    return {QStringLiteral("type"),
            QStringLiteral(" ประเภท"),
            ReportParameter::Kind::Choice,
            BillTypeChoices(),
            {}};
}

} // namespace

const QStringList& BillTypeChoices()
{
    static const QStringList choices{QStringLiteral("ใบส่งของ"), QStringLiteral("ใบกำกับภาษี")};
    return choices;
}

const QStringList& MoneyStatusChoices()
{
    static const QStringList choices{MoneyStatusText(0), MoneyStatusText(1), MoneyStatusText(2)};
    return choices;
}

QString BillKindDigit(const QString& typeChoice, bool creditor)
{
    const bool vat = typeChoice == BillTypeChoices().at(1);
    return QString::number((vat ? 2 : 1) + (creditor ? 2 : 0));
}

const ReportDefinition& DebtorBillReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r = billReport(QStringLiteral("TP_Bill2"), QStringLiteral("รายงานการ วางบิล"));
        r.parameters = {
            {QStringLiteral("from"),
             QStringLiteral("ครบชำระวันที่"),
             ReportParameter::Kind::Date,
             {},
             [] {
                 const QDate today = Clock::today();
                 return MonthStartText(today.month(), today.year() + kBuddhistEraOffset);
             }},
            {QStringLiteral("to"),
             QStringLiteral("ถึงวันที่"),
             ReportParameter::Kind::Date,
             {},
             [] {
                 const QDate today = Clock::today();
                 return MonthEndText(today.month(), today.year() + kBuddhistEraOffset);
             }},
            typeParameter(),
            {QStringLiteral("status"),
             QStringLiteral(" กรองข้อมูลเฉพาะที่ "),
             ReportParameter::Kind::Choice,
             MoneyStatusChoices(),
             {}},
        };
        r.query = [](Connection& connection, const ReportValues& values) {
            return DebtorBillList(connection, values.value(QStringLiteral("from")),
                                  values.value(QStringLiteral("to")),
                                  BillKindDigit(values.value(QStringLiteral("type")), false),
                                  int(MoneyStatusChoices().indexOf(values.value(QStringLiteral("status")))));
        };
        GridColumn amount(QStringLiteral("เป็นเงิน"), QStringLiteral("sum_total"), kMoney, kRight, 16);
        amount.printCaption = QStringLiteral("จำนวนเงิน");
        r.columns = {printedNumber(),
                     {QStringLiteral("เลขใบวางบิล"), QStringLiteral("p_bill"), {}, kLeft, 13},
                     {QStringLiteral("ชื่อลูกค้า"), QStringLiteral("cust_name"), {}, kLeft, 0},
                     amount};
        r.summed = {QStringLiteral("sum_total")};
        return r;
    }();
    return report;
}

const ReportDefinition& CreditorBillReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r = billReport(QStringLiteral("TR_Bill"), QStringLiteral("รายงานรับ วางบิล"));
        r.parameters = {
            {QStringLiteral("month"),
             QStringLiteral("ครบชำระเดือน"),
             ReportParameter::Kind::Month,
             {},
             [] {
                 const QString today = ThaiDateText(Clock::today());
                 return ReportMonth(today.mid(3, 2), today.mid(6, 4));
             }},
            typeParameter(),
        };
        r.query = [](Connection& connection, const ReportValues& values) {
            const QString month = values.value(QStringLiteral("month"));
            return CreditorBillList(connection, MonthOf(month), YearOf(month),
                                    BillKindDigit(values.value(QStringLiteral("type")), true));
        };
        GridColumn bill(QStringLiteral("เลขที่บิล"), QStringLiteral("p_bill"), {}, kLeft, 13);
        bill.printCaption = QStringLiteral("เลขใบวางบิล");
        GridColumn amount(QStringLiteral("รวมเงิน"), QStringLiteral("s_total"), kMoney, kRight, 16);
        amount.printCaption = QStringLiteral("จำนวนเงิน");
        r.columns = {printedNumber(),
                     bill,
                     {QStringLiteral("ชื่อผู้ขาย"), QStringLiteral("cust_name"), {}, kLeft, 0},
                     amount};
        r.summed = {QStringLiteral("s_total")};
        return r;
    }();
    return report;
}

} // namespace vt
