#include "trading/status_lamps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vt {

namespace {

constexpr int kLamp = 16;
constexpr int kGap = 4;

struct LampColours
{
    QColor lit;
    QColor dim;
};

const LampColours kLamps[3] = {
    {QColor(0xff, 0x20, 0x20), QColor(0x70, 0x30, 0x30)},
    {QColor(0xff, 0xe0, 0x20), QColor(0x70, 0x68, 0x30)},
    {QColor(0x20, 0xe0, 0x40), QColor(0x30, 0x60, 0x38)},
};

int lampFor(ExpiryStatus status)
{
    switch (status) {
    case ExpiryStatus::Expired:
        return 0;
    case ExpiryStatus::NotStated:
        return 1;
    case ExpiryStatus::Valid:
        return 2;
    }
    return -1;
}

} // namespace

StatusLamps::StatusLamps(const QString& idleText, QWidget* parent)
    : QWidget(parent), idleText_(idleText), label_(new QLabel(idleText))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3 * (kLamp + kGap) + kGap, 0, 0, 0);
    layout->addWidget(label_);
    setMinimumHeight(kLamp + 2 * kGap);
}

void StatusLamps::showStatus(ExpiryStatus status, const QString& text)
{
    label_->setText(text);
    lit_ = lampFor(status);
    update();
}

void StatusLamps::clear()
{
    label_->setText(idleText_);
    lit_ = -1;
    update();
}

QString StatusLamps::text() const
{
    return label_->text();
}

void StatusLamps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    const int top = (height() - kLamp) / 2;
    for (int lamp = 0; lamp < 3; ++lamp) {
        painter.setBrush(lamp == lit_ ? kLamps[lamp].lit : kLamps[lamp].dim);
        painter.drawEllipse(QRect(kGap + lamp * (kLamp + kGap), top, kLamp, kLamp));
    }
}

} // namespace vt
