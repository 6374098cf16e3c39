#include "app/logo_chooser.h"

#include "data/company_logo.h"
#include "data/dialogs.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

LogoChooser::LogoChooser(QWidget* parent)
    : QWidget(parent), picture_(new QLabel(this)),
      choose_(new QPushButton(QStringLiteral("เลือกโลโก้..."), this))
{
    setObjectName(QStringLiteral("logoChooser"));
    picture_->setObjectName(QStringLiteral("logo_picture"));
    picture_->setFixedSize(130, 130);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setToolTip(QStringLiteral("โลโก้ตามที่พิมพ์บนเอกสาร"));
    choose_->setObjectName(QStringLiteral("chooseLogo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    layout->addWidget(choose_);
    connect(choose_, &QPushButton::clicked, this, &LogoChooser::choose);
}

QString LogoChooser::showLogo(const QString& dataFolder)
{
    dataFolder_ = dataFolder;
    const QString path = CompanyLogoFile(dataFolder);
    logo_ = QImage(path);
    display();
    if (logo_.isNull())
        return (QFile::exists(path) ? company_logo_texts::kCannotRead : company_logo_texts::kMissing)
            .arg(path);
    return {};
}

void LogoChooser::setEditable(bool editable)
{
    choose_->setEnabled(editable);
}

void LogoChooser::choose()
{
    const auto source = dialogs().openFileName(QStringLiteral("เลือกโลโก้"),
                                               QStringLiteral("รูปภาพ (*.bmp *.png *.jpg *.jpeg)"));
    if (!source)
        return;
    if (const auto refusal = InstallCompanyLogo(dataFolder_, *source)) {
        dialogs().warning(*refusal);
        return;
    }
    showLogo(dataFolder_);
    Q_EMIT chosen();
}

void LogoChooser::display()
{
    if (logo_.isNull()) {
        picture_->clear();
        return;
    }
    // Stretched to the square as the documents print it.
    picture_->setPixmap(QPixmap::fromImage(
        logo_.scaled(picture_->size() - QSize(6, 6), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace vt
