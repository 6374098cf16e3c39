#pragma once

#include "report/report_definition.h"

#include <optional>

namespace vt {

// The forms a report is written to besides paper.
enum class ExportFormat
{
    Csv,
    Xlsx,
    Pdf
};

// The format a file name asks for by its extension (.csv, .xlsx, .pdf, in any case), or nullopt.
std::optional<ExportFormat> ExportFormatOf(const QString& path);

// The report as a spreadsheet reads it: first what the file covers, a row each for the report's
// title, the values it ran for ("ตั้งแต่วันที่ 01/03/2567") and its heading, and an empty row; then
// the grid's captions, one row per report row with the grid's columns in order, the sums under the
// columns they sum, and every other figure the window shows under its grid (a grand total, the
// profit, a count) on a row of its own after its label. Amounts are plain numbers with the decimals
// of their mask and no thousands separators; dates are dd/mm/yyyy with the Buddhist-era year.
// UTF-8 with a byte order mark, so spreadsheet programs read the Thai.
QByteArray ReportCsv(const ReportDefinition& definition, const ReportRun& run);

// Writes the report in the format the path's extension names: CSV as above, XLSX the same cells
// with numbers as numbers and dates as dates and the title and the values in the workbook's
// properties, PDF the printed table with its figures. Never onto a file of the data
// folder; a failure leaves an existing file as it was. Returns the error text, or nullopt.
std::optional<QString> ExportReport(const ReportDefinition& definition, const ReportRun& run,
                                    const QString& path);

// The file types the export offers, for a file dialog.
QString ExportFileFilter();

} // namespace vt
