/*
 * Works out profit and loss in whole ten-thousandths of a baht, for a period by month and for one
 * vehicle by document. ProfitByMonth has the engine sum each source per day, folds the days into
 * months keyed year * 100 + month, and lists every month from the first to the last that has a
 * figure. VehicleProfitDocuments gathers a vehicle's sales, rentals, fines, purchases and repair
 * jobs, sharing a trading document's amount over its lines, and VehicleProfit adds each document's
 * share to the figure of its source. Both read the company's VAT setting once and pass rental and
 * fine amounts through beforeVat.
 */
#include "trading/profit.h"

#include "data/company_settings.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "rental/rent_arithmetic.h"
#include "rental/rent_records.h"
#include "rental/rent_reports.h"
#include "service/repair_books.h"
#include "trading/trade_arithmetic.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Each amount at four decimals, summed by the engine: whole ten-thousandths once read back.
const QString kRoundedSum = QStringLiteral("sum(round(cast(%1 as numeric), 4))");
// A trading document's amount before VAT: its grand total less its VAT (none on the flat kinds).
const QString kTradeAmount = QStringLiteral("coalesce(sum_total, 0) - coalesce(tax, 0)");

// Months keyed year * 100 + month, Christian era.
using MonthKey = int;

MonthKey monthKey(const QDate& date)
{
    // 15 March 2024 gives 202403; every key of a year stays below those of the next, so the QMap
    // keeps months in calendar order.
    return date.year() * 100 + date.month();
}

// A date key yyyymmdd with the Buddhist-era year, as the trading tables' dates give it. A month the
// text does not spell rightly goes to the nearest real month of its year, so no amount is lost.
MonthKey monthOfDateKey(const QString& key)
{
    // A month text that is no number reads as 0 and goes to 1; 13 goes to 12. For "25670315" the
    // year 2567 less 543 gives 2024, and the key is 202403.
    const int month = std::clamp(key.mid(4, 2).toInt(), 1, 12);
    return (key.left(4).toInt() - 543) * 100 + month;
}

QDate dateOfKey(MonthKey key)
{
    // 202403 gives 1 March 2024.
    return QDate(key / 100, key % 100, 1);
}

QString dateKey(const QDate& date)
{
    // The same yyyymmdd text, Buddhist era, that the day-sum statements give each day, so the
    // period's bounds compare with their day keys.
    return DateKey(ThaiDateText(date));
}

struct MonthSums
{
    ProfitFigures figures;
    bool any = false;
};

using Months = QMap<MonthKey, MonthSums>;

// Runs a statement yielding day_key and amount per day, binds the period's bounds, and adds each
// day's amount, in ten-thousandths, to the figure the member pointer names in that day's month;
// the month's entry is made by its first day.
void addDays(Connection& connection, const QString& statement, const QDate& from, const QDate& to,
             qint64 ProfitFigures::*figure, Months& months)
{
    const Rows days = Sql(connection)
                          .add(statement)
                          .bind(QStringLiteral("mbegin"), dateKey(from))
                          .bind(QStringLiteral("mend"), dateKey(to))
                          .open();
    for (qsizetype row = 0; row < days.size(); ++row) {
        MonthSums& month = months[monthOfDateKey(days.text(row, QStringLiteral("day_key")))];
        month.figures.*figure += TenThousandths(days.number(row, QStringLiteral("amount")));
        month.any = true;
    }
}

bool pricesIncludeVat(Connection& connection)
{
    return ReadCompanySettings(connection).vatType == VatType::PricesIncludeVat;
}

// A rental document's amount before VAT: a document of the VAT series (the fifth character of its
// number) carries VAT inside the amount when prices include it, as its printed form takes it out.
double beforeVat(double amount, const QString& number, bool includeVat)
{
    // The fifth character, index 4; "1" and "0" tell RentTotals whether the document is of the VAT
    // series and whether prices include VAT, and only its total is kept.
    const bool vat = number.mid(4, 1) == QLatin1String("2");
    return RentTotals(kLumpSum, amount, 0, 0, vat ? QStringLiteral("1") : QStringLiteral("0"),
                      includeVat ? QStringLiteral("1") : QStringLiteral("0"))
        .total;
}

QString serviceDaySumsStatement()
{
    // Jobs are dated by recv_date, and those meeting the own-vehicle condition are left out of the
    // sums.
    const QString key = DateKeyExpression(QStringLiteral("s.recv_date"));
    return QStringLiteral(" select %1 as day_key, %2 as amount from service s ")
               .arg(key, kRoundedSum.arg(RepairAmountExpression(QStringLiteral("s")))) +
           QStringLiteral(" where %1 between :mbegin and :mend and not (%2) group by %1 ")
               .arg(key, RepairOnOwnVehicleCondition(QStringLiteral("s")));
}

// Fines taken at a return, dated by it; the fine number says whether it carried VAT.
Rows finesOf(Connection& connection, const QString& condition,
             const QList<std::pair<QString, QVariant>>& values)
{
    // The condition is appended after the fixed where clause, so it must begin with "and"; each
    // name and value pair is bound in turn. Rows without a fine number are left out.
    Sql statement(connection);
    statement.add(QStringLiteral(" select f_bill, d_return, fine_bath from v_rent where f_bill <> '' "))
        .add(condition)
        .add(QStringLiteral(" order by d_return, f_bill "));
    for (const auto& [name, value] : values)
        statement.bind(name, value);
    return statement.open();
}

QString tradeTableOf(ProfitSource source)
{
    // Any source other than Sale reads the purchase table.
    return source == ProfitSource::Sale ? QStringLiteral("invoice") : QStringLiteral("order0");
}

void addVehicleTradeDocuments(Connection& connection, ProfitSource source, const QString& vehicleCode,
                              QList<ProfitDocument>& documents)
{
    // invoice pairs with invoice1 and order0 with order1, the two pairs VehicleTradeLinesStatement
    // accepts.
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
        // A document's lines are consecutive, as the statement orders by date key, number and
        // line: lines A, A, B make a group of rows 0 to 1 and then a group of row 2.
        qsizetype end = first;
        QList<double> amounts;
        while (end < lines.size() && lines.text(end, QStringLiteral("inv_no")) == number)
            amounts.append(lines.number(end++, QStringLiteral("total")));
        const double amount = lines.number(first, QStringLiteral("amount"));
        // DocumentShares gets the document's amount and every line's total; its result is read one
        // entry per line, by the line's offset within the group.
        const QList<qint64> shares = DocumentShares(amount, amounts);
        qint64 share = 0;
        // The vehicle may stand on more than one line of a document; the shares of all such lines
        // are added.
        for (qsizetype line = first; line < end; ++line)
            if (lines.text(line, QStringLiteral("pro_no")) == vehicleCode)
                share += shares.at(line - first);
        // The document's whole amount is kept beside the vehicle's share.
        documents.append(
            {source, number, lines.text(first, QStringLiteral("inv_date")), TenThousandths(amount), share});
        first = end;
    }
}

} // namespace

ProfitFigures& ProfitFigures::operator+=(const ProfitFigures& other)
{
    sales += other.sales;
    rentals += other.rentals;
    fines += other.fines;
    services += other.services;
    purchases += other.purchases;
    costs += other.costs;
    return *this;
}

qint64 TenThousandths(double amount)
{
    // Rounds to the nearest whole, halves away from zero: 12.34567 baht gives 123457, and Baht
    // turns that back into 12.3457.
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
    // Groups by the key expression itself, so each row is one day and day_key has the yyyymmdd
    // form monthOfDateKey reads.
    const QString key = DateKeyExpression(QStringLiteral("inv_date"));
    return QStringLiteral(" select %1 as day_key, %2 as amount from %3 ")
               .arg(key, kRoundedSum.arg(kTradeAmount), table) +
           QStringLiteral(" where %1 between :mbegin and :mend group by %1 ").arg(key);
}

QString RentalDaySumsStatement(bool pricesIncludeVat)
{
    // The charge alone: the deposit goes back to the renter, and is no income.
    const QString charge =
        pricesIncludeVat
            ? QStringLiteral("case when substr(v_bill, 5, 1) = '2' then price / 1.07 else price end")
            : QStringLiteral("price");
    // Grouped by v_date, a real date, which is why ProfitByMonth binds ISO dates and reads each
    // day back with toDate. With prices including VAT, a bill whose fifth character is "2" has its
    // price divided by 1.07 to take the VAT out.
    return QStringLiteral(" select v_date, %1 as amount from v_rent ").arg(kRoundedSum.arg(charge)) +
           QStringLiteral(" where v_date between :mbegin and :mend group by v_date ");
}

QList<ProfitMonth> ProfitByMonth(Connection& connection, const QDate& from, const QDate& to)
{
    // Read once here and used both for the rental statement and for every fine.
    const bool includeVat = pricesIncludeVat(connection);
    Months months;
    addDays(connection, TradeDaySumsStatement(QStringLiteral("invoice")), from, to, &ProfitFigures::sales,
            months);
    // Rentals carry real dates: the start day and the end day are both in the period.
    const Rows rentals = Sql(connection)
                             .add(RentalDaySumsStatement(includeVat))
                             .bind(QStringLiteral("mbegin"), from.toString(Qt::ISODate))
                             .bind(QStringLiteral("mend"), to.toString(Qt::ISODate))
                             .open();
    for (qsizetype row = 0; row < rentals.size(); ++row) {
        MonthSums& month = months[monthKey(rentals.value(row, QStringLiteral("v_date")).toDate())];
        month.figures.rentals += TenThousandths(rentals.number(row, QStringLiteral("amount")));
        month.any = true;
    }
    const RentPeriod period{from, to};
    // The bounds go through RentPeriodStart and RentPeriodEnd, and d_return through RentTimeFrom;
    // a fine falls in the month of its return day.
    const Rows fines = finesOf(connection, QStringLiteral(" and d_return between :mBegin and :mEnd "),
                               {{QStringLiteral("mBegin"), RentPeriodStart(period)},
                                {QStringLiteral("mEnd"), RentPeriodEnd(period)}});
    for (qsizetype row = 0; row < fines.size(); ++row) {
        MonthSums& month =
            months[monthKey(RentTimeFrom(fines.value(row, QStringLiteral("d_return"))).date())];
        month.figures.fines +=
            TenThousandths(beforeVat(fines.number(row, QStringLiteral("fine_bath")),
                                     fines.text(row, QStringLiteral("f_bill")), includeVat));
        month.any = true;
    }
    // Every source adds into the same month map, so a month with only purchases or parts still
    // gets an entry.
    addDays(connection, serviceDaySumsStatement(), from, to, &ProfitFigures::services, months);
    addDays(connection, TradeDaySumsStatement(QStringLiteral("order0")), from, to, &ProfitFigures::purchases,
            months);
    addDays(connection, TradeDaySumsStatement(QStringLiteral("ordersv")), from, to, &ProfitFigures::costs,
            months);

    QList<ProfitMonth> listed;
    // No day in any source gives an empty list.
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
    // Every line of each document that carries the vehicle: a document's amount is shared out over
    // all its lines.
    Q_ASSERT((header == QLatin1String("invoice") && lines == QLatin1String("invoice1")) ||
             (header == QLatin1String("order0") && lines == QLatin1String("order1")));
    // The inner select finds each document with a line for the vehicle, and the join then returns
    // all lines of those documents, so the shares are worked over the whole document; amount is
    // the header's total less its VAT.
    return QStringLiteral(" select h.inv_no, h.inv_date, ") +
           QStringLiteral(" coalesce(h.sum_total, 0) - coalesce(h.tax, 0) as amount, l.pro_no, l.total ") +
           QStringLiteral(" from %1 h, %2 l where h.inv_no = l.inv_no ").arg(header, lines) +
           QStringLiteral(" and h.inv_no in (select inv_no from %1 where pro_no =:mpro_no) ").arg(lines) +
           QStringLiteral(" order by %1, h.inv_no, l.auto ")
               .arg(DateKeyExpression(QStringLiteral("h.inv_date")));
}

QString VehicleRentalsStatement()
{
    return QStringLiteral(" select v_bill, v_date, v_code, price from v_rent ") +
           QStringLiteral(" where v_code =:mpro_no order by v_date, v_bill ");
}

QString VehicleRepairsStatement()
{
    // own is 1 when the job meets the own-vehicle condition; VehicleProfitDocuments makes such a
    // job a Repair cost rather than Service income.
    return QStringLiteral(" select s.serv_no, s.serv_date, %1 as amount, ")
               .arg(RepairAmountExpression(QStringLiteral("s"))) +
           QStringLiteral(" case when %1 then 1 else 0 end as own from service s ")
               .arg(RepairOnOwnVehicleCondition(QStringLiteral("s"))) +
           QStringLiteral(" where s.ser_no1 =:mpro_no order by %1, s.serv_no ")
               .arg(DateKeyExpression(QStringLiteral("s.serv_date")));
}

QList<ProfitDocument> VehicleProfitDocuments(Connection& connection, const QString& vehicleCode)
{
    const bool includeVat = pricesIncludeVat(connection);
    QList<ProfitDocument> documents;
    // Documents are appended as sales, rentals, fines, purchases, then repair jobs of both kinds
    // together, each group in its statement's date order.
    addVehicleTradeDocuments(connection, ProfitSource::Sale, vehicleCode, documents);
    const Rows rentals =
        Sql(connection).add(VehicleRentalsStatement()).bind(QStringLiteral("mpro_no"), vehicleCode).open();
    for (qsizetype row = 0; row < rentals.size(); ++row) {
        const QString number = rentals.text(row, QStringLiteral("v_bill"));
        // A rental's charge before VAT is both its document amount and its share; fines and repair
        // jobs below do the same.
        const qint64 amount =
            TenThousandths(beforeVat(rentals.number(row, QStringLiteral("price")), number, includeVat));
        documents.append({ProfitSource::Rental, number,
                          ThaiDateText(rentals.value(row, QStringLiteral("v_date")).toDate()), amount,
                          amount});
    }
    const Rows fines = finesOf(connection, QStringLiteral(" and v_code =:mpro_no "),
                               {{QStringLiteral("mpro_no"), vehicleCode}});
    for (qsizetype row = 0; row < fines.size(); ++row) {
        const QString number = fines.text(row, QStringLiteral("f_bill"));
        const qint64 amount =
            TenThousandths(beforeVat(fines.number(row, QStringLiteral("fine_bath")), number, includeVat));
        documents.append({ProfitSource::Fine, number,
                          ThaiDateText(RentTimeFrom(fines.value(row, QStringLiteral("d_return"))).date()),
                          amount, amount});
    }
    addVehicleTradeDocuments(connection, ProfitSource::Purchase, vehicleCode, documents);
    const Rows jobs =
        Sql(connection).add(VehicleRepairsStatement()).bind(QStringLiteral("mpro_no"), vehicleCode).open();
    for (qsizetype row = 0; row < jobs.size(); ++row) {
        const qint64 amount = TenThousandths(jobs.number(row, QStringLiteral("amount")));
        const bool own = jobs.number(row, QStringLiteral("own")) != 0;
        documents.append({own ? ProfitSource::Repair : ProfitSource::Service,
                          jobs.text(row, QStringLiteral("serv_no")),
                          jobs.text(row, QStringLiteral("serv_date")), amount, amount});
    }
    return documents;
}

ProfitFigures VehicleProfit(const QList<ProfitDocument>& documents)
{
    ProfitFigures figures;
    // Each document's share goes to the figure of its source; a Repair goes to costs.
    for (const ProfitDocument& document : documents) {
        switch (document.source) {
        case ProfitSource::Sale:
            figures.sales += document.share;
            break;
        case ProfitSource::Rental:
            figures.rentals += document.share;
            break;
        case ProfitSource::Fine:
            figures.fines += document.share;
            break;
        case ProfitSource::Service:
            figures.services += document.share;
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
