#include "data/document_write.h"

#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/schema.h"

#include <QMap>

namespace vt {

namespace {

// Only names of the schema are ever put into the statement text.
void checkNames(const RowKey& row)
{
    const TableDef* table = SchemaTable(row.table);
    if (!table || !table->column(row.column))
        throw DbError(DbErrorKind::Other, QStringLiteral("ไม่มีช่อง %1 ในตาราง %2").arg(row.column, row.table));
}

DbError deletedByOtherUser(const QString& document)
{
    return {DbErrorKind::DeletedByOtherUser, NamedRefusal(lock_texts::kDeletedByOther, document)};
}

} // namespace

DocumentWriteGuard::DocumentWriteGuard(Connection& connection, const std::optional<RowKey>& header,
                                       const QString& document)
    : connection_(connection), transaction_(connection)
{
    if (header && !lockRow(*header))
        throw deletedByOtherUser(document.isEmpty() ? header->key.toString() : document);
}

bool DocumentWriteGuard::lockRow(const RowKey& row)
{
    checkNames(row);
    Sql statement(connection_);
    statement.add(QStringLiteral(" select %1 from %2 where %1 =:lock_key ").arg(row.column, row.table));
    // SQLite's write transaction already keeps every other writer out.
    if (connection_.engine() == Engine::PostgreSQL)
        statement.add(QStringLiteral(" for update "));
    return !statement.bind(QStringLiteral("lock_key"), row.key).open().isEmpty();
}

bool DocumentWriteGuard::claim(const QList<StockClaim>& claims)
{
    // Several claims on one item count as one; the map also gives every workstation the same
    // locking order.
    QMap<std::pair<QString, QString>, StockClaim> byItem;
    for (const StockClaim& claim : claims) {
        const std::pair key{claim.item.table, claim.item.key.toString()};
        auto found = byItem.find(key);
        if (found == byItem.end())
            byItem.insert(key, claim);
        else
            found->change += claim.change;
    }
    for (const StockClaim& claim : std::as_const(byItem)) {
        if (claim.change >= 0)
            continue;
        // An item missing from its register still counts its lines; an advisory lock on its name
        // keeps its writers in line all the same.
        if (!lockRow(claim.item) && connection_.engine() == Engine::PostgreSQL)
            Sql(connection_)
                .add(QStringLiteral(" select pg_advisory_xact_lock(hashtext(:lock_name)) "))
                .bind(QStringLiteral("lock_name"),
                      QString(claim.item.table + QLatin1Char('.') + claim.item.key.toString()))
                .exec();
        if (claim.available(connection_) + claim.change < 0)
            return false;
    }
    return true;
}

void DocumentWriteGuard::requireRow(int touched, const QString& document)
{
    if (touched == 0)
        throw deletedByOtherUser(document);
}

} // namespace vt
