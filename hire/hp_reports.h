#pragma once

#include "report/report_definition.h"

namespace vt {

// A contract's payment table, with the contract's particulars as its heading (--contract NUMBER).
const ReportDefinition& HpScheduleReport();
// Every contract made by a day, with what it had received and what it still owed on that day.
const ReportDefinition& HpBalancesReport();
// The receipts of a month.
const ReportDefinition& HpReceivedReport();
// The contracts with instalments overdue on a day, grouped by how long.
const ReportDefinition& HpOverdueReport();

} // namespace vt
