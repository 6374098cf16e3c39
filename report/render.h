#pragma once

#include "report/output.h"

#include <optional>

class QFont;
class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace vt {

// The font families documents are set in, Thai-capable first.
QStringList DocumentFontFamilies();

// The font a text item is drawn with on `device`, its field being `field` in device units: the
// item's own, or for a wrapping item the largest size, down to half its own, at which the wrapped
// text fits the field (a single line only in width: it may stand taller than a low field), or for
// an item that must be read whole the size at which its one line fits the field's width.
QFont TextItemFont(const PageItem& item, const QRectF& field, QPaintDevice* device);
// The QPainter::drawText flags of a text item.
int TextItemFlags(const PageItem& item);

// Paints one page on a device whose resolution is `dotsPerMm` dots per millimetre.
void RenderPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm);
// Paints every page, one per sheet, on a printer or PDF writer already set to the page size.
void RenderDocument(QPagedPaintDevice& device, const LaidOutDocument& document);
// The page as a picture, for the preview.
QImage RenderPageImage(const LaidOutDocument& document, int pageIndex, double dotsPerMm);
QImage RenderPageImage(const QSizeF& pageSize, const LaidOutPage& page, double dotsPerMm);

// Writes the document as a PDF file, never onto a file of the data folder, and through a temporary
// file renamed into place; returns the error text on failure.
std::optional<QString> WritePdf(const LaidOutDocument& document, const QString& path);

} // namespace vt
