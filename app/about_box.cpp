#include "app/about_box.h"

#include "app/main_window.h"
#include "widgets/drawn_picture.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace vt {

namespace {

QPixmap closePicture()
{
    return DrawnPixmap(QSize(40, 40), [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xf2, 0xb1, 0x34));
        painter.drawEllipse(QRectF(2, 2, 36, 36));
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(13, 13), QPointF(27, 27));
        painter.drawLine(QPointF(27, 13), QPointF(13, 27));
    });
}

void setTextColour(QLabel* label, const char* colour)
{
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; text-decoration: underline; }").arg(QLatin1String(colour)));
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(about_texts::kCaption);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("pnTop"));
    panel_->setAutoFillBackground(true);
    QPalette colours = panel_->palette();
    colours.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x8c));
    colours.setColor(QPalette::WindowText, Qt::white);
    panel_->setPalette(colours);
    // The link turns white again when the mouse moves over the panel.
    panel_->setMouseTracking(true);
    panel_->installEventFilter(this);

    auto* product = new QLabel(about_texts::kProduct, panel_);
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    product->setFont(big);
    auto* purpose = new QLabel(about_texts::kPurpose, panel_);
    auto* version = new QLabel(about_texts::kVersion, panel_);
    link_ = new QLabel(QUrl(main_window_texts::kMakerWebSite).host(), panel_);
    link_->setObjectName(QStringLiteral("lbLink"));
    link_->setCursor(Qt::PointingHandCursor);
    setTextColour(link_, "white");
    link_->installEventFilter(this);
    picture_ = new QLabel(panel_);
    picture_->setObjectName(QStringLiteral("imClose"));
    picture_->setPixmap(closePicture());
    picture_->setToolTip(about_texts::kCloseHint);
    picture_->setCursor(Qt::PointingHandCursor);
    picture_->installEventFilter(this);

    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(20, 14, 14, 20);
    grid->addWidget(product, 0, 0);
    grid->addWidget(picture_, 0, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(purpose, 1, 0, 1, 2);
    grid->addWidget(version, 2, 0, 1, 2);
    grid->addWidget(link_, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == link_ && event->type() == QEvent::Enter)
        setTextColour(link_, "yellow");
    else if (watched == panel_ && event->type() == QEvent::MouseMove)
        setTextColour(link_, "white");
    else if (watched == link_ && event->type() == QEvent::MouseButtonRelease)
        QDesktopServices::openUrl(QUrl(main_window_texts::kMakerWebSite));
    else if (watched == picture_ && event->type() == QEvent::MouseButtonRelease)
        close();
    return QDialog::eventFilter(watched, event);
}

} // namespace vt
