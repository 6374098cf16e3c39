#include "billing/sales_document.h"

#include "data/connection.h"
#include "data/sql.h"
#include "registers/party_tax.h"
#include "trading/trade_arithmetic.h"

namespace vt {

SalesDocument LoadSalesDocument(Connection& connection, const QString& number)
{
    SalesDocument document;
    document.dataFolder = connection.settings().DataFolder;
    const Rows header = Sql(connection)
                            .add(QStringLiteral("select * from Invoice where Inv_No = :mInv_No "))
                            .bind(QStringLiteral("mInv_No"), number)
                            .open();
    if (!header.isEmpty())
        document.header = header.at(0);
    document.lines = Sql(connection)
                         .add(QStringLiteral("select * from Invoice1 where Inv_No =:mInv_No order by auto "))
                         .bind(QStringLiteral("mInv_No"), number)
                         .open()
                         .records();
    const Rows customer =
        Sql(connection)
            .add(QStringLiteral("select * from customer where Cust_No =:mCust_No "))
            .bind(QStringLiteral("mCust_No"), document.header.value(QStringLiteral("cust_no")).toString())
            .open();
    if (!customer.isEmpty()) {
        document.customer = customer.at(0);
        document.buyer = PartyTaxIdentity(connection, QStringLiteral("customer"),
                                          document.customer.value(QStringLiteral("cust_no")).toString());
    }
    document.company = ReadCompanySettings(connection);
    return document;
}

SalesAmounts SalesAmountsFor(const SalesDocument& document, int documentKind)
{
    QList<StoredLine> lines;
    for (const QSqlRecord& line : document.lines)
        lines.append({line.value(QStringLiteral("pro_qty")).toDouble(),
                      line.value(QStringLiteral("unit_price")).toDouble(),
                      line.value(QStringLiteral("discount")).toDouble(),
                      line.value(QStringLiteral("tax_rate")).toDouble()});
    const TradeKind kind = documentKind == 2 ? TradeKind::SaleVat : TradeKind::SaleFlat;
    const DocumentTotals totals =
        DocumentTotalsFor(lines, kind, OptionCode(document.company.vatType),
                          document.header.value(QStringLiteral("discount")).toDouble());
    SalesAmounts amounts;
    amounts.sum = totals.total;
    amounts.discount = totals.discount;
    amounts.vat = totals.tax;
    amounts.afterDiscount = totals.total - totals.discount;
    amounts.grandTotal = totals.sumTotal;
    return amounts;
}

std::optional<SalesLayout> SalesLayoutForSetting(int line5)
{
    return SalesLayoutForSetting(QString::number(line5));
}

std::optional<SalesLayout> SalesLayoutForSetting(const QString& line5)
{
    static const QHash<QString, SalesLayout> layouts{
        {QStringLiteral("0"), SalesLayout::DO9s}, {QStringLiteral("1"), SalesLayout::DO8},
        {QStringLiteral("2"), SalesLayout::DO9},  {QStringLiteral("3"), SalesLayout::DO9},
        {QStringLiteral("4"), SalesLayout::DO2},  {QStringLiteral("5"), SalesLayout::DO1},
        {QStringLiteral("6"), SalesLayout::DO8}};
    const auto found = layouts.find(line5);
    if (found == layouts.end())
        return std::nullopt;
    return *found;
}

QString SalesLayoutName(SalesLayout layout)
{
    switch (layout) {
    case SalesLayout::DO8:
        return QStringLiteral("TPrnDO8");
    case SalesLayout::DO9:
        return QStringLiteral("TPrnDO9");
    case SalesLayout::DO9s:
        return QStringLiteral("TPrnDO9s");
    case SalesLayout::DO2:
        return QStringLiteral("TPrnDO2");
    case SalesLayout::DO1:
        return QStringLiteral("TPrnDO1");
    }
    return {};
}

} // namespace vt
