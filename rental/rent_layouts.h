#pragma once

#include "rental/rent_documents.h"
#include "report/output.h"

namespace vt {

// Lays a rental, return or fine out in one of the seven forms, ready for preview, printer or PDF.
// `logoMissing` is set when the logo was asked for but logo.bmp could not be read; the document
// is then laid out without it.
LaidOutDocument LayOutRentDocument(RentLayout layout, const RentDocument& document,
                                   bool* logoMissing = nullptr);

// The company's address as the rental forms print it; the full pages name the postcode.
QString RentCompanyAddress(const CompanySettings& company, bool fullPage);
// The renter's two address lines: hotel, room and district; then province, postcode and numbers.
QStringList RentRenterAddress(const RentRow& row);

} // namespace vt
