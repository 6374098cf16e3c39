#include "app/data_folder_choice.h"

#include "data/connection.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vt {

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
    return writeWhole(QDir(workingDirectory).filePath(QLatin1String(kAppPathFileName)), folderText);
}

} // namespace vt
