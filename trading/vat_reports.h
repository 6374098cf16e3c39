#pragma once

#include "data/tax_document.h"
#include "report/report_definition.h"

namespace vt {

class Connection;

// The two reports the Revenue Department prescribes for a VAT-registered business, of one month:
// every tax document the lot issued (TsTaxAll, "รายงานภาษีขาย") or received (TbTaxAll,
// "รายงานภาษีซื้อ"), one row each in date and then number order with a running number, and the
// month's totals.
const ReportDefinition& SalesVatReport();
const ReportDefinition& PurchaseVatReport();

// Trading's VAT documents of the days from `from` to `to`: the VAT vehicle sales (invoice, kind 2),
// each a tax invoice on its date; the VAT vehicle purchases (order0) and parts purchases (ordersv),
// kind 4, each the supplier's tax invoice on its date. `table` is one of the three. Throws DbError.
TaxDocuments TradeTaxDocuments(Connection& connection, const QString& table, const QDate& from,
                               const QDate& to);

// The month's documents of each report ("MM/YYYY", Buddhist era) in the report's order: sales from
// trading, rentals and repairs; purchases of vehicles and of parts. Throws DbError.
TaxDocuments SalesTaxDocuments(Connection& connection, const QString& month);
TaxDocuments PurchaseTaxDocuments(Connection& connection, const QString& month);

} // namespace vt
