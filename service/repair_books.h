#pragma once

#include "data/tax_document.h"

namespace vt {

class Connection;

// What a repair job is to the lot's books. A job on a vehicle the lot owns on the day the job is
// received (bought in on or before that day and not sold before it) is work on the lot's own stock:
// part of that vehicle's cost, and no sale. Any other job is service sold to its customer: income,
// and under VAT a tax document on the day it is handed back ("วันส่งคืน"). A job's amount is what it
// charges before VAT: TOTAL less its VAT (STAX), after the discount of a flat-tax job.

// A condition on the job row `job` (an alias of service) that holds for work on the lot's own stock.
QString RepairOnOwnVehicleCondition(const QString& job);
// The job's amount before VAT, as an expression on the job row `job`.
QString RepairAmountExpression(const QString& job);

// The VAT jobs sold to customers and handed back from `from` to `to` (both days included), in date
// and number order. The customer's tax number comes with a caretaker that is a registered customer
// (the same code and name). Throws DbError.
TaxDocuments RepairTaxDocuments(Connection& connection, const QDate& from, const QDate& to);

} // namespace vt
