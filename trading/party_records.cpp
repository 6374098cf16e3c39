#include "trading/party_records.h"

#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "registers/party_tax.h"

namespace vt {

namespace {

// Only the two party tables ever reach the statement text.
QString partyTable(const QString& table)
{
    if (table != QLatin1String("customer") && table != QLatin1String("supply"))
        throw DbError(DbErrorKind::Other, QStringLiteral("ไม่รู้จักตาราง %1").arg(table));
    return table;
}

std::optional<QSqlRecord> firstRow(const Rows& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return rows.at(0);
}

} // namespace

std::optional<QSqlRecord> FindParty(Connection& connection, const QString& table, const QString& code)
{
    return firstRow(
        Sql(connection)
            .add(QStringLiteral(" select * from %1 where cust_no =:m_cust_no ").arg(partyTable(table)))
            .bind(QStringLiteral("m_cust_no"), code)
            .open());
}

std::optional<QSqlRecord> FindPartyByNamePrefix(Connection& connection, const QString& table,
                                                const QString& prefix)
{
    return firstRow(
        Sql(connection)
            .add(QStringLiteral(" select * from %1 where cust_name like :m_cust_no ").arg(partyTable(table)))
            .add(QStringLiteral(" order by cust_name "))
            .bind(QStringLiteral("m_cust_no"), QString(prefix + QLatin1Char('%')))
            .open());
}

Rows PartyList(Connection& connection, const QString& table)
{
    return Sql(connection)
        .add(QStringLiteral(" select cust_no, cust_name from %1 order by cust_name ").arg(partyTable(table)))
        .open();
}

bool PartyCodeTaken(Connection& connection, const QString& table, const QString& code)
{
    return !Sql(connection)
                .add(QStringLiteral(" select cust_no from %1 where cust_no =:pcust_no ")
                         .arg(partyTable(table)))
                .bind(QStringLiteral("pcust_no"), code)
                .open()
                .isEmpty();
}

void SaveParty(Connection& connection, const QString& table, const PartyFields& party,
               const std::optional<QString>& originalCode)
{
    const ColumnValues values = PartyColumnValues(party);
    Transaction transaction(connection);
    if (!originalCode) {
        InsertStatement(connection, partyTable(table), values).exec();
    } else {
        const ColumnValues key{{QStringLiteral("cust_no"), *originalCode}};
        Sql update = UpdateStatement(connection, partyTable(table), values, key);
        Sql stillThere = SelectByKey(connection, table, key);
        ExecOptimistic(update, stillThere);
    }
    WritePartyTaxIdentity(connection, table, party.code, originalCode, party.tax);
    transaction.commit();
}

} // namespace vt
