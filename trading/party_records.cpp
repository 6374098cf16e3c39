/*
 * Reads and writes the customer and supplier tables, which share one column layout, through the
 * Sql builder: lookups by code or name, a name-ordered list whole or by page with its length and a
 * party's place in it, and an insert or update. Every statement gets its table name through
 * partyTable. Paging, FindPartyInList and PartyPosition all use one order, name then code, so a
 * party's position is its offset among the pages.
 */
#include "trading/party_records.h"

#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "registers/party_tax.h"

namespace vt {

namespace {

// Only the two party tables ever reach the statement text.
QString partyTable(const QString& table)
{
    // A table name cannot be bound and is pasted into the statement text, so any other name throws
    // DbError of kind Other before a statement is built.
    if (table != QLatin1String("customer") && table != QLatin1String("supply"))
        throw DbError(DbErrorKind::Other, QStringLiteral("ไม่รู้จักตาราง %1").arg(table));
    return table;
}

std::optional<QSqlRecord> firstRow(const Rows& rows)
{
    // An empty result gives nullopt; otherwise only the first row is kept, so the statement's
    // ordering decides which row that is.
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

// The prefix gets a '%' appended for LIKE, so its own '%' or '_' also act as wildcards and an
// empty prefix matches every party; sorting by name makes the result the alphabetically first
// match.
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

Rows PartyPage(Connection& connection, const QString& table, qsizetype offset, qsizetype count)
{
    // The code breaks ties between equal names, so consecutive offsets follow one fixed order and
    // pages neither repeat nor skip a party.
    return Sql(connection)
        .add(QStringLiteral(" select cust_no, cust_name from %1 ").arg(partyTable(table)))
        .add(QStringLiteral(" order by cust_name, cust_no limit :p_page offset :p_skipped "))
        .bind(QStringLiteral("p_page"), qlonglong(count))
        .bind(QStringLiteral("p_skipped"), qlonglong(offset))
        .open();
}

qsizetype PartyCount(Connection& connection, const QString& table)
{
    return qsizetype(Sql(connection)
                         .add(QStringLiteral(" select count(*) as parties from %1 ").arg(partyTable(table)))
                         .open()
                         .number(0, QStringLiteral("parties")));
}

std::optional<QSqlRecord> FindPartyInList(Connection& connection, const QString& table, bool byName,
                                          const QString& text)
{
    Sql statement(connection);
    statement.add(QStringLiteral(" select cust_no, cust_name from %1 where ").arg(partyTable(table)));
    // By name, the first text.size() characters of the name are compared upper-cased, a prefix
    // test, and an empty text matches every party; by code the whole code must match.
    if (byName)
        statement.add(QStringLiteral(" upper(substr(cust_name, 1, :p_length)) = upper(:p_text) "))
            .bind(QStringLiteral("p_length"), qlonglong(text.size()));
    else
        statement.add(QStringLiteral(" upper(cust_no) = upper(:p_text) "));
    return firstRow(statement.add(QStringLiteral(" order by cust_name, cust_no limit 1 "))
                        .bind(QStringLiteral("p_text"), text)
                        .open());
}

qsizetype PartyPosition(Connection& connection, const QString& table, const QString& name,
                        const QString& code)
{
    // Counts the parties that come before this one in name-then-code order, its zero-based place:
    // with A/2, B/1 and B/3, the party B/3 gets 1 + 1 = 2.
    return qsizetype(
        Sql(connection)
            .add(QStringLiteral(" select count(*) as parties from %1 ").arg(partyTable(table)))
            .add(QStringLiteral(" where cust_name <:p_name or (cust_name =:p_name and cust_no <:p_code) "))
            .bind(QStringLiteral("p_name"), name)
            .bind(QStringLiteral("p_code"), code)
            .open()
            .number(0, QStringLiteral("parties")));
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
               const std::optional<QString>& originalCode, const QSqlRecord& read)
{
    const ColumnValues values = PartyColumnValues(party);
    Transaction transaction(connection);
    // No original code means a new party; otherwise the key is the original code, so an update may
    // also change the code itself.
    if (!originalCode) {
        InsertStatement(connection, partyTable(table), values).exec();
    } else {
        const ColumnValues key{{QStringLiteral("cust_no"), *originalCode}};
        // The update's condition carries the key and the values read when editing began, and
        // ExecOptimistic also gets a select of the same key.
        Sql update =
            UpdateStatement(connection, partyTable(table), values, KeyAndReadValues(key, values, read));
        Sql stillThere = SelectByKey(connection, table, key);
        ExecOptimistic(update, stillThere);
    }
    // Written inside the same transaction, with both the new code and the original one.
    WritePartyTaxIdentity(connection, table, party.code, originalCode, party.tax);
    // Reached only when every step above returned without throwing.
    transaction.commit();
}

} // namespace vt
