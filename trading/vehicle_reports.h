#pragma once

#include "report/report_definition.h"
#include "trading/vehicle_queries.h"

#include <QDate>

namespace vt {

// The vehicle register list, searched by name, code or group (`Tfind_product_code`).
const ReportDefinition& VehicleRegisterList();
// One row per purchase of a registered vehicle, with the days it has been parked since
// (`Tfind_project`).
const ReportDefinition& ParkingTimeList();
// Every vehicle's registration or insurance status on a survey date, with a count of each status
// (`TrLicense`, `TrWarn`).
const ReportDefinition& RegistrationStatusReport();
const ReportDefinition& InsuranceStatusReport();

// The search modes of the two lists, in the order they are offered.
const QStringList& VehicleSearchModes();

// Days from the purchase to `today`, the purchase day counting as the first. A malformed purchase
// date is reported to the user and counts from the zero date.
int DaysParked(const QString& purchaseDate, const QDate& today);

// The status of an expiry date on a survey date: the day after the expiry date is still a day of
// grace. A malformed date is reported to the user and counts as expired.
ExpiryStatus SurveyedStatus(const QString& expiryDate, const QDate& survey);

} // namespace vt
