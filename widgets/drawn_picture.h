#pragma once

#include <QIcon>
#include <QPixmap>
#include <functional>

class QPainter;

namespace vt {

// Pictures drawn by code are drawn at the screen's density (150 %, 200 %) instead of being
// stretched from their 100 % pixels, so that they stay crisp. `draw` paints in logical units.
using DrawPicture = std::function<void(QPainter&)>;

// At the density of the densest screen.
QPixmap DrawnPixmap(const QSize& logicalSize, const DrawPicture& draw);

// At 100 %, 200 % and 300 %, for Qt to pick from.
QIcon DrawnIcon(const QSize& logicalSize, const DrawPicture& draw);

// At a given density; the pixmap carries it.
QPixmap DrawnPixmapAt(const QSize& logicalSize, qreal ratio, const DrawPicture& draw);

} // namespace vt
