#include "report_timings.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "raw_engine.h"
#include "timing.h"
#include "trading/buy_sale_report.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vt::bench {

int TimeBuySaleReport(const QString& dataFolder, int iterations)
{
    Connection connection(ConnectionSettings::forDataFolder(dataFolder));
    if (const int added = AddMissingIndexes(connection); added > 0)
        std::printf("added %d missing indexes\n", added);
    // The last year the sales cover wholly: the generated years end at the newest one.
    const int year = Sql(connection)
                         .add(QStringLiteral("select max(substr(inv_date, 7, 4)) as last_year from invoice"))
                         .open()
                         .text(0, QStringLiteral("last_year"))
                         .toInt() -
                     1;
    const QString statement = BuySaleStatement(BuySaleSide::Sales);
    auto raw = RawEngine::open(dataFolder);
    raw->prepare(QString(statement)
                     .replace(QStringLiteral(":mBegin"), raw->placeholder(1))
                     .replace(QStringLiteral(":mEnd"), raw->placeholder(2)));

    const struct
    {
        const char* what;
        QString from;
        QString to;
    } periods[] = {
        {"buy/sell report, one year", MonthStartText(1, year), MonthEndText(12, year)},
        {"buy/sell report, one month", MonthStartText(6, year), MonthEndText(6, year)},
    };
    for (const auto& period : periods) {
        qsizetype rows = 0;
        qsizetype rawRows = 0;
        const PairedMilliseconds times = MedianMillisecondsPaired(
            iterations,
            [&] { rows = BuySaleLines(connection, BuySaleSide::Sales, period.from, period.to).size(); },
            [&] {
                rawRows = raw->runAll({DateKey(period.from), DateKey(period.to)});
            });
        const double ours = times.ours;
        const double direct = times.raw;
        std::printf("%-28s %s-%s: %lld rows (raw %lld)  ours %8.1f ms   raw engine %8.1f ms   ratio %.2f   "
                    "%.2f us/row\n",
                    period.what, qPrintable(period.from), qPrintable(period.to), static_cast<long long>(rows),
                    static_cast<long long>(rawRows), ours, direct, ours / direct,
                    rows > 0 ? ours * 1000 / double(rows) : 0.0);
    }
    return 0;
}

} // namespace vt::bench
