#pragma once

#include "report/output.h"

#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace vt {

// The font families documents are set in, Thai-capable first.
QStringList DocumentFontFamilies();

// Paints one page on a device whose resolution is `dotsPerMm` dots per millimetre.
void RenderPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm);
// Paints every page, one per sheet, on a printer or PDF writer already set to the page size.
void RenderDocument(QPagedPaintDevice& device, const LaidOutDocument& document);
// The page as a picture, for the preview.
QImage RenderPageImage(const LaidOutDocument& document, int pageIndex, double dotsPerMm);

// Writes the document as a PDF file; returns the error text on failure.
std::optional<QString> WritePdf(const LaidOutDocument& document, const QString& path);

} // namespace vt
