#include "rent_report_timings.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "raw_engine.h"
#include "rental/rent_records.h"
#include "rental/rent_reports.h"
#include "timing.h"

#include <cstdio>

namespace vt::bench {

int TimeRentReports(const QString& dataFolder, int iterations)
{
    Connection connection(ConnectionSettings::forDataFolder(dataFolder));
    if (const int added = AddMissingIndexes(connection); added > 0)
        std::printf("added %d missing indexes\n", added);
    const Rows extent =
        Sql(connection)
            .add(QStringLiteral("select count(*) as n, max(d_borrow) as last_out from v_rent"))
            .open();
    // The year before the newest rental's, which the generated rentals fill wholly.
    const int year = RentTimeFrom(extent.value(0, QStringLiteral("last_out"))).date().year() - 1;
    const int buddhistYear = year + kBuddhistEraOffset;
    std::printf("%lld rentals\n", static_cast<long long>(extent.value(0, QStringLiteral("n")).toLongLong()));

    const struct
    {
        const char* what;
        const ReportDefinition& report;
        QString statement;
        ReportValues values;
    } timed[] = {
        {"rental income, one month",
         RentIncomeReport(),
         RentIncomeStatement(),
         {{QStringLiteral("from"), MonthStartText(6, buddhistYear)},
          {QStringLiteral("to"), MonthEndText(6, buddhistYear)}}},
        {"popularity, one year",
         RentPopularityReport(),
         RentPopularityStatement(RentRanking::Most),
         {{QStringLiteral("from"), MonthStartText(1, buddhistYear)},
          {QStringLiteral("to"), MonthEndText(12, buddhistYear)},
          {QStringLiteral("ranking"), QStringLiteral("นิยมสูงสุด")}}},
    };
    for (const auto& report : timed) {
        auto raw = RawEngine::open(dataFolder);
        raw->prepare(QString(report.statement)
                         .replace(QStringLiteral(":mBegin"), raw->placeholder(1))
                         .replace(QStringLiteral(":mEnd"), raw->placeholder(2)));
        const RentPeriod period{ParseThaiDate(report.values.value(QStringLiteral("from"))),
                                ParseThaiDate(report.values.value(QStringLiteral("to")))};
        const QStringList bounds{RentPeriodStart(period).toString(), RentPeriodEnd(period).toString()};
        qsizetype rows = 0;
        qsizetype rawRows = 0;
        const PairedMilliseconds times = MedianMillisecondsPaired(
            iterations, [&] { rows = report.report.query(connection, report.values).size(); },
            [&] { rawRows = raw->runAll(bounds); });
        std::printf("%-26s %s-%s: %lld rows (raw %lld)  ours %8.2f ms   raw engine %8.2f ms   ratio %.2f\n",
                    report.what, qPrintable(report.values.value(QStringLiteral("from"))),
                    qPrintable(report.values.value(QStringLiteral("to"))), static_cast<long long>(rows),
                    static_cast<long long>(rawRows), times.ours, times.raw, times.ratio());
    }
    return 0;
}

} // namespace vt::bench
