#pragma once

#include "data/tax_identity.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vt {

// One document that carries VAT, as the Revenue Department's sales and purchase tax reports list
// it: a tax invoice, or a credit note with its amounts below zero. Each subsystem finds its own.
struct TaxDocument
{
    QDate date;
    QString number;
    // The buyer (sales) or the seller (purchases), and its tax number and place when registered.
    QString party;
    TaxIdentity identity = {QString(), QString()};
    double value = 0; // before VAT
    double vat = 0;
    // The other party's own number for the document (a supplier's tax invoice), where it was typed.
    QString reference = {};
    // A cancelled tax invoice keeps its place in the report with nothing to pay.
    bool cancelled = false;
};

using TaxDocuments = QList<TaxDocument>;

// The day a Thai date text names, without a message; invalid when it names none.
inline QDate TaxDocumentDate(const QString& thaiDate)
{
    if (thaiDate.size() != 10)
        return {};
    return QDate(thaiDate.mid(6, 4).toInt() - 543, thaiDate.mid(3, 2).toInt(), thaiDate.left(2).toInt());
}

} // namespace vt
