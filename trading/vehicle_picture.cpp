#include "trading/vehicle_picture.h"

#include <QDir>

namespace vt {

QString PictureFolder(const QString& dataFolder)
{
    return QDir::toNativeSeparators(dataFolder + QStringLiteral("picture/"));
}

std::optional<QString> VehiclePictureFile(const QString& dataFolder, const QString& pictureCode)
{
    const bool bareName = !pictureCode.trimmed().isEmpty() && pictureCode != QLatin1String(".") &&
                          pictureCode != QLatin1String("..") && !pictureCode.contains(QLatin1Char('/')) &&
                          !pictureCode.contains(QLatin1Char('\\')) &&
                          !pictureCode.contains(QLatin1Char(':')) && !pictureCode.contains(QChar(0));
    if (!bareName)
        return std::nullopt;
    return PictureFolder(dataFolder) + pictureCode;
}

} // namespace vt
