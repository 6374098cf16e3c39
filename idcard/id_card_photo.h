#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vt {

// Whether the card's photo is kept after a read: the data folder's idcard.ini, [photo] keep=true.
// Off unless the owner turns it on: a kept photo is personal data the owner must protect.
bool KeepIdCardPhotos(const QString& dataFolder);
std::optional<QString> SetKeepIdCardPhotos(const QString& dataFolder, bool keep);

// The file a kept photo goes to: picture/idcard-<name>.jpg, `name` a rental number or customer
// code. None for a name that is not letters (Thai too), digits, '-' and '_' (it becomes a file name).
std::optional<QString> IdCardPhotoPath(const QString& dataFolder, const QString& name);

// The photo kept under `name`; empty when there is none.
QByteArray KeptIdCardPhoto(const QString& dataFolder, const QString& name);

// Writes the photo when the setting says so; the Thai error text when it could not be written.
std::optional<QString> KeepIdCardPhoto(const QString& dataFolder, const QString& name, const QByteArray& jpeg);

} // namespace vt
