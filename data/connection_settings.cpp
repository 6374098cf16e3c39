#include "data/connection_settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace vt {

ConnectionSettings ConnectionSettings::forDataFolder(const QString& dataFolder)
{
    ConnectionSettings settings;
    settings.DataFolder = dataFolder;
    settings.DatabaseFile = dataFolder + QLatin1String(kDatabaseFileName);
    return settings;
}

ConnectionSettings& connectionSettings()
{
    static ConnectionSettings settings = ConnectionSettings::forDataFolder(QString());
    return settings;
}

std::optional<QString> ReadAppPathText(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("ไม่สามารถอ่านแฟ้ม %1 : %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    // Written by `echo` or an editor, the file ends in a line break; trailing breaks and blanks
    // are no part of a path, anything before them is taken as written.
    QString text = QString::fromUtf8(file.readAll());
    while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ' ||
                               text.back() == u'\t'))
        text.chop(1);
    return text;
}

std::optional<QString> LoadConnectionSettings(const QString& workingDirectory)
{
    QString error;
    const std::optional<QString> folder =
        ReadAppPathText(QDir(workingDirectory).filePath(QLatin1String(kAppPathFileName)), &error);
    connectionSettings() = ConnectionSettings::forDataFolder(folder.value_or(QString()));
    if (!folder)
        return error;
    return std::nullopt;
}

std::optional<PostgresTarget> PostgresTargetFor(const QString& dataFolder)
{
    const QString path = dataFolder + QLatin1String(kPostgresFileName);
    if (dataFolder.isEmpty() || !QFile::exists(path))
        return std::nullopt;
    QSettings file(path, QSettings::IniFormat);
    PostgresTarget target;
    target.host = file.value(QStringLiteral("host"), QStringLiteral("localhost")).toString();
    target.port = file.value(QStringLiteral("port"), 5432).toInt();
    target.database = file.value(QStringLiteral("database")).toString();
    target.user = file.value(QStringLiteral("user")).toString();
    return target;
}

void WritePostgresTarget(const QString& dataFolder, const PostgresTarget& target)
{
    QSettings file(dataFolder + QLatin1String(kPostgresFileName), QSettings::IniFormat);
    file.setValue(QStringLiteral("host"), target.host);
    file.setValue(QStringLiteral("port"), target.port);
    file.setValue(QStringLiteral("database"), target.database);
    file.setValue(QStringLiteral("user"), target.user);
    file.sync();
}

} // namespace vt
