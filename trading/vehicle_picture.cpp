/*
 * Vehicle photographs on disk. A picture code is turned into a path only when it is a bare file
 * name inside the picture folder. SafePictureName builds a fitting name from any source path.
 * CopyIntoPictureFolder reads the source, keeps JPEG bytes or re-encodes them, and compares them
 * with a file already of that name. It then writes the file in one step or reports why it did not.
 */
#include "trading/vehicle_picture.h"

#include "data/dialogs.h"
#include "data/schema.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>

namespace vt {

QString PictureFolder(const QString& dataFolder)
{
    // The data folder is joined without adding a separator, so it must end with one: "C:/data/"
    // gives "C:\data\picture\" on Windows.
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

QString SafePictureName(const QString& sourcePath, int width)
{
    const QString suffix = QStringLiteral(".jpg");
    QString base = QFileInfo(sourcePath).completeBaseName();
    // Example: "my car (1).png" with width 12 gives the base "my_car__1_". That is cut to 12 − 4 =
    // 8 characters, so the name is "my_car__.jpg".
    for (QChar& ch : base)
        if (!ch.isLetterOrNumber() && !ch.isMark() && ch != QLatin1Char('-') && ch != QLatin1Char('_'))
            ch = QLatin1Char('_');
    // A combining Thai vowel or tone mark left alone at the start would not print on its own.
    while (!base.isEmpty() && base.front().isMark())
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("picture");
    // At least one character is kept, so for a width under 6 the result is longer than the width.
    base.truncate(std::max<qsizetype>(1, width - suffix.size()));
    return base + suffix;
}

std::optional<QString> CopyIntoPictureFolder(const QString& dataFolder, const QString& sourcePath)
{
    namespace texts = vehicle_picture_texts;
    QImageReader reader(sourcePath);
    // The format is read before read(), since it decides whether the original bytes can be kept.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        dialogs().warning(texts::kUnreadable.arg(QDir::toNativeSeparators(sourcePath)));
        return std::nullopt;
    }
    QByteArray bytes;
    // A JPEG is kept byte for byte. Any other format, or a JPEG file that reads back empty, is
    // re-encoded as JPEG at quality 90.
    if (format == "jpeg" || format == "jpg") {
        QFile source(sourcePath);
        if (source.open(QIODevice::ReadOnly))
            bytes = source.readAll();
    }
    if (bytes.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
    }

    const int width = SchemaTable(QStringLiteral("project"))->column(QStringLiteral("pro_pict"))->width;
    const QString name = SafePictureName(sourcePath, width);
    // The name is never empty, ends in ".jpg" and has every separator, colon and null replaced, so
    // the lookup always yields a path.
    const QString target = *VehiclePictureFile(dataFolder, name);
    QFile existing(target);
    if (existing.exists()) {
        // Identical bytes mean the same photograph, which is reused without asking.
        const bool same = existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes;
        existing.close();
        if (same)
            return name;
        if (!dialogs().question(texts::kReplaceQuestion.arg(name)))
            return std::nullopt;
    }
    QDir().mkpath(PictureFolder(dataFolder));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves any
    // existing file unchanged.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        dialogs().error(texts::kCannotWrite.arg(target));
        return std::nullopt;
    }
    return name;
}

} // namespace vt
