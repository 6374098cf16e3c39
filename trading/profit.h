#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vt {

class Connection;

// Money taken in against money paid out. Every figure is kept in whole ten-thousandths of a baht:
// each amount is rounded to four decimals before it is added, so the sums are exact.
struct ProfitFigures
{
    qint64 sales = 0;     // vehicle sales, invoice
    qint64 rentals = 0;   // rentals, v_rent
    qint64 purchases = 0; // vehicle purchases, order0
    // Parts purchases (ordersv) for a period; the vehicle's repair jobs (service) for a vehicle.
    qint64 costs = 0;

    qint64 income() const { return sales + rentals; }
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
// and parts purchases by their document date, rentals by their rental date. The months run from
// the first that has a figure to the last that has one; a period without any gives none.
// Throws DbError.
QList<ProfitMonth> ProfitByMonth(Connection& connection, const QDate& from, const QDate& to);
ProfitFigures ProfitTotal(const QList<ProfitMonth>& months);

// Where a figure of a vehicle's profit comes from.
enum class ProfitSource
{
    Sale,
    Rental,
    Purchase,
    Repair
};

// One document of the vehicle and the amount it adds to the vehicle's figure. A sale or purchase
// document adds the vehicle's share of its grand total (its lines' shares, DocumentShares); a
// rental its amount due at rent-out; a repair job its SUM.
struct ProfitDocument
{
    ProfitSource source = ProfitSource::Sale;
    QString number;
    QString date;          // dd/mm/yyyy, Buddhist era
    qint64 documentAmount; // the document's own total
    qint64 share;          // what it adds for this vehicle
};

// Everything recorded for the vehicle of exactly this code, over all dates: sales, rentals,
// purchases and repair jobs, each in date order. An unknown code has none. Throws DbError.
QList<ProfitDocument> VehicleProfitDocuments(Connection& connection, const QString& vehicleCode);
ProfitFigures VehicleProfit(const QList<ProfitDocument>& documents);

// The statements, for a timing beside the engine: the trading documents of a table by day
// (:mbegin, :mend date keys yyyymmdd), the rentals by day (:mbegin, :mend ISO dates), and a
// vehicle's documents (:mpro_no).
QString TradeDaySumsStatement(const QString& table);
QString RentalDaySumsStatement();
QString VehicleTradeLinesStatement(const QString& header, const QString& lines);
QString VehicleRentalsStatement();
QString VehicleRepairsStatement();

} // namespace vt
