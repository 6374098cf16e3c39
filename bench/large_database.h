#pragma once

#include <QString>

namespace vt::bench {

struct LargeDatabaseSize
{
    int vehicles = 50000;
    int documentsPerSide = 100000; // purchases and sales each
    int linesPerDocument = 2;
    int parties = 500;
};

// Fills a new database with ten years of trading: vehicles, purchase and sale documents and their
// lines, spread over the four number series. Throws std::runtime_error.
void FillLargeDatabase(const QString& dataFolder, const LargeDatabaseSize& size);

} // namespace vt::bench
