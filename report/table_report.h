#pragma once

#include "report/output.h"
#include "report/report_definition.h"

namespace vt {

// A report's rows laid out as its printed table: the title on every page, the column captions,
// one line per row (none in the summary style), a footer after each group, the sums at the end
// and, when the definition asks, the running sums (or the whole report's) at the foot of every page.
// Every page at once, for tests and short documents.
LaidOutDocument LayOutReport(const ReportDefinition& definition, const Rows& rows,
                             const ReportPrint& print = {});
// The same document with its pages made one at a time as they are printed, so that memory does not
// grow with the page count; it keeps the rows (shared, not copied) and the definition.
LaidOutDocument ReportDocument(const ReportDefinition& definition, const Rows& rows,
                               const ReportPrint& print = {});
// The same from rows read a block at a time on every pass over the pages (from the database, for a
// report written to a file), so that neither the pages nor the rows stand in memory all at once.
LaidOutDocument ReportDocument(const ReportDefinition& definition, RowBlocks rows,
                               const ReportPrint& print = {});

} // namespace vt
