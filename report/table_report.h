#pragma once

#include "report/output.h"
#include "report/report_definition.h"

namespace vt {

// A report's rows laid out as its printed table: the title on every page, the column captions,
// one line per row (none in the summary style), a footer after each group, the sums at the end
// and, when the definition asks, the running sums (or the whole report's) at the foot of every page.
LaidOutDocument LayOutReport(const ReportDefinition& definition, const Rows& rows,
                             const ReportPrint& print = {});

} // namespace vt
