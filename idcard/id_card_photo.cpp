#include "idcard/id_card_photo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace vt {

namespace {

QString settingsPath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("idcard.ini"));
}

const QString kKeepKey = QStringLiteral("photo/keep");

} // namespace

bool KeepIdCardPhotos(const QString& dataFolder)
{
    const QSettings file(settingsPath(dataFolder), QSettings::IniFormat);
    return file.value(kKeepKey, false).toBool();
}

std::optional<QString> SetKeepIdCardPhotos(const QString& dataFolder, bool keep)
{
    QSettings file(settingsPath(dataFolder), QSettings::IniFormat);
    file.setValue(kKeepKey, keep);
    file.sync();
    if (file.status() != QSettings::NoError)
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(settingsPath(dataFolder));
    return std::nullopt;
}

std::optional<QString> IdCardPhotoPath(const QString& dataFolder, const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}\\p{M}\\p{N}_-]+$"));
    const QString trimmed = name.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    return QDir(dataFolder).filePath(QStringLiteral("picture/idcard-%1.jpg").arg(trimmed));
}

QByteArray KeptIdCardPhoto(const QString& dataFolder, const QString& name)
{
    const auto path = IdCardPhotoPath(dataFolder, name);
    QFile file(path.value_or(QString()));
    return path && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<QString> KeepIdCardPhoto(const QString& dataFolder, const QString& name, const QByteArray& jpeg)
{
    if (jpeg.isEmpty() || !KeepIdCardPhotos(dataFolder))
        return std::nullopt;
    const auto path = IdCardPhotoPath(dataFolder, name);
    if (!path)
        return QStringLiteral("เก็บรูปจากบัตรประชาชนไม่ได้: ชื่อ \"%1\" ใช้เป็นชื่อแฟ้มไม่ได้").arg(name);
    QDir().mkpath(QFileInfo(*path).absolutePath());
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
        return QStringLiteral("เก็บรูปจากบัตรประชาชนไม่ได้: เขียนแฟ้ม %1 ไม่ได้").arg(*path);
    return std::nullopt;
}

} // namespace vt
