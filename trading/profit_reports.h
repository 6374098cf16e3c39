#pragma once

#include "report/report_definition.h"

namespace vt {

// The profit of a period (TProfit): a row per month with its seven figures, the period's figures
// under the grid, and a chart of income, expenditure and result month by month.
const ReportDefinition& ProfitByPeriodReport();
// The profit of one vehicle over all dates (TProfit_Car): a row per document of the vehicle with
// what it adds to its figure, the seven figures under the grid.
const ReportDefinition& ProfitByVehicleReport();

// The period report's month column for the first day of a month: "ม.ค. 2567".
QString ProfitMonthText(const QDate& month);

inline const QString kProfitIncome = QStringLiteral("รายรับ");
inline const QString kProfitExpenditure = QStringLiteral("รายจ่าย");
inline const QString kProfitResult = QStringLiteral("กำไร - ขาดทุน");
// Under the grid and on paper in a VAT company.
inline const QString kProfitBeforeVat =
    QStringLiteral("ทุกรายการเป็นยอดก่อนภาษีมูลค่าเพิ่ม (ภาษีมูลค่าเพิ่มเป็นของกรมสรรพากร)");

} // namespace vt
