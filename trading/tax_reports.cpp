#include "trading/tax_reports.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/sql.h"
#include "data/tax_identity.h"

namespace vt {

namespace {

const QString kAmountMask = QStringLiteral("##,###,##0.00");

ReportDefinition taxReport(const QString& name, const QString& title, const QString& printTitle,
                           const QString& monthCaption, const QString& dateCaption, const QString& table,
                           const QString& kindDigit)
{
    ReportDefinition report;
    report.name = name;
    report.title = title;
    report.printTitle = printTitle;
    report.parameters = {{QStringLiteral("month"), monthCaption, ReportParameter::Kind::Month, {}, [] {
                              const QDate today = Clock::today();
                              return ReportMonth(QString::number(today.month()),
                                                 QString::number(today.year() + 543));
                          }}};
    report.query = [table, kindDigit](Connection& connection, const ReportValues& values) {
        const QString month = values.value(QStringLiteral("month"));
        return TaxReportRows(connection, table, kindDigit, MonthOf(month), YearOf(month));
    };
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    report.columns = {
        {dateCaption, QStringLiteral("inv_date"), {}, left, 10},
        {QStringLiteral("เลขที่"), QStringLiteral("inv_no"), {}, left, 13},
        {QStringLiteral("รายการ"), QStringLiteral("cust_name"), {}, left, 0},
        {QStringLiteral("มูลค่าสินค้า/บริการ"), QStringLiteral("total"), kAmountMask, right, 14},
        {QStringLiteral("ภาษีมูลค่าเพิ่ม"), QStringLiteral("tax"), kAmountMask, right, 13},
        // A registered party's number and place, which the Revenue Department's report form lists.
        {QStringLiteral("เลขประจำตัวผู้เสียภาษี"), QStringLiteral("tax_id"), {}, left, 14},
        GridColumn::Computed(
            QStringLiteral("สำนักงานใหญ่/สาขา"),
            [](const Rows& rows, qsizetype row) {
                const TaxIdentity party{rows.text(row, QStringLiteral("tax_id")).trimmed(),
                                        rows.text(row, QStringLiteral("branch")).trimmed()};
                return party.hasTaxId() ? party.branchText() : QString();
            },
            13),
    };
    report.columns[0].printCaption = QStringLiteral("วัน/เดือน/ปี");
    report.columns[1].printCaption = QStringLiteral("เลขใบสำคัญ");
    report.summed = {QStringLiteral("total"), QStringLiteral("tax")};
    report.sumDecimals = 4;
    report.sumMask = QStringLiteral("##,###,#00.00");
    report.endCaption = QStringLiteral("รวม");
    report.pageTotalCaption = QStringLiteral("รวม");
    // Every page carries the month's totals, not the page's.
    report.pageTotalsAreReportTotals = true;
    report.grandTotalCaption = QStringLiteral("ยอดรวมทั้งหมด");
    report.pageGrandTotal = QStringLiteral("ยอดรวมทั้งสิ้น : {total} บาท");
    report.pageHeader = QStringLiteral("หน้า {page}");
    report.pageFooter.clear();
    report.heading = [](Connection& connection) {
        const CompanySettings company = ReadCompanySettings(connection);
        return QStringList{QStringLiteral("ชื่อสถานประกอบการ  ") + company.name.trimmed(),
                           QStringLiteral("เลขประจำตัวผู้เสียภาษี  ") + company.taxId.trimmed(),
                           QStringLiteral("(ใช้อ้างอิงเท่านั้น ไม่สามารถยื่นหน่วยราชการโดยตรงได้)")};
    };
    report.rerunOnChange = true;
    return report;
}

} // namespace

QString TaxReportStatement(const QString& table)
{
    // The table is one of two fixed names. The conditions repeat the expressions of the
    // document-period index word for word, so the month is found through it, not by a scan.
    Q_ASSERT(table == QLatin1String("order0") || table == QLatin1String("invoice"));
    const QString partyTax =
        table == QLatin1String("invoice") ? QStringLiteral("customer_tax") : QStringLiteral("supply_tax");
    return QStringLiteral(" select inv_date, inv_no, cust_name, total, tax, p.tax_id, p.branch ") +
           QStringLiteral(" from ") + table + QStringLiteral(" left join ") + partyTax +
           QStringLiteral(" p on p.cust_no = ") + table + QStringLiteral(".cust_no ") +
           QStringLiteral(" where substr(inv_date, 7, 4) = :mBegin ") +
           QStringLiteral(" and substr(inv_date, 4, 2) = :mEnd ") +
           QStringLiteral(" and substr(inv_no, 5, 1) = :mgroup ") + QStringLiteral(" order by inv_no desc ");
}

Rows TaxReportRows(Connection& connection, const QString& table, const QString& kindDigit,
                   const QString& month, const QString& year)
{
    return Sql(connection)
        .add(TaxReportStatement(table))
        .bind(QStringLiteral("mBegin"), year)
        .bind(QStringLiteral("mEnd"), month)
        .bind(QStringLiteral("mgroup"), kindDigit)
        .open();
}

const ReportDefinition& PurchaseTaxReport()
{
    static const ReportDefinition report = taxReport(
        QStringLiteral("TbTax"), QStringLiteral(" รายงานภาษีซื้อ"), QStringLiteral("เอกสารอ้างอิงบัญชีรายงานภาษีซื้อ"),
        QStringLiteral("ภาษีซื้อเดือน"), QStringLiteral("วันที่"), QStringLiteral("order0"), QStringLiteral("4"));
    return report;
}

const ReportDefinition& SalesTaxReport()
{
    // The sales window heads its date column "วีนที่", as it always has.
    static const ReportDefinition report =
        taxReport(QStringLiteral("TsTax2"), QStringLiteral(" รายงานภาษีขาย"),
                  QStringLiteral("เอกสารอ้างอิงบัญชีรายงานภาษีขาย"), QStringLiteral("ภาษีขายเดือน"),
                  QStringLiteral("วีนที่"), QStringLiteral("invoice"), QStringLiteral("2"));
    return report;
}

} // namespace vt
