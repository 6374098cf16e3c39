#pragma once

#include "report/report_definition.h"

namespace vt {

// Every report of the program. A new report is a definition added to this list; the report
// window and the menu find it here by its name.
const QList<const ReportDefinition*>& Reports();

// The report named `name`, or nullptr.
const ReportDefinition* FindReport(const QString& name);

} // namespace vt
