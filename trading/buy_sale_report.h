#pragma once

#include "report/report_definition.h"

namespace vt {

class Connection;

enum class BuySaleSide
{
    Purchases,
    Sales
};

// The purchase or sale lines of the documents dated from `fromDate` to `toDate` (Thai date texts,
// both days included), ordered by date, document number and line. Each row carries its document's
// number, date and discount, the line's code, name, quantity, discount percent, amount and VAT
// rate, and three amounts: total_price before VAT, total_rate_vat the VAT and total_vat the net.
// The VAT kinds take them from the line amount by the company's current TYPE_VAT (empty for a
// TYPE_VAT that names no option); the kinds without VAT share their document's net after its
// discount over their lines in proportion to the line amounts, each to the satang
// (DocumentShares), so that the lines' nets add up to the document's. A start after the end gives
// no rows.
Rows BuySaleLines(Connection& connection, BuySaleSide side, const QString& fromDate, const QString& toDate);

// The same rows a block of whole documents at a time, each handed on as it is read; stops when
// `take` returns false.
void BuySaleLineBlocks(Connection& connection, BuySaleSide side, const QString& fromDate,
                       const QString& toDate, const std::function<bool(Rows&& block)>& take);

// The statement BuySaleLines reads with, its range in :mBegin and :mEnd as date keys; the benchmark
// runs it on the bare engine.
QString BuySaleStatement(BuySaleSide side);

// The buy/sell report: `kind` "0" purchases, "1" sales (fixed by its menu entry), `from`, `to`.
const ReportDefinition& BuySaleReport();

} // namespace vt
