#pragma once

#include "data/sql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace vt {

// A row named by its table, key column and key value; table and column come from the program.
struct RowKey
{
    QString table;
    QString column;
    QVariant key;
};

// What a write does to something kept in stock (a vehicle, a part): how far it changes the quantity
// still available (-2 takes two units, +1 gives one back) and how that quantity is read.
struct StockClaim
{
    RowKey item; // the item's own row: project.pro_no, product.pro_no
    double change = 0;
    std::function<double(Connection&)> available;
};

// Every write of a document (a line of a sale or purchase, a rental, the parts of a repair job)
// goes through this guard, so that two workstations can never both pass a check only one may pass:
//
//     DocumentWriteGuard guard(connection, RowKey{header table, number column, number});
//     if (!guard.claim(stock claims))      // locked and counted again: refuse, nothing written
//         return NotEnoughStock;
//     … write the lines; guard.requireRow(touched) where a statement must find its row …
//     … read the lines again, update the header's totals; guard.requireRow(touched) …
//     guard.commit();
//
// The guard opens the write transaction and locks the header row (PostgreSQL: select … for update;
// SQLite: the transaction itself holds the write lock), so writes of one document run one after
// another and totals summed inside it see every line. A header that is gone is refused with
// DeletedByOtherUser, naming the document. Without commit() everything is rolled back.
class DocumentWriteGuard
{
public:
    // header: none for a document that is written as one new row (a new rental). document: the
    // number the user knows it by, where the header's key is not that number.
    explicit DocumentWriteGuard(Connection& connection, const std::optional<RowKey>& header = std::nullopt,
                                const QString& document = {});
    DocumentWriteGuard(const DocumentWriteGuard&) = delete;
    DocumentWriteGuard& operator=(const DocumentWriteGuard&) = delete;

    // Locks each item the write takes from (in one order for every workstation, so two never wait
    // for each other) and reads its available quantity again under the lock. False when a change
    // would take more than there is; nothing is locked for claims that take nothing.
    [[nodiscard]] bool claim(const QList<StockClaim>& claims);
    // A statement of the write that touched no row: its document or line was deleted meanwhile.
    // The refusal names the document.
    static void requireRow(int touched, const QString& document);
    void commit() { transaction_.commit(); }

private:
    // Locks the row; false when there is no such row.
    bool lockRow(const RowKey& row);

    Connection& connection_;
    Transaction transaction_;
};

} // namespace vt
