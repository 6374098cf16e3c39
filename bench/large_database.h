#pragma once

#include <QDate>
#include <QString>

namespace vt::bench {

struct LargeDatabaseSize
{
    int vehicles = 50000;
    int documentsPerSide = 100000; // purchases and sales each
    int linesPerDocument = 2;
    int parties = 500;
    int rentals = 100000;

    // Ten years of a lot `factor` times as busy; 1 is the size above.
    static LargeDatabaseSize scaled(double factor);
};

// Fills a new database with ten years of trading: vehicles, purchase and sale documents and their
// lines, spread over the four number series. Throws std::runtime_error.
void FillLargeDatabase(const QString& dataFolder, const LargeDatabaseSize& size);

// A day as the documents store it, dd/mm/yyyy with the Buddhist-era year.
QString LargeDateText(const QDate& date);

// The nth of `count` days spread evenly over the generated ten years.
QDate LargeSpreadDay(qint64 n, qint64 count);

// The registry's code of the nth generated vehicle.
QString LargeVehicleCode(int n);

} // namespace vt::bench
