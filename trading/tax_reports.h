#pragma once

#include "report/report_definition.h"

namespace vt {

// The purchase tax report (VAT vehicle purchases) and the sales tax report (VAT vehicle sales) of one
// month, newest number first.
const ReportDefinition& PurchaseTaxReport();
const ReportDefinition& SalesTaxReport();

// The documents of one kind digit ("4" VAT purchases in order0, "2" VAT sales in invoice) dated in
// the month and Buddhist-era year given as text, newest number first.
// Its statement, with the year, month and kind digit as :mBegin, :mEnd and :mgroup.
QString TaxReportStatement(const QString& table);
Rows TaxReportRows(Connection& connection, const QString& table, const QString& kindDigit,
                   const QString& month, const QString& year);

} // namespace vt
