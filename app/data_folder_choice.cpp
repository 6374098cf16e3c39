#include "app/data_folder_choice.h"

#include "data/connection.h"
#include "data/new_database.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vt {

QString AppPathFolder()
{
    if (QFile::exists(QDir::current().filePath(QLatin1String(kAppPathFileName))))
        return QDir::currentPath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vanta-tiltra");
}

QString DefaultDataFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Tiltra\\");
#else
    return QDir::homePath() + QStringLiteral("/Tiltra/");
#endif
}

std::optional<QString> DataFolderCopyText(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return std::nullopt;
    return ReadAppPathText(dataFolder + QLatin1String(kAppPathFileName));
}

bool DatabaseAnswers(Connection& connection, const QString& folderText)
{
    connection.configure(ConnectionSettings::forDataFolder(folderText));
    return !Sql(connection).add(QStringLiteral(" select of_name from velmosys ")).open().isEmpty();
}

namespace {

std::optional<QString> writeWhole(const QString& path, const QString& text)
{
    // Written aside and renamed, so a failed write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("ไม่สามารถบันทึกแฟ้ม %1 : %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}

} // namespace

std::optional<QString> SaveDataFolderChoice(const QString& workingDirectory, const QString& folderText)
{
    // The copy first: if the working directory's file cannot be written, the choice is not kept
    // and the copy still names its own folder.
    const bool namesAFolder = folderText.endsWith(QLatin1Char('/')) || folderText.endsWith(QDir::separator());
    if (namesAFolder && QFileInfo(folderText).isDir()) {
        if (auto error = writeWhole(folderText + QLatin1String(kAppPathFileName), folderText))
            return error;
    }
    // The user's settings folder does not exist before the first choice.
    QDir().mkpath(workingDirectory);
    return writeWhole(QDir(workingDirectory).filePath(QLatin1String(kAppPathFileName)), folderText);
}

bool FolderHoldsDatabase(const QString& folderText)
{
    const QString folder = NormalisedDataFolder(folderText);
    return QFile::exists(folder + QLatin1String(kDatabaseFileName)) ||
           QFile::exists(folder + QLatin1String(kPostgresFileName));
}

std::optional<QString> StartWithDataFolder(const QString& folderText, const QString& appPathFolder)
{
    if (folderText.trimmed().isEmpty())
        return new_database_texts::kNoFolder;
    const QString folder = NormalisedDataFolder(folderText);
    // A new database has the default administrator's password, which the first login must change.
    if (!FolderHoldsDatabase(folder)) {
        if (auto error = CreateNewDatabase(folder, NewDatabaseOptions{}))
            return error;
    }
    return SaveDataFolderChoice(appPathFolder, folder);
}

} // namespace vt
