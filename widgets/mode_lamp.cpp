#include "widgets/mode_lamp.h"

#include <QPainter>

namespace vt {

QString EditModeText(EditMode mode)
{
    switch (mode) {
    case EditMode::Add:
        return QStringLiteral("add");
    case EditMode::Edit:
        return QStringLiteral("edit");
    case EditMode::Normal:
        break;
    }
    return QStringLiteral("normal");
}

Lamp::Lamp(QWidget* parent) : QWidget(parent), color_(ModeLamp::colorFor(EditMode::Normal))
{
    setFixedSize(sizeHint());
}

void Lamp::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void Lamp::paintEvent(QPaintEvent*)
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

ModeLamp::ModeLamp(QWidget* parent) : Lamp(parent)
{
    setMode(EditMode::Normal);
}

void ModeLamp::setMode(EditMode mode)
{
    mode_ = mode;
    setColor(colorFor(mode));
    setToolTip(EditModeText(mode));
}

QColor ModeLamp::colorFor(EditMode mode)
{
    switch (mode) {
    case EditMode::Add:
        return QColor(0x1e, 0x6f, 0xe8);
    case EditMode::Edit:
        return QColor(0x1f, 0xb0, 0x3a);
    case EditMode::Normal:
        break;
    }
    return QColor(0xf2, 0xc6, 0x1b);
}

} // namespace vt
