// Timings of our data layer on a large database, each printed beside the same SQL run directly on
// the engine's C interface.
//   vt-bench generate FOLDER [--scale F] [--postgres-host H --postgres-port P --postgres-database D
//            --postgres-user U]
//   vt-bench numbering FOLDER [--iterations N]
//   vt-bench quantities FOLDER [--iterations N]
//   vt-bench repairs FOLDER [--iterations N]
//   vt-bench rentals FOLDER [--iterations N]
//   vt-bench writers FOLDER [--writers N] [--iterations SAVES]
//   vt-bench calendar FOLDER [--iterations N]
//   vt-bench profit FOLDER [--iterations N]
//   vt-bench window trade|registry|customer|search FOLDER [--iterations N]
//   vt-bench report TsTax2|TbTax FOLDER [--month MM/YYYY] [--iterations N]
//   vt-bench report buysale FOLDER [--iterations N]
//   vt-bench report billing FOLDER [--iterations N]
//   vt-bench report rentals FOLDER [--iterations N]
//   vt-bench idcard [--iterations N]
#include "billing_timings.h"
#include "calendar_timings.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/new_database.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "id_card_timings.h"
#include "large_database.h"
#include "profit_timings.h"
#include "raw_engine.h"
#include "rent_report_timings.h"
#include "rental_timings.h"
#include "report_timings.h"
#include "service_timings.h"
#include "timing.h"
#include "trading/tax_reports.h"
#include "trading/vehicle_queries.h"
#include "window_timings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A benchmark never waits on a person: any question is a fault of the set-up.
class NoDialogs : public vt::Dialogs
{
public:
    void information(const QString& text) override { fail(text); }
    void warning(const QString& text) override { fail(text); }
    void error(const QString& text) override { fail(text); }
    bool question(const QString& text) override { return fail(text), false; }
    bool warningQuestion(const QString& text) override { return fail(text), false; }
    std::optional<QString> input(const QString&, const QString& prompt, const QString&) override
    {
        return fail(prompt), std::nullopt;
    }

private:
    [[noreturn]] static void fail(const QString& text)
    {
        QTextStream(stderr) << "unexpected message: " << text << Qt::endl;
        std::exit(1);
    }
};

int numbering(const QString& folder, int iterations)
{
    NoDialogs dialogs;
    vt::setDialogs(&dialogs);
    vt::Connection connection(vt::ConnectionSettings::forDataFolder(folder));
    const QStringList heads{QStringLiteral("SLRX1"), QStringLiteral("SLRX2")};

    QString last;
    const double ours = vt::bench::MicrosecondsPerCall(iterations, [&](int i) {
        last = *vt::NextDocumentNumber(
            connection, {QStringLiteral("invoice"), QStringLiteral("inv_no"), heads.at(i % 2)});
    });

    auto raw = vt::bench::RawEngine::open(folder);
    raw->prepare(
        QStringLiteral(" select inv_no as last_number from invoice \n where inv_no between %1 and %2 \n"
                       " and substr(inv_no, 1, 5) = %3 \n order by inv_no desc limit 1 ")
            .arg(raw->placeholder(1), raw->placeholder(2), raw->placeholder(3)));
    QString rawLast;
    const double direct = vt::bench::MicrosecondsPerCall(iterations, [&](int i) {
        const QString& head = heads.at(i % 2);
        rawLast = raw->run({head + QStringLiteral("000000"), head + QStringLiteral("999999"), head});
    });
    std::printf("next number after %s: %s\n", qPrintable(rawLast), qPrintable(last));
    vt::bench::PrintPerCall("NextDocumentNumber", ours, direct);
    return 0;
}

// Quantity on hand and available quantity of one vehicle that has purchase and sale lines,
// against the same statements prepared once on the engine's C interface.
int quantities(const QString& folder, int iterations)
{
    NoDialogs dialogs;
    vt::setDialogs(&dialogs);
    vt::Connection connection(vt::ConnectionSettings::forDataFolder(folder));
    const QString code =
        vt::Sql(connection)
            .add(QStringLiteral("select pro_no from invoice1 where pro_no <> '' order by inv_no limit 1"))
            .open()
            .text(0, QStringLiteral("pro_no"));

    double onHand = 0;
    const double oursOnHand = vt::bench::MicrosecondsPerCall(
        iterations, [&](int) { onHand = vt::QuantityOnHand(connection, code); });
    double available = 0;
    const double oursAvailable = vt::bench::MicrosecondsPerCall(
        iterations, [&](int) { available = vt::AvailableQuantity(connection, code); });

    // One raw connection per statement, each holding its statement prepared.
    std::vector<std::unique_ptr<vt::bench::RawEngine>> raw;
    for (const QString& statement :
         {QStringLiteral("select coalesce(sum(pro_total), 0) as quantity from project where pro_no = %1"),
          QStringLiteral("select coalesce(sum(pro_qty), 0) as quantity from "
                         "order1 where pro_no = %1 and stk_post = 2.00"),
          QStringLiteral("select coalesce(sum(pro_qty), 0) as quantity from "
                         "invoice1 where pro_no = %1 and stk_post = 1.00"),
          QStringLiteral("select coalesce(sum(qty), 0) as quantity from v_rent "
                         "where v_code = %1 and stk_post = 1.00")}) {
        raw.push_back(vt::bench::RawEngine::open(folder));
        raw.back()->prepare(statement.arg(raw.back()->placeholder(1)));
    }
    double rawOnHand = 0;
    const auto rawQuantityOnHand = [&] {
        return raw[0]->run({code}).toDouble() + raw[1]->run({code}).toDouble() -
               raw[2]->run({code}).toDouble();
    };
    const double directOnHand =
        vt::bench::MicrosecondsPerCall(iterations, [&](int) { rawOnHand = rawQuantityOnHand(); });
    double rawAvailable = 0;
    const double directAvailable = vt::bench::MicrosecondsPerCall(
        iterations, [&](int) { rawAvailable = rawQuantityOnHand() - raw[3]->run({code}).toDouble(); });

    std::printf("vehicle %s: on hand %g (raw %g), available %g (raw %g)\n", qPrintable(code), onHand,
                rawOnHand, available, rawAvailable);
    vt::bench::PrintPerCall("QuantityOnHand", oursOnHand, directOnHand);
    vt::bench::PrintPerCall("AvailableQuantity", oursAvailable, directAvailable);
    return 0;
}

// A tax report of one month through the report's own query, beside the same statement prepared once
// on the engine's C interface and read to the last column of the last row.
int taxReport(const QString& name, const QString& folder, QString month, int iterations)
{
    NoDialogs dialogs;
    vt::setDialogs(&dialogs);
    const bool sales = name == QLatin1String("TsTax2");
    const QString table = sales ? QStringLiteral("invoice") : QStringLiteral("order0");
    const QString kind = sales ? QStringLiteral("2") : QStringLiteral("4");
    vt::Connection connection(vt::ConnectionSettings::forDataFolder(folder));
    // As the program does at start-up: a database made before the period index gets it.
    const int added = vt::AddMissingIndexes(connection);
    if (name != QLatin1String("TsTax2") && name != QLatin1String("TbTax"))
        throw std::runtime_error("report TsTax2 or TbTax");
    const vt::ReportDefinition* definition = sales ? &vt::SalesTaxReport() : &vt::PurchaseTaxReport();
    const qint64 documents = vt::Sql(connection)
                                 .add(QStringLiteral("select count(*) as n from ") + table)
                                 .open()
                                 .value(0, QStringLiteral("n"))
                                 .toLongLong();
    if (month.isEmpty()) {
        // By date, not by text: the text's maximum is the latest day of any month and year.
        const QString last =
            vt::Sql(connection)
                .add(QStringLiteral("select max(") + vt::DateKeyExpression(QStringLiteral("inv_date")) +
                     QStringLiteral(") as k from ") + table)
                .open()
                .text(0, QStringLiteral("k"));
        month = last.mid(4, 2) + u'/' + last.left(4);
    }
    const vt::ReportValues values{{QStringLiteral("month"), month}};
    auto raw = vt::bench::RawEngine::open(folder);
    raw->prepare(vt::TaxReportStatement(table)
                     .replace(QStringLiteral(":mBegin"), raw->placeholder(1))
                     .replace(QStringLiteral(":mEnd"), raw->placeholder(2))
                     .replace(QStringLiteral(":mgroup"), raw->placeholder(3)));
    vt::Rows rows;
    qsizetype rawRows = 0;
    const vt::bench::PairedMilliseconds times = vt::bench::MedianMillisecondsPaired(
        iterations, [&] { rows = definition->query(connection, values); },
        [&] {
            rawRows = raw->runAll({vt::YearOf(month), vt::MonthOf(month), kind});
        });
    std::printf("%s %s: %lld rows (raw %lld) of %lld documents%s\n", qPrintable(name), qPrintable(month),
                static_cast<long long>(rows.size()), static_cast<long long>(rawRows),
                static_cast<long long>(documents), added > 0 ? ", indexes added now" : "");
    vt::bench::PrintPerCall(qPrintable(name + QStringLiteral(" one month")), times.ours * 1000,
                            times.raw * 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    vt::KeepFreedMemoryForReuse();
    vt::ReadLocalTimeZoneOnce();
    // Windows are timed offscreen; the other commands need no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("generate | numbering | quantities | window NAME | report buysale"));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("data folder"));
    const QCommandLineOption iterations(QStringLiteral("iterations"), QStringLiteral("calls timed"),
                                        QStringLiteral("N"), QStringLiteral("5000"));
    const QCommandLineOption pgHost(QStringLiteral("postgres-host"), QStringLiteral("host"),
                                    QStringLiteral("HOST"));
    const QCommandLineOption pgPort(QStringLiteral("postgres-port"), QStringLiteral("port"),
                                    QStringLiteral("PORT"), QStringLiteral("5432"));
    const QCommandLineOption pgDatabase(QStringLiteral("postgres-database"), QStringLiteral("database"),
                                        QStringLiteral("NAME"));
    const QCommandLineOption pgUser(QStringLiteral("postgres-user"), QStringLiteral("user"),
                                    QStringLiteral("USER"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("times the base size"),
                                   QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption month(QStringLiteral("month"), QStringLiteral("report month MM/YYYY"),
                                   QStringLiteral("MONTH"));
    const QCommandLineOption writers(QStringLiteral("writers"), QStringLiteral("workstations saving at once"),
                                     QStringLiteral("N"));
    parser.addOptions({iterations, pgHost, pgPort, pgDatabase, pgUser, scale, month, writers});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() == 3 && args.at(0) == QLatin1String("window")) {
        NoDialogs dialogs;
        vt::setDialogs(&dialogs);
        try {
            return vt::bench::TimeWindow(args.at(1), vt::NormalisedDataFolder(args.at(2)),
                                         parser.isSet(iterations) ? parser.value(iterations).toInt() : 3);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("report")) {
        NoDialogs dialogs;
        vt::setDialogs(&dialogs);
        try {
            if (args.at(1) == QLatin1String("billing"))
                return vt::bench::TimeBillingLists(vt::NormalisedDataFolder(args.at(2)),
                                                   parser.isSet(iterations) ? parser.value(iterations).toInt()
                                                                            : 20);
            if (args.at(1) == QLatin1String("rentals"))
                return vt::bench::TimeRentReports(vt::NormalisedDataFolder(args.at(2)),
                                                  parser.isSet(iterations) ? parser.value(iterations).toInt()
                                                                           : 20);
            if (args.at(1) == QLatin1String("buysale"))
                return vt::bench::TimeBuySaleReport(
                    vt::NormalisedDataFolder(args.at(2)),
                    parser.isSet(iterations) ? parser.value(iterations).toInt() : 5);
            return taxReport(args.at(1), vt::NormalisedDataFolder(args.at(2)), parser.value(month),
                             parser.isSet(iterations) ? parser.value(iterations).toInt() : 50);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    if (args.size() == 1 && args.at(0) == QLatin1String("idcard"))
        return vt::bench::TimeIdCardRead(parser.isSet(iterations) ? parser.value(iterations).toInt() : 20);
    if (args.size() != 2)
        parser.showHelp(2);
    const QString folder = vt::NormalisedDataFolder(args.at(1));

    try {
        if (args.at(0) == QLatin1String("generate")) {
            vt::NewDatabaseOptions options;
            if (parser.isSet(pgDatabase))
                options.postgres = vt::PostgresTarget{parser.value(pgHost), parser.value(pgPort).toInt(),
                                                      parser.value(pgDatabase), parser.value(pgUser)};
            if (const auto error = vt::CreateNewDatabase(folder, options)) {
                QTextStream(stderr) << *error << Qt::endl;
                return 1;
            }
            QElapsedTimer timer;
            timer.start();
            const double factor = parser.value(scale).toDouble();
            if (!(factor > 0)) {
                QTextStream(stderr) << "--scale must be a positive number" << Qt::endl;
                return 2;
            }
            vt::bench::FillLargeDatabase(folder, vt::bench::LargeDatabaseSize::scaled(factor));
            std::printf("generated in %.1f s\n", double(timer.elapsed()) / 1000.0);
            return 0;
        }
        if (args.at(0) == QLatin1String("numbering"))
            return numbering(folder, parser.value(iterations).toInt());
        if (args.at(0) == QLatin1String("quantities"))
            return quantities(folder, parser.value(iterations).toInt());
        if (args.at(0) == QLatin1String("repairs"))
            return vt::bench::TimeRepairs(folder, parser.value(iterations).toInt());
        if (args.at(0) == QLatin1String("profit")) {
            NoDialogs dialogs;
            vt::setDialogs(&dialogs);
            return vt::bench::TimeProfit(folder,
                                         parser.isSet(iterations) ? parser.value(iterations).toInt() : 20);
        }
        if (args.at(0) == QLatin1String("writers")) {
            NoDialogs dialogs;
            vt::setDialogs(&dialogs);
            return vt::bench::TimeBusyWriters(folder, parser.isSet(writers) ? parser.value(writers).toInt() : 3,
                                              parser.isSet(iterations) ? parser.value(iterations).toInt()
                                                                       : 1000);
        }
        if (args.at(0) == QLatin1String("calendar"))
            return vt::bench::TimeCalendar(folder,
                                           parser.isSet(iterations) ? parser.value(iterations).toInt() : 20);
        if (args.at(0) == QLatin1String("rentals")) {
            NoDialogs dialogs;
            vt::setDialogs(&dialogs);
            return vt::bench::TimeRentals(folder,
                                          parser.isSet(iterations) ? parser.value(iterations).toInt() : 20);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    parser.showHelp(2);
}
