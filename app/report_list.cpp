#include "app/report_list.h"

#include "app/today_board.h"
#include "billing/bill_reports.h"
#include "hire/hp_reports.h"
#include "rental/rent_reports.h"
#include "service/service_reports.h"
#include "trading/buy_sale_report.h"
#include "trading/party_lists.h"
#include "trading/profit_reports.h"
#include "trading/tax_reports.h"
#include "trading/vat_reports.h"
#include "trading/vehicle_reports.h"

namespace vt {

const QList<const ReportDefinition*>& Reports()
{
    static const QList<const ReportDefinition*> reports = {
        &SupplierListReport(),    &CustomerListReport(),
        &PurchaseTaxReport(),     &SalesTaxReport(),
        &PurchaseVatReport(),     &SalesVatReport(),
        &BuySaleReport(),         &VehicleRegisterList(),
        &ParkingTimeList(),       &RegistrationStatusReport(),
        &InsuranceStatusReport(), &DebtorBillReport(),
        &CreditorBillReport(),    &RenterRegisterReport(),
        &RentIncomeReport(),      &RentAllList(),
        &RentOutList(),           &RentOnTimeList(),
        &RentLateList(),          &RentPopularityReport(),
        &ProfitByPeriodReport(),  &ProfitByVehicleReport(),
        &WorkInProgressReport(),  &PartsLookupReport(),
        &RepairHistoryReport(),
        &HpScheduleReport(),      &HpBalancesReport(),
        &HpReceivedReport(),      &HpOverdueReport(),
        &TodayBoardReport(),
        &BoardReport(BoardList::Rentals),       &BoardReport(BoardList::Repairs),
        &BoardReport(BoardList::CustomerBills), &BoardReport(BoardList::SupplierBills),
        &BoardReport(BoardList::VehicleDates),  &BoardReport(BoardList::OwnerChanges),
        &BoardReport(BoardList::Bookings),
    };
    return reports;
}

const ReportDefinition* FindReport(const QString& name)
{
    for (const ReportDefinition* report : Reports())
        if (report->name == name)
            return report;
    return nullptr;
}

} // namespace vt
