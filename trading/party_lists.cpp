#include "trading/party_lists.h"

#include "data/sql.h"

namespace vt {

namespace {

ReportDefinition partyList(const QString& name, const QString& title, const QString& table)
{
    ReportDefinition report;
    report.name = name;
    report.title = title;
    report.query = [table](Connection& connection, const ReportValues&) {
        // The table name is one of two fixed names, never user input.
        return Sql(connection)
            .add(QStringLiteral("select * from ") + table + QStringLiteral(" order by cust_name"))
            .open();
    };
    // Both lists head the name column "ชื่อลูกค้า"; the address line runs on without a heading.
    report.columns = {
        GridColumn::RowNumber(QStringLiteral("ที่"), 4),
        {QStringLiteral("รหัส"), QStringLiteral("cust_no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 6},
        {QStringLiteral("ชื่อลูกค้า"), QStringLiteral("cust_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 34},
        GridColumn::Computed(QString(), PartyAddressLine),
    };
    report.straightToPreview = true;
    return report;
}

} // namespace

const ReportDefinition& SupplierListReport()
{
    static const ReportDefinition report = partyList(
        QStringLiteral("Trep_supply"), QStringLiteral("รายงานทะเบียนผู้ขาย"), QStringLiteral("supply"));
    return report;
}

const ReportDefinition& CustomerListReport()
{
    static const ReportDefinition report = partyList(
        QStringLiteral("Trep_cust"), QStringLiteral("รายงานทะเบียนลูกค้า"), QStringLiteral("customer"));
    return report;
}

QString PartyAddressLine(const Rows& rows, qsizetype row)
{
    auto part = [&](const char* column) { return rows.text(row, QString::fromLatin1(column)).trimmed(); };
    QString line = part("cust_add1");
    for (const char* column : {"cust_add2", "cust_add4", "cust_zip"})
        if (const QString value = part(column); !value.isEmpty())
            line += QLatin1Char(' ') + value;
    if (const QString telephone = part("cust_tel"); !telephone.isEmpty())
        line += QStringLiteral(" Tel. ") + telephone;
    if (const QString fax = part("cust_fax"); !fax.isEmpty())
        line += QStringLiteral(" Fax. ") + fax;
    return line;
}

} // namespace vt
