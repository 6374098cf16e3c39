#include "window_timings.h"

#include "data/connection.h"
#include "data/connection_settings.h"
#include "data/process_state.h"
#include "raw_engine.h"
#include "registers/party_registers.h"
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

double medianMilliseconds(int iterations, const std::function<void()>& run)
{
    run(); // warms the engine's cache and the toolkit's fonts; not counted
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

double rawMilliseconds(const QString& dataFolder, const QList<RawStatement>& statements, int iterations)
{
    // One connection per statement, each holding its statement prepared, as a window's would.
    std::vector<std::unique_ptr<RawEngine>> engines;
    for (const RawStatement& statement : statements) {
        engines.push_back(RawEngine::open(dataFolder));
        QString text = statement.text;
        for (int i = 1; i <= statement.parameters.size(); ++i)
            text = text.arg(engines.back()->placeholder(i));
        engines.back()->prepare(text);
    }
    return medianMilliseconds(iterations, [&] {
        for (size_t i = 0; i < engines.size(); ++i)
            engines.at(i)->run(statements.at(qsizetype(i)).parameters);
    });
}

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
    const QString lastSale = firstText(
        dataFolder,
        QStringLiteral("select max(inv_no) from invoice where substr(inv_no, 1, 5) = '%1'").arg(salesHead));
    const RawStatement numbers{QStringLiteral("select inv_no from invoice where substr(inv_no, 1, 5) = %1 "
                                              "order by inv_no"),
                               {salesHead}};
    const QList<RawStatement> trade{
        {QStringLiteral("select * from velmosys"), {}},
        {QStringLiteral("select * from rent_sys"), {}},
        {QStringLiteral("select * from scale order by auto"), {}},
        {QStringLiteral("select cust_no, cust_name from customer order by cust_name"), {}},
        {QStringLiteral("select sale_no, sale_name from sale"), {}},
        {QStringLiteral("select pro_no, pro_name from project order by pro_no"), {}},
        numbers,
        {QStringLiteral("select * from invoice where inv_no = %1"), {lastSale}},
        {QStringLiteral("select * from invoice1 where inv_no = %1 order by auto"), {lastSale}},
    };

    std::function<QWidget*()> make;
    QList<RawStatement> raw;
    if (which == QLatin1String("trade")) {
        make = [] { return new Tmobile(kTradeModeSell); };
        raw = trade;
    } else if (which == QLatin1String("registry")) {
        make = [] { return new TRef_Project; };
        raw = {{QStringLiteral("select * from project order by pro_no"), {}}};
    } else if (which == QLatin1String("customer")) {
        make = [] { return new TRef_Customer; };
        raw = {{QStringLiteral("select * from customer order by cust_no"), {}}};
    } else if (which == QLatin1String("search")) {
        // The window stays open; only the press of its search button is timed.
        auto* window = new Tmobile(kTradeModeSell);
        window->resize(1000, 700);
        window->show();
        QCoreApplication::processEvents();
        auto* search = window->findChild<QPushButton*>(QStringLiteral("search"));
        auto* back = window->findChild<QPushButton*>(QStringLiteral("backToMain"));
        const double ours = medianMilliseconds(iterations, [&] {
            search->click();
            QCoreApplication::processEvents();
            if (back)
                back->click();
        });
        const double direct = rawMilliseconds(dataFolder, {numbers}, iterations);
        std::printf("%-22s ours %9.1f ms   raw %9.1f ms   ratio %5.2f   peak %7.1f MB\n", "buy/sell search",
                    ours, direct, ours / direct, peakMegabytes());
        window->close();
        return 0;
    } else {
        std::fprintf(stderr, "unknown window %s\n", qPrintable(which));
        return 2;
    }

    const double ours = medianMilliseconds(iterations, [&] { openAndClose(make); });
    const double peak = peakMegabytes();
    const double direct = rawMilliseconds(dataFolder, raw, iterations);
    std::printf("%-22s ours %9.1f ms   raw %9.1f ms   ratio %5.2f   peak %7.1f MB\n",
                qPrintable(which + QStringLiteral(" open")), ours, direct, ours / direct, peak);
    return 0;
}

} // namespace vt::bench
