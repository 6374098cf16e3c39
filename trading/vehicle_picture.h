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

} // namespace vt
