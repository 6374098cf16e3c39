#pragma once

#include "report/report_definition.h"

namespace vt {

// The debtor billing report of TP_Bill2: the listed sales of a due-date period, type and status.
// Parameters from, to (Thai dates), type ("ใบส่งของ" or "ใบกำกับภาษี") and status.
const ReportDefinition& DebtorBillReport();
// The creditor report of TR_Bill: the bills of a due month ("MM/YYYY") and type.
const ReportDefinition& CreditorBillReport();

// The choices of the type and the status parameters, in the order the windows offer them.
const QStringList& BillTypeChoices();
const QStringList& MoneyStatusChoices();
// The kind digit of a type choice: "1"/"2" on the debtor side, "3"/"4" on the creditor side.
QString BillKindDigit(const QString& typeChoice, bool creditor);

} // namespace vt
