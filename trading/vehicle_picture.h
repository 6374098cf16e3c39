#pragma once

#include <QString>
#include <optional>

namespace vt {

// The placeholder in the picture folder: a new vehicle's picture, and what is shown whenever a
// vehicle's own photograph cannot be loaded.
inline const QString kPlaceholderPicture = QStringLiteral("temp.jpg");

// The picture folder under the data folder, with a trailing separator.
QString PictureFolder(const QString& dataFolder);

// The file a picture code names inside the picture folder. The code is stored text that anyone
// with the database can write, so only a bare file name is accepted: a code with a separator, a
// drive, "." or ".." would reach outside the folder and counts as not found (nullopt), as does an
// empty code.
std::optional<QString> VehiclePictureFile(const QString& dataFolder, const QString& pictureCode);

namespace vehicle_picture_texts {
inline const QString kUnreadable = QStringLiteral("ไม่สามารถอ่านรูปภาพจากแฟ้ม %1");
inline const QString kReplaceQuestion =
    QStringLiteral("มีรูปชื่อ %1 อยู่แล้วในโฟลเดอร์รูป และเป็นรูปอื่น ต้องการแทนที่ด้วยรูปที่เลือกหรือไม่");
inline const QString kCannotWrite = QStringLiteral("ไม่สามารถเขียนแฟ้ม %1");
} // namespace vehicle_picture_texts

// The name a photograph chosen from anywhere gets in the picture folder: its own base name with
// anything but letters, digits, "-" and "_" made "_", cut so that the name with ".jpg" fits `width`
// (the picture code's width).
QString SafePictureName(const QString& sourcePath, int width);

// Copies the photograph at `sourcePath` into the picture folder under its safe name, as JPEG (a
// JPEG file is copied as it is). The same photograph already there is simply used; a different one
// of that name is replaced only if the user agrees. Returns the picture code, or nullopt when
// nothing was copied (the reason has been told through dialogs()).
std::optional<QString> CopyIntoPictureFolder(const QString& dataFolder, const QString& sourcePath);

} // namespace vt
