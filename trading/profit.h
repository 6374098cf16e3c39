#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vt {

class Connection;

// Money taken in against money paid out. Every figure is kept in whole ten-thousandths of a baht:
// each amount is rounded to four decimals before it is added, so the sums are exact. Every amount
// is before VAT: the VAT of a VAT document belongs to the Revenue Department, not to the lot.
struct ProfitFigures
{
    qint64 sales = 0;     // vehicle sales, invoice
    qint64 rentals = 0;   // rental charges, v_rent, never the refundable deposit
    qint64 fines = 0;     // late-return fines, v_rent
    qint64 services = 0;  // repair jobs sold to customers, service
    qint64 purchases = 0; // vehicle purchases, order0
    // Parts purchases (ordersv) for a period; the repair jobs on the vehicle while the lot owned it
    // (service) for a vehicle.
    qint64 costs = 0;

    qint64 income() const { return sales + rentals + fines + services; }
    qint64 expenditure() const { return purchases + costs; }
    qint64 result() const { return income() - expenditure(); }
    ProfitFigures& operator+=(const ProfitFigures& other);
};

// An amount as whole ten-thousandths, and back.
qint64 TenThousandths(double amount);
double Baht(qint64 tenThousandths);

struct ProfitMonth
{
    QDate month; // its first day
    ProfitFigures figures;
};

// The figures of every month from `from` to `to` (both days included): sales, vehicle purchases
// and parts purchases by their document date, rentals by their rental date, fines by their return
// day, repair jobs sold to customers by the day they were handed back. A repair job on the lot's own
// vehicle is no figure of a period: the parts it drew are among the parts purchases already. The
// months run from the first that has a figure to the last that has one; a period without any gives
// none. Throws DbError.
QList<ProfitMonth> ProfitByMonth(Connection& connection, const QDate& from, const QDate& to);
ProfitFigures ProfitTotal(const QList<ProfitMonth>& months);

// Where a figure of a vehicle's profit comes from, in the order of the figures.
enum class ProfitSource
{
    Sale,
    Rental,
    Fine,
    Service, // a repair job for a customer: service income
    Purchase,
    Repair // a repair job while the lot owned the vehicle: its cost
};

// One document of the vehicle and the amount it adds to the vehicle's figure, before VAT. A sale or
// purchase document adds the vehicle's share of its amount (its lines' shares, DocumentShares); a
// rental its charge; a fine its fine; a repair job its amount.
struct ProfitDocument
{
    ProfitSource source = ProfitSource::Sale;
    QString number;
    QString date;          // dd/mm/yyyy, Buddhist era
    qint64 documentAmount; // the document's own amount before VAT
    qint64 share;          // what it adds for this vehicle
};

// Everything recorded for the vehicle of exactly this code, over all dates: sales, rentals and
// their fines, purchases and repair jobs, each in date order. An unknown code has none. Throws DbError.
QList<ProfitDocument> VehicleProfitDocuments(Connection& connection, const QString& vehicleCode);
ProfitFigures VehicleProfit(const QList<ProfitDocument>& documents);

// The statements, for a timing beside the engine: the trading documents of a table by day
// (:mbegin, :mend date keys yyyymmdd), the rental charges by day (:mbegin, :mend ISO dates; a VAT
// rental's charge taken out of its VAT when prices include it), and a vehicle's documents (:mpro_no).
QString TradeDaySumsStatement(const QString& table);
QString RentalDaySumsStatement(bool pricesIncludeVat = false);
QString VehicleTradeLinesStatement(const QString& header, const QString& lines);
QString VehicleRentalsStatement();
QString VehicleRepairsStatement();

} // namespace vt
