#pragma once

#include "data/tax_document.h"

namespace vt {

class Connection;

// The rental side's VAT documents of the days from `from` to `to` (both included), in the order
// they were entered. A VAT rental (its number in the VAT series) is a tax invoice on its document
// date for its charge and deposit; its return gives the deposit back with its VAT, a credit note
// on the return day with the amounts below zero (none when there was no deposit); a late return's
// fine is a tax invoice on the return day. The amounts follow the company's TYPE_VAT now, as the
// printed documents do. Throws DbError.
TaxDocuments RentalTaxDocuments(Connection& connection, const QDate& from, const QDate& to);

} // namespace vt
