#include "profit_timings.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "large_database.h"
#include "raw_engine.h"
#include "timing.h"
#include "trading/profit.h"
#include "trading/profit_reports.h"

#include <QDate>
#include <cstdio>
#include <memory>
#include <vector>

namespace vt::bench {

namespace {

// The vehicle timed: like every generated vehicle it has sale and purchase lines and rentals.
const int kVehicle = 17;

std::unique_ptr<RawEngine> prepared(const QString& folder, const QString& statement, const QStringList& names)
{
    auto raw = RawEngine::open(folder);
    QString text = statement;
    for (int i = 0; i < names.size(); ++i)
        text.replace(QLatin1Char(':') + names.at(i), raw->placeholder(i + 1));
    raw->prepare(text);
    return raw;
}

qint64 count(Connection& connection, const QString& statement)
{
    return Sql(connection).add(statement).open().value(0, QStringLiteral("n")).toLongLong();
}

// Parts purchases with headers spread over the ten years, and a few repair jobs of the vehicle
// timed, so that every figure has documents behind it.
void addMissingDocuments(const QString& folder, Connection& connection)
{
    auto raw = RawEngine::open(folder);
    if (count(connection, QStringLiteral("select count(*) as n from ordersv")) == 0) {
        const Rows numbers = Sql(connection)
                                 .add(QStringLiteral("select distinct inv_no from ordersv1 order by inv_no"))
                                 .open();
        const QDate first(2016, 1, 1);
        qsizetype at = 0;
        raw->bulkInsert(
            QStringLiteral("ordersv"), QStringLiteral("inv_no inv_type inv_date sum_total").split(u' '),
            [&](QStringList& row) {
                if (at >= numbers.size())
                    return false;
                const QDate date = first.addDays(at * 3650 / std::max<qsizetype>(numbers.size(), 1));
                row = QStringList{numbers.text(at, QStringLiteral("inv_no")), QStringLiteral("3"),
                                  ThaiDateText(date), QStringLiteral("30000")};
                ++at;
                return true;
            });
        std::printf("added %lld parts purchase headers\n", static_cast<long long>(numbers.size()));
    }
    const QString vehicle = LargeVehicleCode(kVehicle);
    const Rows jobs = Sql(connection)
                          .add(QStringLiteral("select count(*) as n from service where ser_no1 = :v"))
                          .bind(QStringLiteral("v"), vehicle)
                          .open();
    if (jobs.value(0, QStringLiteral("n")).toLongLong() == 0) {
        int job = 0;
        raw->bulkInsert(QStringLiteral("service"),
                        QStringLiteral("serv_no serv_date ser_no1 sum total").split(u' '),
                        [&](QStringList& row) {
                            if (job >= 3)
                                return false;
                            row = QStringList{QStringLiteral("PRFT1%1").arg(job + 1, 6, 10, QLatin1Char('0')),
                                              QStringLiteral("1%1/06/2565").arg(job), vehicle,
                                              QStringLiteral("1500"), QStringLiteral("1500")};
                            ++job;
                            return true;
                        });
        std::printf("added 3 repair jobs of %s\n", qPrintable(vehicle));
    }
}

void print(const char* what, double ours, double raw, const char* unit)
{
    std::printf("%-32s ours %9.2f %s   raw engine %9.2f %s   ratio %.2f\n", what, ours, unit, raw, unit,
                ours / raw);
}

} // namespace

int TimeProfit(const QString& dataFolder, int iterations)
{
    Connection connection(ConnectionSettings::forDataFolder(dataFolder));
    if (const int added = AddMissingIndexes(connection); added > 0)
        std::printf("added %d missing indexes\n", added);
    addMissingDocuments(dataFolder, connection);

    // The last year the sales cover wholly: the generated years end at the newest one.
    const int year = Sql(connection)
                         .add(QStringLiteral("select max(substr(inv_date, 7, 4)) as last_year from invoice"))
                         .open()
                         .text(0, QStringLiteral("last_year"))
                         .toInt() -
                     1;
    const ReportValues values{{QStringLiteral("from"), MonthStartText(1, year)},
                              {QStringLiteral("to"), MonthEndText(12, year)}};
    const QDate from = ParseThaiDate(values.value(QStringLiteral("from")));
    const QDate to = ParseThaiDate(values.value(QStringLiteral("to")));
    const QStringList range{QStringLiteral("mbegin"), QStringLiteral("mend")};
    std::vector<std::unique_ptr<RawEngine>> rawPeriod;
    for (const QString& table :
         {QStringLiteral("invoice"), QStringLiteral("order0"), QStringLiteral("ordersv")})
        rawPeriod.push_back(prepared(dataFolder, TradeDaySumsStatement(table), range));
    auto rawRentals = prepared(dataFolder, RentalDaySumsStatement(), range);
    const QStringList keys{QStringLiteral("%1").arg(year) + QStringLiteral("0101"),
                           QStringLiteral("%1").arg(year) + QStringLiteral("1231")};
    const QStringList days{from.toString(Qt::ISODate), to.toString(Qt::ISODate)};

    Rows months;
    qsizetype rawDays = 0;
    const PairedMilliseconds period = MedianMillisecondsPaired(
        iterations, [&] { months = ProfitByPeriodReport().query(connection, values); },
        [&] {
            rawDays = 0;
            for (const auto& raw : rawPeriod)
                rawDays += raw->runAll(keys);
            rawDays += rawRentals->runAll(days);
        });
    const qint64 documents =
        count(connection, QStringLiteral("select count(*) as n from invoice where ") +
                              DateKeyExpression(QStringLiteral("inv_date")) +
                              QStringLiteral(" between '%1' and '%2'").arg(keys.at(0), keys.at(1)));
    const qint64 allDocuments = count(connection, QStringLiteral("select count(*) as n from invoice"));
    std::printf("profit %s-%s: %lld months from %lld day sums; %lld of %lld sales in the year\n",
                qPrintable(values.value(QStringLiteral("from"))),
                qPrintable(values.value(QStringLiteral("to"))), static_cast<long long>(months.size()),
                static_cast<long long>(rawDays), static_cast<long long>(documents),
                static_cast<long long>(allDocuments));
    print("profit by period, one year", period.ours, period.raw, "ms");

    const QString vehicle = LargeVehicleCode(kVehicle);
    const QStringList code{vehicle};
    const QStringList byCode{QStringLiteral("mpro_no")};
    std::vector<std::unique_ptr<RawEngine>> rawVehicle;
    rawVehicle.push_back(
        prepared(dataFolder,
                 VehicleTradeLinesStatement(QStringLiteral("invoice"), QStringLiteral("invoice1")), byCode));
    rawVehicle.push_back(prepared(dataFolder, VehicleRentalsStatement(), byCode));
    rawVehicle.push_back(prepared(
        dataFolder, VehicleTradeLinesStatement(QStringLiteral("order0"), QStringLiteral("order1")), byCode));
    rawVehicle.push_back(prepared(dataFolder, VehicleRepairsStatement(), byCode));
    // Batches of calls, ours and the engine's taken in turn, so that a machine busy with other work
    // slows both alike.
    const int batch = 50;
    Rows rows;
    qsizetype rawRows = 0;
    const PairedMilliseconds vehicleTimes = MedianMillisecondsPaired(
        iterations,
        [&] {
            for (int i = 0; i < batch; ++i)
                rows = ProfitByVehicleReport().query(connection, {{QStringLiteral("vehicle"), vehicle}});
        },
        [&] {
            for (int i = 0; i < batch; ++i) {
                rawRows = 0;
                for (const auto& statement : rawVehicle)
                    rawRows += statement->runAll(code);
            }
        });
    const double ours = vehicleTimes.ours * 1000 / batch;
    const double raw = vehicleTimes.raw * 1000 / batch;
    const ProfitFigures figures = VehicleProfit(VehicleProfitDocuments(connection, vehicle));
    std::printf("vehicle %s: %lld documents (raw %lld rows), result %.2f\n", qPrintable(vehicle),
                static_cast<long long>(rows.size()), static_cast<long long>(rawRows), Baht(figures.result()));
    print("profit of one vehicle", ours, raw, "us");
    return 0;
}

} // namespace vt::bench
