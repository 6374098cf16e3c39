#pragma once

#include "etax/etax_document.h"

#include <QByteArray>

namespace vt {

// The document as the standard's XML of its kind (UTF-8), unsigned and unchecked: run
// CheckETaxXml before it leaves the program. Empty for a type code the standard does not name.
QByteArray WriteETaxXml(const ETaxDocument& document);

// "TaxInvoice", "Receipt", "DebitCreditNote", "CancellationNote": the stem of the kind's schema,
// rule file and root element.
QString ETaxKindStem(ETaxKind kind);

} // namespace vt
