#include "trading/vat_reports.h"

#include "billing/bills.h"
#include "data/clock.h"
#include "data/company_settings.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "rental/rent_tax_documents.h"
#include "service/repair_books.h"
#include "trading/sale_notes.h"

#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace vt {

namespace {

const QString kAmountMask = QStringLiteral("##,###,##0.00");
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;

const QStringList kColumns = {QStringLiteral("doc_date"), QStringLiteral("doc_no"),
                              QStringLiteral("party"),    QStringLiteral("tax_id"),
                              QStringLiteral("branch"),   QStringLiteral("amount"),
                              QStringLiteral("vat"),      QStringLiteral("reference")};

std::pair<QDate, QDate> monthDays(const QString& month)
{
    const QDate first(YearOf(month).toInt() - 543, MonthOf(month).toInt(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

// The report lists what the documents print: each amount to the satang, so that its totals are
// the sums of the amounts printed.
double satang(double amount)
{
    return std::round(amount * 100) / 100;
}

void sortForTheReport(TaxDocuments& documents)
{
    std::stable_sort(documents.begin(), documents.end(), [](const TaxDocument& a, const TaxDocument& b) {
        return a.date != b.date ? a.date < b.date : a.number < b.number;
    });
}

Rows rowsOf(const TaxDocuments& documents)
{
    QSqlRecord layout;
    for (const QString& column : kColumns)
        layout.append(QSqlField(column));
    QList<QVariantList> values;
    for (const TaxDocument& document : documents)
        values.append(
            {ThaiDateText(document.date), document.number,
             document.cancelled ? QStringLiteral("ยกเลิก  (%1)").arg(document.party) : document.party,
             document.identity.taxId,
             document.identity.hasTaxId() ? document.identity.branchText() : QString(),
             satang(document.value), satang(document.vat), document.reference});
    return Rows(layout, values);
}

ReportDefinition vatReport(const QString& name, const QString& title, const QString& partyCaption,
                           std::function<TaxDocuments(Connection&, const QString&)> documents)
{
    ReportDefinition report;
    report.name = name;
    report.title = title;
    report.titleFor = [title](const ReportValues& values) -> QString {
        const QString month = values.value(QStringLiteral("month"));
        if (ReportMonth(MonthOf(month), YearOf(month)) != month)
            return title;
        return title + QStringLiteral("  เดือนภาษี ") + ThaiMonthName(MonthOf(month)) + QStringLiteral(" ปี ") +
               YearOf(month);
    };
    report.parameters = {
        {QStringLiteral("month"), QStringLiteral("เดือนภาษี"), ReportParameter::Kind::Month, {}, [] {
             const QDate today = Clock::today();
             return ReportMonth(QString::number(today.month()), QString::number(today.year() + 543));
         }}};
    report.query = [documents](Connection& connection, const ReportValues& values) {
        return rowsOf(documents(connection, values.value(QStringLiteral("month"))));
    };
    report.columns = {
        GridColumn::RowNumber(QStringLiteral("ลำดับ"), 5),
        {QStringLiteral("วัน/เดือน/ปี"), QStringLiteral("doc_date"), {}, kLeft, 10},
        {QStringLiteral("เลขที่"), QStringLiteral("doc_no"), {}, kLeft, 12},
        {partyCaption, QStringLiteral("party"), {}, kLeft, 26},
        {QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร"), QStringLiteral("tax_id"), {}, kLeft, 14},
        {QStringLiteral("สถานประกอบการ"), QStringLiteral("branch"), {}, kLeft, 13},
        {QStringLiteral("มูลค่าสินค้าหรือบริการ"), QStringLiteral("amount"), kAmountMask, kRight, 14},
        {QStringLiteral("จำนวนเงินภาษีมูลค่าเพิ่ม"), QStringLiteral("vat"), kAmountMask, kRight, 13},
    };
    report.columns[6].printCaption = QStringLiteral("มูลค่า");
    report.columns[7].printCaption = QStringLiteral("ภาษี");
    report.summed = {QStringLiteral("amount"), QStringLiteral("vat")};
    report.sumDecimals = 2;
    report.sumMask = kAmountMask;
    report.endCaption = QStringLiteral("รวม");
    report.heading = [](Connection& connection) {
        const CompanySettings company = ReadCompanySettings(connection);
        return QStringList{QStringLiteral("ชื่อผู้ประกอบการ  ") + company.name.trimmed(),
                           QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร  ") + company.taxId.trimmed(),
                           QStringLiteral("ชื่อสถานประกอบการ  ") + company.name.trimmed() +
                               QStringLiteral("    ") + company.taxIdentity().branchText()};
    };
    report.paper = {279.4, 215.9};
    report.rerunOnChange = true;
    return report;
}

// Trading's one statement for its VAT documents: the documents of the kind digit dated in the
// period, read through the date-key index, with the party's tax number and place.
Rows tradeTaxRows(Connection& connection, const QString& table, const QString& kindDigit, const QDate& from,
                  const QDate& to)
{
    // Only the three fixed names reach the text.
    Q_ASSERT(table == QLatin1String("invoice") || table == QLatin1String("order0") ||
             table == QLatin1String("ordersv"));
    const QString partyTax =
        table == QLatin1String("invoice") ? QStringLiteral("customer_tax") : QStringLiteral("supply_tax");
    const QString dateKey = DateKeyExpression(QStringLiteral("d.inv_date"));
    return Sql(connection)
        .add(QStringLiteral(" select d.inv_date, d.inv_no, d.cust_name, d.total, d.tax, d.ref_order, "))
        .add(QStringLiteral(
                 " p.tax_id, p.branch, c.cancel_date from %1 d left join %2 p on p.cust_no = d.cust_no ")
                 .arg(table, partyTax))
        .add(QStringLiteral(
            " left join tax_doc_status c on c.doc_table = :doc_table and c.doc_no = d.inv_no "))
        .add(QStringLiteral(" where %1 between :mBegin and :mEnd and substr(d.inv_no, 5, 1) = :mgroup ")
                 .arg(dateKey))
        .add(QStringLiteral(" order by %1, d.inv_no ").arg(dateKey))
        .bind(QStringLiteral("mBegin"), DateKey(ThaiDateText(from)))
        .bind(QStringLiteral("mEnd"), DateKey(ThaiDateText(to)))
        .bind(QStringLiteral("mgroup"), kindDigit)
        .bind(QStringLiteral("doc_table"), table)
        .open();
}

} // namespace

TaxDocuments TradeTaxDocuments(Connection& connection, const QString& table, const QDate& from,
                               const QDate& to)
{
    const QString kindDigit = table == QLatin1String("invoice") ? QStringLiteral("2") : QStringLiteral("4");
    const Rows rows = tradeTaxRows(connection, table, kindDigit, from, to);
    TaxDocuments documents;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TaxDocument document;
        document.date = TaxDocumentDate(rows.text(i, QStringLiteral("inv_date")));
        document.number = rows.text(i, QStringLiteral("inv_no"));
        document.party = rows.text(i, QStringLiteral("cust_name"));
        document.identity = {rows.text(i, QStringLiteral("tax_id")).trimmed(),
                             rows.text(i, QStringLiteral("branch")).trimmed()};
        document.cancelled = !rows.text(i, QStringLiteral("cancel_date")).trimmed().isEmpty();
        document.value = document.cancelled ? 0.0 : rows.number(i, QStringLiteral("total"));
        document.vat = document.cancelled ? 0.0 : rows.number(i, QStringLiteral("tax"));
        document.reference = rows.text(i, QStringLiteral("ref_order")).trimmed();
        documents.append(document);
    }
    return documents;
}

TaxDocuments SalesTaxDocuments(Connection& connection, const QString& month)
{
    const auto [from, to] = monthDays(month);
    TaxDocuments documents = TradeTaxDocuments(connection, QStringLiteral("invoice"), from, to);
    documents += RentalTaxDocuments(connection, from, to);
    documents += RepairTaxDocuments(connection, from, to);
    documents += NoteTaxDocuments(connection, from, to);
    sortForTheReport(documents);
    return documents;
}

TaxDocuments PurchaseTaxDocuments(Connection& connection, const QString& month)
{
    const auto [from, to] = monthDays(month);
    TaxDocuments documents = TradeTaxDocuments(connection, QStringLiteral("order0"), from, to);
    documents += TradeTaxDocuments(connection, QStringLiteral("ordersv"), from, to);
    sortForTheReport(documents);
    return documents;
}

const ReportDefinition& SalesVatReport()
{
    static const ReportDefinition report =
        vatReport(QStringLiteral("TsTaxAll"), QStringLiteral("รายงานภาษีขาย"),
                  QStringLiteral("ชื่อผู้ซื้อสินค้า/ผู้รับบริการ"), SalesTaxDocuments);
    return report;
}

const ReportDefinition& PurchaseVatReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition definition = vatReport(QStringLiteral("TbTaxAll"), QStringLiteral("รายงานภาษีซื้อ"),
                                                QStringLiteral("ชื่อผู้ขายสินค้า/ผู้ให้บริการ"), PurchaseTaxDocuments);
        // The supplier's own number for its tax invoice, where the purchase recorded it.
        definition.columns.insert(3, {QStringLiteral("อ้างถึง"), QStringLiteral("reference"), {}, kLeft, 12});
        return definition;
    }();
    return report;
}

} // namespace vt
