#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vt {

// Document kinds: the digit in INV_TYPE and in position 5 of the document number.
enum class TradeKind
{
    SaleFlat = 1,
    SaleVat = 2,
    PurchaseFlat = 3,
    PurchaseVat = 4
};

inline bool IsSale(TradeKind kind)
{
    return kind == TradeKind::SaleFlat || kind == TradeKind::SaleVat;
}
inline bool HasVat(TradeKind kind)
{
    return kind == TradeKind::SaleVat || kind == TradeKind::PurchaseVat;
}
inline QString KindDigit(TradeKind kind)
{
    return QString::number(int(kind));
}

// The kind a sale or purchase gets from the company's tax system (HAVE_VAT "1" = VAT kinds).
TradeKind TradeKindFor(bool sale, const QString& haveVat);

inline constexpr double kVatRate = 7.0;
// Stock-posting codes carried by every line.
inline constexpr double kStockOut = 1.0;
inline constexpr double kStockIn = 2.0;
inline constexpr double kNoStock = 0.0;

struct LineAmounts
{
    double price = 0; // net of the line discount
    double tax = 0;
    double total = 0;
};

// One line's amounts; typeVat is velmosys.TYPE_VAT ("0" prices exclude VAT, "1" include it).
LineAmounts LineAmountsFor(double quantity, double unitPrice, double discountPercent, TradeKind kind,
                           const QString& typeVat);

struct StoredLine
{
    double quantity = 0;
    double unitPrice = 0;
    double discountPercent = 0;
    double taxRate = kVatRate;
};

struct DocumentTotals
{
    double total = 0;
    double discount = 0;
    double tax = 0;
    double sumTotal = 0;
};

// The header totals from the stored lines; nothing is rounded. The VAT kinds carry no document
// discount, the kinds without VAT never charge VAT.
DocumentTotals DocumentTotalsFor(const QList<StoredLine>& lines, TradeKind kind, const QString& typeVat,
                                 double documentDiscount);

// Each line's share of a document's grand total, in whole ten-thousandths of a baht that are
// always whole satang: in proportion to the lines' amounts (TOTAL, VAT included), so that the
// document's discount and VAT are shared out with them. The shares are rounded to the satang by the
// largest remainder, so that printed to two decimals they add up to the grand total as printed.
// Lines whose amounts add up to nothing share the grand total equally.
QList<qint64> DocumentShares(double grandTotal, const QList<double>& lineAmounts);

// P_BILL: "0", the Buddhist year's last two digits and the month of the due date, the kind digit
// and the party code; the billing windows group documents by it.
QString BillingKey(const QString& dueDate, const QString& documentNumber, const QString& partyCode);

// Whether a vehicle line may change from oldQuantity to newQuantity given the vehicle's
// available quantity: a sale may not take more than is there, a purchase may not be cut below
// what has since left.
bool StockCheckAllows(bool sale, double available, double oldQuantity, double newQuantity);

// The unit price a sale line gets when its quantity is confirmed. `thresholds` are scale.SCALE1 …
// SCALE5, ascending. Tier 1 is the vehicle's sale price; the registry keeps no price for tiers 2
// to 5, so such a quantity keeps the price shown. nullopt below SCALE1: the price must be typed.
std::optional<double> TierUnitPrice(double quantity, const QList<double>& thresholds, double salePrice,
                                    double shownPrice);

} // namespace vt
