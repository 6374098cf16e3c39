#include "window_timings.h"

#include "data/connection.h"
#include "data/connection_settings.h"
#include "data/process_state.h"
#include "raw_engine.h"
#include "registers/party_registers.h"
#include "timing.h"
#include "trading/ref_project.h"
#include "trading/tmobile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace vt::bench {

namespace {

// One statement as the engine's C interface runs it, with its parameters.
struct RawStatement
{
    QString text; // placeholders written %1, %2 …
    QStringList parameters;
};

// The statements as a window's first activation runs them, each on a connection of its own holding
// it prepared, as a window's would.
class RawStatements
{
public:
    RawStatements(const QString& dataFolder, const QList<RawStatement>& statements) : statements_(statements)
    {
        for (const RawStatement& statement : statements) {
            engines_.push_back(RawEngine::open(dataFolder));
            QString text = statement.text;
            for (int i = 1; i <= statement.parameters.size(); ++i)
                text = text.arg(engines_.back()->placeholder(i));
            engines_.back()->prepare(text);
        }
    }
    void run()
    {
        for (size_t i = 0; i < engines_.size(); ++i)
            engines_.at(i)->run(statements_.at(qsizetype(i)).parameters);
    }

private:
    QList<RawStatement> statements_;
    std::vector<std::unique_ptr<RawEngine>> engines_;
};

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Shows the window and lets its first activation run, then closes it; it frees itself.
void openAndClose(const std::function<QWidget*()>& make)
{
    QWidget* window = make();
    window->resize(1000, 700);
    window->show();
    QCoreApplication::processEvents();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString firstText(const QString& dataFolder, const QString& statement)
{
    auto engine = RawEngine::open(dataFolder);
    engine->prepare(statement);
    return engine->run({});
}

} // namespace

int TimeWindow(const QString& which, const QString& dataFolder, int iterations)
{
    connectionSettings() = ConnectionSettings::forDataFolder(dataFolder);
    processState().TradeWindowMode = kTradeModeSell;

    // The statements each first activation runs, as the engine would run them alone.
    const QString salesHead =
        firstText(dataFolder, QStringLiteral("select prefix4 from rent_sys")) + QStringLiteral("1");
    const QString series = QStringLiteral(" inv_no between %1 and %2 and substr(inv_no, 1, 5) = %3 ");
    const QStringList seriesValues{salesHead + QStringLiteral("000000"), salesHead + QStringLiteral("999999"),
                                   salesHead};
    const QString lastSale =
        firstText(dataFolder,
                  QStringLiteral("select inv_no from invoice where inv_no between '%1000000' and '%1999999' "
                                 "and substr(inv_no, 1, 5) = '%1' order by inv_no desc limit 1")
                      .arg(salesHead));
    const QString firstVehicle =
        firstText(dataFolder, QStringLiteral("select pro_no from project order by pro_no limit 1"));
    const QString firstCustomer =
        firstText(dataFolder, QStringLiteral("select cust_no from customer order by cust_no limit 1"));
    const QList<RawStatement> trade{
        {QStringLiteral("select * from velmosys"), {}},
        {QStringLiteral("select * from rent_sys"), {}},
        {QStringLiteral("select * from scale order by auto"), {}},
        {QStringLiteral("select count(*) from customer"), {}},
        {QStringLiteral("select sale_no, sale_name from sale"), {}},
        {QStringLiteral("select inv_no from invoice where") +
             series.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")) +
             QStringLiteral("order by inv_no desc limit 1"),
         seriesValues},
        {QStringLiteral("select * from invoice where inv_no = %1"), {lastSale}},
        {QStringLiteral("select * from invoice1 where inv_no = %1 order by auto"), {lastSale}},
        {QStringLiteral(
             "select * from customer where cust_no = (select cust_no from invoice where inv_no = %1)"),
         {lastSale}},
    };
    // The search page: the series' length, the shown number's place and the first page of numbers.
    const QList<RawStatement> searchStatements{
        {QStringLiteral("select count(*) from invoice where") +
             series.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")),
         seriesValues},
        {QStringLiteral("select inv_no from invoice where") +
             series.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")) +
             QStringLiteral("and inv_no = %4"),
         seriesValues + QStringList{lastSale}},
        {QStringLiteral("select count(*) from invoice where") +
             series.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")) +
             QStringLiteral("and inv_no < %4"),
         seriesValues + QStringList{lastSale}},
        {QStringLiteral("select inv_no from invoice where") +
             series.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")) +
             QStringLiteral("order by inv_no limit 200 offset (select count(*) from invoice where") +
             series.arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")) +
             QStringLiteral("and inv_no < %4) / 200 * 200"),
         seriesValues + QStringList{lastSale}},
    };
    const QList<RawStatement> registry{
        {QStringLiteral("select pro_no from project order by pro_no limit 1"), {}},
        {QStringLiteral("select * from project where pro_no = %1"), {firstVehicle}},
        {QStringLiteral("select cust_name from car_man where cust_no = "
                        "(select pro_cust from project where pro_no = %1)"),
         {firstVehicle}},
        {QStringLiteral("select coalesce(sum(pro_total), 0) from project where pro_no = %1"), {firstVehicle}},
        {QStringLiteral("select coalesce(sum(pro_qty), 0) from order1 where pro_no = %1 and stk_post = 2.00"),
         {firstVehicle}},
        {QStringLiteral(
             "select coalesce(sum(pro_qty), 0) from invoice1 where pro_no = %1 and stk_post = 1.00"),
         {firstVehicle}},
    };
    const QList<RawStatement> customer{
        {QStringLiteral("select cust_no from customer order by cust_no limit 1"), {}},
        {QStringLiteral("select * from customer where cust_no = %1"), {firstCustomer}},
        {QStringLiteral("select count(*) from customer"), {}},
    };

    std::function<QWidget*()> make;
    QList<RawStatement> raw;
    if (which == QLatin1String("trade")) {
        make = [] { return new Tmobile(kTradeModeSell); };
        raw = trade;
    } else if (which == QLatin1String("registry")) {
        make = [] { return new TRef_Project; };
        raw = registry;
    } else if (which == QLatin1String("customer")) {
        make = [] { return new TRef_Customer; };
        raw = customer;
    } else if (which == QLatin1String("search")) {
        // The window stays open; only the press of its search button is timed.
        auto* window = new Tmobile(kTradeModeSell);
        window->resize(1000, 700);
        window->show();
        QCoreApplication::processEvents();
        auto* search = window->findChild<QPushButton*>(QStringLiteral("search"));
        auto* back = window->findChild<QPushButton*>(QStringLiteral("backToMain"));
        RawStatements searchRaw(dataFolder, searchStatements);
        const PairedMilliseconds times = MedianMillisecondsPaired(
            iterations,
            [&] {
                search->click();
                QCoreApplication::processEvents();
                if (back)
                    back->click();
            },
            [&] { searchRaw.run(); });
        std::printf("%-22s ours %9.1f ms   raw %9.1f ms   ratio %5.2f   peak %7.1f MB\n", "buy/sell search",
                    times.ours, times.raw, times.ratio(), peakMegabytes());
        window->close();
        return 0;
    } else {
        std::fprintf(stderr, "unknown window %s\n", qPrintable(which));
        return 2;
    }

    RawStatements rawStatements(dataFolder, raw);
    const PairedMilliseconds times = MedianMillisecondsPaired(
        iterations, [&] { openAndClose(make); }, [&] { rawStatements.run(); });
    const double peak = peakMegabytes();
    std::printf("%-22s ours %9.1f ms   raw %9.1f ms   ratio %5.2f   peak %7.1f MB\n",
                qPrintable(which + QStringLiteral(" open")), times.ours, times.raw, times.ratio(), peak);
    return 0;
}

} // namespace vt::bench
