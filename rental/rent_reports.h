#pragma once

#include "data/sql.h"
#include "report/report_definition.h"

#include <QDate>

namespace vt {

class Connection;

// The rental reports read v_rent only; none of them writes.

// A period of rentals by the time the vehicle went out, both days included.
struct RentPeriod
{
    QDate from;
    QDate to;
};

// One rental's income: charge plus fine, its VAT and the total, by the company's tax system and
// the rental's own VAT rate; the deposit is not income. haveVat and typeVat are velmosys' codes.
struct RentIncome
{
    double amount = 0;
    double vat = 0;
    double total = 0;
};
RentIncome RentIncomeFigures(double charge, double fine, double taxRate, double discountPercent,
                             const QString& haveVat, const QString& typeVat);

// The rentals of each status list.
enum class RentList
{
    All,    // every status
    Out,    // F_END "1"
    OnTime, // F_END "2"
    Late    // F_END "3"
};

// Rentals of a vehicle (V_MEDIA "5") gone out in the period, of the list's status, ordered by
// `orderColumn` (v_name, v_bill, d_borrow, r_bill, d_return; anything else orders by v_bill).
Rows RentStatusRows(Connection& connection, RentList list, const RentPeriod& period,
                    const QString& orderColumn);
// Every rental gone out in the period, with its income figures in amount, vat and total.
Rows RentIncomeRows(Connection& connection, const RentPeriod& period);
// The same rows a block at a time, for a file.
void RentIncomeBlocks(Connection& connection, const RentPeriod& period,
                      const std::function<bool(Rows&& block)>& take);

enum class RentRanking
{
    Least, // "นิยมต่ำสุด"
    Most,  // "นิยมสูงสุด"
    Code   // "รหัสสินค้า"
};
// Per vehicle: v_code, mycount (sum of QTY) and rent_d (sum of the days), over the rentals gone out
// in the period, of every prefix and status.
Rows RentPopularityRows(Connection& connection, const RentPeriod& period, RentRanking order);

// The statements of the two reports, with the period's ends as :mBegin and :mEnd, bound to these.
QString RentIncomeStatement();
QString RentPopularityStatement(RentRanking order);
QVariant RentPeriodStart(const RentPeriod& period);
QVariant RentPeriodEnd(const RentPeriod& period);

// The register of renters' nine ways of searching, in the order they are offered.
const QStringList& RenterSearchModes();
// Distinct renters' particulars found by the mode (one of RenterSearchModes) and the text it
// contains. The last mode, "ทั้งหมด", lists everyone when the text is empty and otherwise everyone
// whose name does not contain it.
Rows RenterRows(Connection& connection, const QString& mode, const QString& text);

// The seven report windows of the menu "รายงานเช่า".
const ReportDefinition& RenterRegisterReport(); // Trep_car_rent_per
const ReportDefinition& RentIncomeReport();     // TRdebit1
const ReportDefinition& RentAllList();          // TRflag0
const ReportDefinition& RentOutList();          // TRflag1
const ReportDefinition& RentOnTimeList();       // TRflag2
const ReportDefinition& RentLateList();         // TRflag3
const ReportDefinition& RentPopularityReport(); // TRproduct2

// Most vehicles the popularity chart shows, taken in the order of the list.
inline constexpr int kPopularityChartVehicles = 20;

} // namespace vt
