#pragma once

#include "report/report_definition.h"

namespace vt {

// The printed lists of every supplier and every customer, in name order.
const ReportDefinition& SupplierListReport();
const ReportDefinition& CustomerListReport();

// A party's address on one line: the first line, then the second line, province and postal code
// where not empty, then " Tel. " with the telephone and " Fax. " with the fax where given.
QString PartyAddressLine(const Rows& rows, qsizetype row);

} // namespace vt
