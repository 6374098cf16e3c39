#pragma once

#include "data/keyed_order.h"
#include "data/numbering.h"
#include "data/sql.h"
#include "trading/trade_arithmetic.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vt {

class Connection;

// What the lines of a document kind carry: vehicles of the registry or parts of the parts register.
struct TradeItems
{
    QString table; // project or product
    // The quantity a line of the item may take from or must leave in stock.
    std::function<double(Connection&, const QString& code)> available;
    // Parts are counted whatever their CUT_STOCK; vehicles only when it is "1".
    bool everyItemCounted = false;
    // Parts keep their own VAT rate and get their warranty's end date on the line.
    bool ownTaxRate = false;
    bool warrantyDate = false;
    // The window title's words for purchases of these items without and with VAT; empty: the vehicles'.
    QString purchaseTitleFlat;
    QString purchaseTitleVat;
    QString picture; // the window's picture in the data folder

    bool counts(const QString& code, const QString& cutStock) const
    {
        return !code.isEmpty() && (everyItemCounted || cutStock == QLatin1String("1"));
    }
    // The rate a line of the item stores: a part's own, otherwise the standard rate (a vehicle's
    // TAX_RATE is not what its sale charges).
    double lineTaxRate(double itemRate) const { return ownTaxRate ? itemRate : kVatRate; }
};

// The tables one document kind lives in and where its number prefix comes from. The buy/sell
// window and the parts purchase window share everything below through this.
struct TradeTables
{
    QString header;      // invoice, order0, ordersv
    QString lines;       // invoice1, order1, ordersv1
    QString partyTable;  // customer or supply
    QString prefixTable; // settings table holding the prefix
    QString prefixColumn;
    TradeItems items;
};

TradeTables VehicleTradeTables(TradeKind kind);
TradeTables PartsPurchaseTables();

struct TradeDocumentSetup
{
    TradeKind kind = TradeKind::SaleFlat;
    TradeTables tables;
    QString prefix;  // four characters from the settings
    QString typeVat; // velmosys.TYPE_VAT: "0" prices exclude VAT, "1" include it

    QString head() const { return prefix + KindDigit(kind); }
    NumberSeries series() const { return {tables.header, QStringLiteral("inv_no"), head()}; }
    double stockPost() const { return IsSale(kind) ? kStockOut : kStockIn; }
    // The VAT rate a line of the item is charged: none on a document without VAT.
    double chargedTaxRate(double itemRate) const
    {
        return HasVat(kind) ? tables.items.lineTaxRate(itemRate) : 0.0;
    }
};

// What the document window sets on a header when it saves it.
struct TradeHeader
{
    QString number; // empty for a document not saved yet
    QString date;
    QString dueDate;
    QString partyCode;
    QString partyName;
    QString partyCard;
    QString partyBirth;
    QString staffCode;
    QString staffName;
    QString reference;
    QString creditTerm;
    double documentDiscount = 0; // baht, kinds without VAT only
    // A VAT sale issued in place of a cancelled one names it; empty: none.
    QString replaces;
    // The header as read when it was shown; columns the window does not set are written back
    // from it unchanged.
    QSqlRecord stored;
};

// Saves the header with totals recomputed from its stored lines, under the document's lock. A new
// document draws its number (again, when another workstation took it meanwhile). Returns the
// number, or nullopt when the numbering was refused or the document's bill was saved as received
// (the user has been told). Throws DbError when
// the engine refuses (DeletedByOtherUser when the document is gone).
std::optional<QString> SaveTradeHeader(Connection& connection, const TradeDocumentSetup& setup,
                                       const TradeHeader& header);

struct TradeLine
{
    std::optional<int> autoId; // set when an existing line is edited
    QString productCode;       // empty for a free-text item
    QString productName;
    QString unit;
    QString contractReference;
    QString secondDescription;
    double quantity = 0;
    double unitPrice = 0;
    double discountPercent = 0;
    QString cutStock;          // the vehicle's CUT_STOCK; empty for free text
    QString vatStatus;         // the vehicle's F_VAT; empty for free text
    double taxRate = kVatRate; // written when the items keep their own rate
    QString warrantyTerm;      // the part's WARN_TERM, for its warranty's end date
};

enum class LineWriteOutcome
{
    Written,
    NotEnoughStock, // the vehicle's stock, counted again under its lock, cannot bear the line
    SettledBill,    // the document's bill was saved as received (trade_document_texts::kSettledBill)
    Cancelled       // a cancelled tax document (cancel_texts::kCancelledDocument)
};
// Writes one line and the header's new totals in one transaction, after checking the stock of a
// vehicle line again under the vehicle's lock; when refused nothing changes. Throws DbError on
// failure (DeletedByOtherUser when the document or the edited line is gone), nothing changed.
LineWriteOutcome WriteTradeLine(Connection& connection, const TradeDocumentSetup& setup,
                                const QString& documentNumber, const QString& documentDate,
                                const TradeLine& line);
// Deletes one line and updates the header's totals in one transaction; DeletedByOtherUser when the
// document or the line is gone. A purchase line whose stock has since gone out (sold, rented,
// drawn) is refused as NotEnoughStock, counted under the item's lock; then nothing changes.
LineWriteOutcome DeleteTradeLine(Connection& connection, const TradeDocumentSetup& setup,
                                 const QString& documentNumber, int autoId);
// The document's totals from its stored lines and its own discount.
DocumentTotals StoredDocumentTotals(Connection& connection, const TradeDocumentSetup& setup,
                                    const QString& documentNumber);

// Numbers of the documents of this kind (its head), in number order.
QStringList TradeDocumentNumbers(Connection& connection, const TradeDocumentSetup& setup);
// Those numbers walked and paged in the database, one query per step.
KeyedOrder TradeDocumentOrder(const TradeDocumentSetup& setup);
// Up to `count` of those numbers (column inv_no) from the `offset`th on, for a list read as it scrolls.
// `total`, when known, is how many there are.
Rows TradeDocumentNumberPage(Connection& connection, const TradeDocumentSetup& setup, qsizetype offset,
                             qsizetype count, qsizetype total = -1);
// The place of `number` among those numbers, from 0; -1 when it is not one of them.
qsizetype TradeDocumentNumberRow(Connection& connection, const TradeDocumentSetup& setup,
                                 const QString& number);
// The stored header; an empty record when the document is gone.
QSqlRecord ReadTradeHeader(Connection& connection, const TradeDocumentSetup& setup,
                           const QString& documentNumber);
// The document's lines in the order they were written.
QList<QSqlRecord> ReadTradeLines(Connection& connection, const TradeDocumentSetup& setup,
                                 const QString& documentNumber);

enum class DeleteOutcome
{
    Deleted,
    HasLines,
    SettledBill,
    Cancelled,
    TaxDocument // a tax invoice, which is cancelled instead (cancel_texts::kDeleteRefused)
};
// Deletes a header that has no lines left; stock needs no reversal, being computed from lines. A
// document another workstation deleted first counts as deleted. A VAT sale is refused unless
// MayDeleteTaxDocuments allows the logged-in user.
DeleteOutcome DeleteTradeDocument(Connection& connection, const TradeDocumentSetup& setup,
                                  const QString& documentNumber);

// The item of that code, the first whose name begins with the text, and the register in code order.
std::optional<QSqlRecord> FindTradeItem(Connection& connection, const TradeItems& items, const QString& code);
std::optional<QSqlRecord> FindTradeItemByNamePrefix(Connection& connection, const TradeItems& items,
                                                    const QString& prefix);
KeyedOrder TradeItemOrder(const TradeItems& items);

inline const QString kCashTerm = QStringLiteral("สด");

namespace trade_document_texts {
// A bill saved as received (the billing windows set FG_MONEY with it) keeps its documents as paid.
inline const QString kSettledBill =
    QStringLiteral("เอกสารนี้อยู่ในบิลที่บันทึกสถานะ \"ได้รับเงินแล้ว\" ... แก้ไขหรือลบไม่ได้\n"
                   "ต้องเปลี่ยนสถานะเงินของบิลนี้ก่อน  ยังไม่ได้บันทึกข้อมูล");
} // namespace trade_document_texts

} // namespace vt
