#pragma once

#include "report/report_definition.h"

namespace vt {

// The jobs received in a period, by stage, newest first, with their amounts (`Trep_service`).
// Parameters stage (one of RepairStageChoices), from and to (Thai dates).
const ReportDefinition& WorkInProgressReport();
// The parts register searched by name, code or group, with each part's quantity received less
// drawn (`Tfind_part_code`).
const ReportDefinition& PartsLookupReport();
// The repair lines, all or those of one vehicle, with their amounts (`Tfind_project_service`).
const ReportDefinition& RepairHistoryReport();

const QStringList& RepairStageChoices();
const QStringList& PartSearchModes();

} // namespace vt
