#pragma once

#include "billing/sales_document.h"
#include "data/process_state.h"
#include "report/output.h"

namespace vt {

// Lays a sale out in one of its five forms, ready for preview, printer or PDF. `logoMissing` is
// set when the logo was asked for but logo.bmp could not be read.
LaidOutDocument LayOutSalesDocument(SalesLayout layout, const SalesDocument& document,
                                    const PrintRequest& request, bool* logoMissing = nullptr);

// The company's address: the trimmed parts, each followed by one blank.
QString CompanyAddressLine(const CompanySettings& company);
// " Tel. ", " Fax. " and " Email : " parts, each only when it has a value; `leadingBlank` false
// starts with "Tel. ".
QString CompanyContactLine(const CompanySettings& company, bool leadingBlank);

// The number as the reference forms print it: SLRX1000123 → SLRX-1-000123.
QString SplitDocumentNumber(const QString& number);

} // namespace vt
