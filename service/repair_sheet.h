#pragma once

#include "data/company_settings.h"
#include "data/sql.h"
#include "report/output.h"
#include "service/repair_amounts.h"

#include <QSqlRecord>
#include <optional>

namespace vt {

class Connection;

// Everything the repair sheet of one job prints, read in one go.
struct RepairSheet
{
    QSqlRecord job; // empty when the number names no job
    Rows lines;     // in the order they were written
    RepairTaxMode mode = RepairTaxMode::FlatTax;
    // From the job's stored lines, discount and rate by the one routine for job amounts.
    RepairJobAmounts amounts;
    CompanySettings company;
    QString dataFolder;
    // From the registers, for the lines the customer signs under.
    QString customerAddress;
    QString mechanicName;
};

RepairSheet LoadRepairSheet(Connection& connection, const QString& jobNumber);

// The sheet on Letter paper at the service margins. A flat-tax job prints its line sum, discount
// and net amount; a VAT job prints its sum, its VAT and the total the customer owes, so that prices
// excluding VAT are not billed short. `logoMissing` is set when the logo was asked for but
// logo.bmp could not be read.
LaidOutDocument LayOutRepairSheet(const RepairSheet& sheet, bool* logoMissing = nullptr);

// The sheet of the job, always to the preview. Returns false when the job is gone.
bool PrintRepairSheet(Connection& connection, const QString& jobNumber);

// The sheet of the job for a PDF file; nullopt when the number names no job.
std::optional<LaidOutDocument> LayOutRepairSheetForPdf(Connection& connection, const QString& jobNumber);

// The amount the sheet prints as "รวมสุทธิ" and in words: the net amount of a flat-tax job, the
// total with VAT of a VAT job.
double RepairSheetNetAmount(const RepairSheet& sheet);

} // namespace vt
