#include "trading/party_records.h"

#include "data/sql.h"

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
    Sql statement(connection);
    if (originalCode) {
        statement.add(QStringLiteral(" update %1 set ").arg(partyTable(table)))
            .add(QStringLiteral(" cust_no=:pcust_no,cust_name=:pcust_name,cust_add1=:pcust_add1, "))
            .add(QStringLiteral(" cust_add2=:pcust_add2,cust_add4=:pcust_add4,cust_zip=:pcust_zip, "))
            .add(QStringLiteral(" cust_tel=:pcust_tel,cust_fax=:pcust_fax,cust_cre=:pcust_cre, "))
            .add(QStringLiteral(" cust_disc=:pcust_disc,cust_group=:pcust_group "))
            .add(QStringLiteral(" where cust_no =:pocust_no "))
            .bind(QStringLiteral("pocust_no"), *originalCode);
    } else {
        statement.add(QStringLiteral(" insert into %1 ").arg(partyTable(table)))
            .add(QStringLiteral(" (cust_no,cust_name,cust_add1,cust_add2, "))
            .add(QStringLiteral(" cust_add4,cust_zip,cust_tel,cust_fax,cust_cre,cust_disc,cust_group ) "))
            .add(QStringLiteral(" values "))
            .add(QStringLiteral(" (:pcust_no,:pcust_name,:pcust_add1,:pcust_add2,:pcust_add4,:pcust_zip, "))
            .add(QStringLiteral(" :pcust_tel,:pcust_fax,:pcust_cre,:pcust_disc,:pcust_group ) "));
    }
    statement.bind(QStringLiteral("pcust_no"), party.code)
        .bind(QStringLiteral("pcust_name"), party.name)
        .bind(QStringLiteral("pcust_add1"), party.address1)
        .bind(QStringLiteral("pcust_add2"), party.address2)
        .bind(QStringLiteral("pcust_add4"), party.province)
        .bind(QStringLiteral("pcust_zip"), party.postcode)
        .bind(QStringLiteral("pcust_tel"), party.phone)
        .bind(QStringLiteral("pcust_fax"), party.fax)
        .bind(QStringLiteral("pcust_cre"), party.creditTerm)
        .bind(QStringLiteral("pcust_disc"), 0.0)
        .bind(QStringLiteral("pcust_group"), party.grade);
    if (statement.exec() == 0)
        throw DbError(DbErrorKind::DeletedByOtherUser, QStringLiteral("ไม่พบข้อมูล"));
}

} // namespace vt
