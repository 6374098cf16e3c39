#pragma once

#include "trading/trade_arithmetic.h"

#include <QString>
#include <QStringList>

namespace vt {

// What the buy/sell window shows differently for each document kind.
struct TradeWindowKind
{
    TradeKind kind = TradeKind::SaleFlat;
    QString titleWords;
    QString partyCodeLabel;
    QString partyNameLabel;
    QString staffLabel;
    QString referenceLabel;
    bool documentDiscount = true; // the document-discount field and its total
    bool vatTotal = false;
    QString quantityLabel;
    QString priceLabel;
    bool lineReferences = true; // the contract reference and second description of sale lines
    QString defaultPriceColumn; // project column the line's unit price starts from
    QStringList printButtons;   // empty for purchases: they have no printed form
};

TradeWindowKind TradeWindowKindFor(TradeKind kind);

// The window title: the kind's words, then the company's name and first two address lines.
QString TradeWindowTitle(const TradeWindowKind& kind, const QString& companyName, const QString& address1,
                         const QString& address2);

} // namespace vt
