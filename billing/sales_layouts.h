#pragma once

#include "billing/sales_document.h"
#include "report/output.h"

namespace vt {

// What the buy/sell window asks to print.
struct SalesPrintRequest
{
    int documentKind = 1; // 1 without VAT, 2 with VAT
    int copyKind = 1;     // 1 delivery order / tax invoice, 2 receipt
    QString documentNumber;
};

// Lays a sale out in one of its five forms, ready for preview, printer or PDF. `logoMissing` is
// set when the logo was asked for but logo.bmp could not be read.
LaidOutDocument LayOutSalesDocument(SalesLayout layout, const SalesDocument& document,
                                    const SalesPrintRequest& request, bool* logoMissing = nullptr);

// The number as the reference forms print it: SLRX1000123 → SLRX-1-000123.
QString SplitDocumentNumber(const QString& number);

} // namespace vt
