#include "registers/party_tax.h"

#include "data/table_statements.h"

namespace vt {

namespace {

const QString kCode = QStringLiteral("cust_no");

// Only our own two tables ever reach the statement text.
QString taxTableOf(const QString& partyTable)
{
    const QString table = PartyTaxTable(partyTable);
    if (table.isEmpty())
        throw DbError(DbErrorKind::Other, QStringLiteral("ไม่รู้จักตาราง %1").arg(partyTable));
    return table;
}

} // namespace

QString PartyTaxTable(const QString& partyTable)
{
    if (partyTable == QLatin1String("customer"))
        return QStringLiteral("customer_tax");
    if (partyTable == QLatin1String("supply"))
        return QStringLiteral("supply_tax");
    return {};
}

TaxIdentity PartyTaxIdentity(Connection& connection, const QString& partyTable, const QString& code)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select tax_id, branch from %1 ").arg(taxTableOf(partyTable)))
                          .add(QStringLiteral(" where cust_no =:m_cust_no "))
                          .bind(QStringLiteral("m_cust_no"), code)
                          .open();
    TaxIdentity identity;
    if (rows.isEmpty())
        return identity;
    identity.taxId = rows.text(0, QStringLiteral("tax_id")).trimmed();
    if (const QString branch = rows.text(0, QStringLiteral("branch")); !branch.isEmpty())
        identity.branch = branch;
    return identity;
}

void WritePartyTaxIdentity(Connection& connection, const QString& partyTable, const QString& code,
                           const std::optional<QString>& originalCode, const TaxIdentity& identity)
{
    const QString table = taxTableOf(partyTable);
    if (originalCode && *originalCode != code)
        DeleteStatement(connection, table, {{kCode, *originalCode}}).exec();
    DeleteStatement(connection, table, {{kCode, code}}).exec();
    if (identity.isEmpty())
        return;
    InsertStatement(connection, table,
                    {{kCode, code},
                     {QStringLiteral("tax_id"), identity.taxId},
                     {QStringLiteral("branch"), identity.branch}})
        .exec();
}

void DeletePartyTaxIdentity(Connection& connection, const QString& partyTable, const QString& code)
{
    if (const QString table = PartyTaxTable(partyTable); !table.isEmpty())
        DeleteStatement(connection, table, {{kCode, code}}).exec();
}

} // namespace vt
