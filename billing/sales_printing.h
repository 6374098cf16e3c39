#pragma once

#include "billing/sales_layouts.h"

namespace vt {

class Connection;

// Prints a sale the way the company settings say: the form chosen by LINE5, a preview or the
// printer by VIEW1. Returns false when the settings choose no form or no way of printing.
bool PrintSale(Connection& connection, const PrintRequest& request);

// The sale laid out in the form the settings choose (or `layout` when given), for a PDF file.
std::optional<LaidOutDocument> LayOutSaleForPdf(Connection& connection, const QString& number, int copyKind,
                                                std::optional<SalesLayout> layout = std::nullopt);

inline const QString kLogoMissing =
    QStringLiteral("ไม่พบแฟ้มโลโก้ logo.bmp ในโฟลเดอร์ข้อมูล ... เอกสารจะพิมพ์โดยไม่มีโลโก้");
// Tells the user once a session that logo.bmp could not be read; every document that asked for it
// (sales and rentals alike) prints without it.
void TellLogoMissing();

} // namespace vt
