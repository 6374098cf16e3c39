#include "trading/profit.h"

#include "data/sql.h"
#include "data/tovifunc.h"
#include "trading/trade_arithmetic.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Each amount at four decimals, summed by the engine: whole ten-thousandths once read back.
const QString kRoundedSum = QStringLiteral("sum(round(cast(%1 as numeric), 4))");

// Months keyed year * 100 + month, Christian era.
using MonthKey = int;

MonthKey monthKey(const QDate& date)
{
    return date.year() * 100 + date.month();
}

// A date key yyyymmdd with the Buddhist-era year, as the trading tables' dates give it. A month the
// text does not spell rightly goes to the nearest real month of its year, so no amount is lost.
MonthKey monthOfDateKey(const QString& key)
{
    const int month = std::clamp(key.mid(4, 2).toInt(), 1, 12);
    return (key.left(4).toInt() - 543) * 100 + month;
}

QDate dateOfKey(MonthKey key)
{
    return QDate(key / 100, key % 100, 1);
}

QString dateKey(const QDate& date)
{
    return QStringLiteral("%1%2%3")
        .arg(date.year() + 543, 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

struct MonthSums
{
    ProfitFigures figures;
    bool any = false;
};

void addTradeDays(Connection& connection, const QString& table, const QDate& from, const QDate& to,
                  qint64 ProfitFigures::*figure, QMap<MonthKey, MonthSums>& months)
{
    const Rows days = Sql(connection)
                          .add(TradeDaySumsStatement(table))
                          .bind(QStringLiteral("mbegin"), dateKey(from))
                          .bind(QStringLiteral("mend"), dateKey(to))
                          .open();
    for (qsizetype row = 0; row < days.size(); ++row) {
        MonthSums& month = months[monthOfDateKey(days.text(row, QStringLiteral("day_key")))];
        month.figures.*figure += TenThousandths(days.number(row, QStringLiteral("amount")));
        month.any = true;
    }
}

QString tradeTableOf(ProfitSource source)
{
    return source == ProfitSource::Sale ? QStringLiteral("invoice") : QStringLiteral("order0");
}

void addVehicleTradeDocuments(Connection& connection, ProfitSource source, const QString& vehicleCode,
                              QList<ProfitDocument>& documents)
{
    const QString header = tradeTableOf(source);
    const Rows lines = Sql(connection)
                           .add(VehicleTradeLinesStatement(header, header == QLatin1String("invoice")
                                                                       ? QStringLiteral("invoice1")
                                                                       : QStringLiteral("order1")))
                           .bind(QStringLiteral("mpro_no"), vehicleCode)
                           .open();
    // The lines come document after document; each document's lines are shared out together.
    for (qsizetype first = 0; first < lines.size();) {
        const QString number = lines.text(first, QStringLiteral("inv_no"));
        qsizetype end = first;
        QList<double> amounts;
        while (end < lines.size() && lines.text(end, QStringLiteral("inv_no")) == number)
            amounts.append(lines.number(end++, QStringLiteral("total")));
        const double grandTotal = lines.number(first, QStringLiteral("sum_total"));
        const QList<qint64> shares = DocumentShares(grandTotal, amounts);
        qint64 share = 0;
        for (qsizetype line = first; line < end; ++line)
            if (lines.text(line, QStringLiteral("pro_no")) == vehicleCode)
                share += shares.at(line - first);
        documents.append({source, number, lines.text(first, QStringLiteral("inv_date")),
                          TenThousandths(grandTotal), share});
        first = end;
    }
}

} // namespace

ProfitFigures& ProfitFigures::operator+=(const ProfitFigures& other)
{
    sales += other.sales;
    rentals += other.rentals;
    purchases += other.purchases;
    costs += other.costs;
    return *this;
}

qint64 TenThousandths(double amount)
{
    return std::llround(amount * 10000);
}

double Baht(qint64 tenThousandths)
{
    return double(tenThousandths) / 10000;
}

QString TradeDaySumsStatement(const QString& table)
{
    // One of three fixed names. The range repeats the date-key index's expression, so a period is
    // read through the index, and its days come in the index's order.
    Q_ASSERT(table == QLatin1String("invoice") || table == QLatin1String("order0") ||
             table == QLatin1String("ordersv"));
    const QString key = DateKeyExpression(QStringLiteral("inv_date"));
    return QStringLiteral(" select %1 as day_key, %2 as amount from %3 ")
               .arg(key, kRoundedSum.arg(QStringLiteral("sum_total")), table) +
           QStringLiteral(" where %1 between :mbegin and :mend group by %1 ").arg(key);
}

QString RentalDaySumsStatement()
{
    return QStringLiteral(" select v_date, %1 as amount from v_rent ")
               .arg(kRoundedSum.arg(QStringLiteral("grand_total"))) +
           QStringLiteral(" where v_date between :mbegin and :mend group by v_date ");
}

QList<ProfitMonth> ProfitByMonth(Connection& connection, const QDate& from, const QDate& to)
{
    QMap<MonthKey, MonthSums> months;
    addTradeDays(connection, QStringLiteral("invoice"), from, to, &ProfitFigures::sales, months);
    // Rentals carry real dates: the start day and the end day are both in the period.
    const Rows rentals = Sql(connection)
                             .add(RentalDaySumsStatement())
                             .bind(QStringLiteral("mbegin"), from.toString(Qt::ISODate))
                             .bind(QStringLiteral("mend"), to.toString(Qt::ISODate))
                             .open();
    for (qsizetype row = 0; row < rentals.size(); ++row) {
        const QDate day = rentals.value(row, QStringLiteral("v_date")).toDate();
        MonthSums& month = months[monthKey(day)];
        month.figures.rentals += TenThousandths(rentals.number(row, QStringLiteral("amount")));
        month.any = true;
    }
    addTradeDays(connection, QStringLiteral("order0"), from, to, &ProfitFigures::purchases, months);
    addTradeDays(connection, QStringLiteral("ordersv"), from, to, &ProfitFigures::costs, months);

    QList<ProfitMonth> listed;
    if (months.isEmpty())
        return listed;
    // Months between the first and the last with figures are listed even when they have none.
    for (QDate month = dateOfKey(months.firstKey()); monthKey(month) <= months.lastKey();
         month = month.addMonths(1))
        listed.append({month, months.value(monthKey(month)).figures});
    return listed;
}

ProfitFigures ProfitTotal(const QList<ProfitMonth>& months)
{
    ProfitFigures total;
    for (const ProfitMonth& month : months)
        total += month.figures;
    return total;
}

QString VehicleTradeLinesStatement(const QString& header, const QString& lines)
{
    // Every line of each document that carries the vehicle: a document's grand total is shared
    // out over all its lines.
    Q_ASSERT((header == QLatin1String("invoice") && lines == QLatin1String("invoice1")) ||
             (header == QLatin1String("order0") && lines == QLatin1String("order1")));
    return QStringLiteral(" select h.inv_no, h.inv_date, h.sum_total, l.pro_no, l.total ") +
           QStringLiteral(" from %1 h, %2 l where h.inv_no = l.inv_no ").arg(header, lines) +
           QStringLiteral(" and h.inv_no in (select inv_no from %1 where pro_no =:mpro_no) ").arg(lines) +
           QStringLiteral(" order by %1, h.inv_no, l.auto ")
               .arg(DateKeyExpression(QStringLiteral("h.inv_date")));
}

QString VehicleRentalsStatement()
{
    return QStringLiteral(" select v_bill, v_date, v_code , grand_total from v_rent ") +
           QStringLiteral(" where v_code =:mpro_no order by v_date, v_bill ");
}

QString VehicleRepairsStatement()
{
    return QStringLiteral(" select serv_no, serv_date, service.sum from service ") +
           QStringLiteral(" where ser_no1 =:mpro_no order by %1, serv_no ")
               .arg(DateKeyExpression(QStringLiteral("serv_date")));
}

QList<ProfitDocument> VehicleProfitDocuments(Connection& connection, const QString& vehicleCode)
{
    QList<ProfitDocument> documents;
    addVehicleTradeDocuments(connection, ProfitSource::Sale, vehicleCode, documents);
    const Rows rentals =
        Sql(connection).add(VehicleRentalsStatement()).bind(QStringLiteral("mpro_no"), vehicleCode).open();
    for (qsizetype row = 0; row < rentals.size(); ++row) {
        const qint64 amount = TenThousandths(rentals.number(row, QStringLiteral("grand_total")));
        documents.append({ProfitSource::Rental, rentals.text(row, QStringLiteral("v_bill")),
                          ThaiDateText(rentals.value(row, QStringLiteral("v_date")).toDate()), amount,
                          amount});
    }
    addVehicleTradeDocuments(connection, ProfitSource::Purchase, vehicleCode, documents);
    const Rows jobs =
        Sql(connection).add(VehicleRepairsStatement()).bind(QStringLiteral("mpro_no"), vehicleCode).open();
    for (qsizetype row = 0; row < jobs.size(); ++row) {
        const qint64 amount = TenThousandths(jobs.number(row, QStringLiteral("sum")));
        documents.append({ProfitSource::Repair, jobs.text(row, QStringLiteral("serv_no")),
                          jobs.text(row, QStringLiteral("serv_date")), amount, amount});
    }
    return documents;
}

ProfitFigures VehicleProfit(const QList<ProfitDocument>& documents)
{
    ProfitFigures figures;
    for (const ProfitDocument& document : documents) {
        switch (document.source) {
        case ProfitSource::Sale:
            figures.sales += document.share;
            break;
        case ProfitSource::Rental:
            figures.rentals += document.share;
            break;
        case ProfitSource::Purchase:
            figures.purchases += document.share;
            break;
        case ProfitSource::Repair:
            figures.costs += document.share;
            break;
        }
    }
    return figures;
}

} // namespace vt
