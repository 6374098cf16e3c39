#pragma once

#include "data/keyed_order.h"

#include <QSqlRecord>
#include <QString>
#include <optional>

namespace vt {

class Connection;

// A part's quantities are never stored as a balance: they are summed from the parts-purchase lines
// that brought it in (stk_post 2) and the repair lines that drew it (stk_post 1).
struct PartMovements
{
    double opening = 0; // product.pro_total; empty counts as 0
    double received = 0;
    double drawn = 0;

    double onHand() const { return opening + received - drawn; }
    // What the parts lookup shows: the movements without the opening quantity.
    double receivedLessDrawn() const { return received - drawn; }
};

PartMovements ReadPartMovements(Connection& connection, const QString& code);
// PartMovements::receivedLessDrawn() as an expression over a query's part-code column, for lists
// that show it on every row. `codeColumn` is a fixed column name, never user input.
QString ReceivedLessDrawnExpression(const QString& codeColumn);

// The stock on hand of a part, opening quantity included: what the register, the parts drawing
// window and the parts purchase window show and check.
double PartStockOnHand(Connection& connection, const QString& code);

// A code whose first character is "0" is a service charge: it never moves stock.
bool IsServiceCharge(const QString& code);

// The parts register in code order, paged for the grids that list it.
KeyedOrder PartOrder();
std::optional<QSqlRecord> FindPart(Connection& connection, const QString& code);
// The first part in code (or name) order whose code (or name) begins with the text.
std::optional<QSqlRecord> FindPartBeginning(Connection& connection, bool byName, const QString& text);

} // namespace vt
