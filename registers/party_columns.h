#pragma once

#include "data/table_statements.h"
#include "data/tax_identity.h"

#include <QString>

namespace vt {

// What is written of a party (customer, supplier, driver or caretaker: one layout), by the
// register windows and by the document windows that add or edit a party in place.
struct PartyFields
{
    QString code;
    QString name;
    QString address1;
    QString address2;
    QString province; // cust_add4
    QString postcode;
    QString phone;
    QString fax;
    QString creditTerm;
    QString grade;
    // Kept beside the party row (registers/party_tax.h), customers and suppliers only.
    TaxIdentity tax;
};

// The party's columns and values, in the order they are written; the hidden discount is always 0.
ColumnValues PartyColumnValues(const PartyFields& party);

} // namespace vt
