#pragma once

#include "rental/rent_layouts.h"

namespace vt {

class Connection;

// Prints the rental, return or fine document of the number the way the rental settings say: the
// form by LINE3 or LINE4 and the tax system, a preview or the printer by VIEW1.
void PrintRentDocument(Connection& connection, RentDocumentKind kind, const QString& number);

// The document of a rental, return or fine number for a PDF file, in the form the settings
// choose or in `layout`, which also says which of the three numbers it is; nullopt when the
// number names no such document.
std::optional<LaidOutDocument> LayOutRentForPdf(Connection& connection, const QString& number,
                                                std::optional<RentLayout> layout = std::nullopt);

} // namespace vt
