#include "data/company_logo.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

namespace vt {

namespace {

// Sharp enough for 20 mm at 600 dpi, small enough to keep every printed page light.
constexpr int kLargestSide = 480;

} // namespace

QString CompanyLogoFile(const QString& dataFolder)
{
    return QDir::toNativeSeparators(dataFolder + QStringLiteral("logo.bmp"));
}

std::optional<QString> InstallCompanyLogo(const QString& dataFolder, const QString& sourcePath)
{
    QImageReader reader(sourcePath);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return company_logo_texts::kUnreadable.arg(QDir::toNativeSeparators(sourcePath));
    if (std::max(picture.width(), picture.height()) > kLargestSide)
        picture = picture.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int side = std::max(picture.width(), picture.height());
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(Qt::white);
    {
        QPainter painter(&square);
        painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString target = CompanyLogoFile(dataFolder);
    QSaveFile out(target);
    if (!square.save(&buffer, "BMP") || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit())
        return company_logo_texts::kCannotWrite.arg(target);
    return std::nullopt;
}

} // namespace vt
