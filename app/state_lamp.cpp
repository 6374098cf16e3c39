#include "app/state_lamp.h"

#include <QPainter>

namespace vt {

StateLamp::StateLamp(QWidget* parent) : QWidget(parent), color_(colorFor(EditState::Normal))
{
    setFixedSize(sizeHint());
}

void StateLamp::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void StateLamp::showState(EditState state)
{
    setColor(colorFor(state));
}

QColor StateLamp::colorFor(EditState state)
{
    switch (state) {
    case EditState::Add:
        return QColor(0x1e, 0x6f, 0xe8);
    case EditState::Edit:
        return QColor(0x1f, 0xb0, 0x3a);
    case EditState::Normal:
        break;
    }
    return QColor(0xf2, 0xc6, 0x1b);
}

void StateLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_.darker(160), 1));
    QRadialGradient shine(QPointF(width() * 0.35, height() * 0.35), width() * 0.7);
    shine.setColorAt(0, color_.lighter(160));
    shine.setColorAt(1, color_);
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace vt
