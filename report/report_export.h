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

// The report as a spreadsheet reads it: the grid's captions as the first row, then one row per
// report row with the grid's columns in order, then the sums under their columns and, when the
// report has one, the grand total. Amounts are plain numbers with the decimals of their mask and
// no thousands separators; dates are dd/mm/yyyy with the Buddhist-era year. UTF-8 with a byte
// order mark, so spreadsheet programs read the Thai.
QByteArray ReportCsv(const ReportDefinition& definition, const Rows& rows);

// Writes the report in the format the path's extension names: CSV as above, XLSX the same cells
// with numbers as numbers and dates as dates, PDF the printed table. Never onto a file of the data
// folder; a failure leaves an existing file as it was. Returns the error text, or nullopt.
std::optional<QString> ExportReport(const ReportDefinition& definition, const ReportRun& run,
                                    const QString& path);

// The file types the export offers, for a file dialog.
QString ExportFileFilter();

} // namespace vt
