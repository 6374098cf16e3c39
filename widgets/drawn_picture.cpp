#include "widgets/drawn_picture.h"

#include <QGuiApplication>
#include <QPainter>

namespace vt {

QPixmap DrawnPixmapAt(const QSize& logicalSize, qreal ratio, const DrawPicture& draw)
{
    QPixmap pixmap(logicalSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

QPixmap DrawnPixmap(const QSize& logicalSize, const DrawPicture& draw)
{
    return DrawnPixmapAt(logicalSize, qApp->devicePixelRatio(), draw);
}

QIcon DrawnIcon(const QSize& logicalSize, const DrawPicture& draw)
{
    QIcon icon;
    for (qreal ratio : {1.0, 2.0, 3.0})
        icon.addPixmap(DrawnPixmapAt(logicalSize, ratio, draw));
    return icon;
}

} // namespace vt
