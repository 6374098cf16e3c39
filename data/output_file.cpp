#include "data/output_file.h"

#include "data/connection_settings.h"
#include "data/database_use_lock.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace vt {

namespace {

// The path with every link resolved, also for a file that does not exist yet.
QString resolved(const QFileInfo& file)
{
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

bool sameFile(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error) &&
           !error;
}

bool isDataFolderFile(const QString& pathInside)
{
    const QString first = pathInside.section(QLatin1Char('/'), 0, 0);
    // The database with its journal, lock and dated copies; the server's address; the files the
    // program starts from; the backup settings; the photographs.
    return first.startsWith(QLatin1String("dat_rent")) || first == QLatin1String(kPostgresFileName) ||
           first == QLatin1String(kAppPathFileName) || first == QLatin1String("logo.bmp") ||
           first == QLatin1String("backup.ini") || first == QLatin1String("picture") ||
           first.startsWith(QLatin1String(".vt-new"));
}

} // namespace

std::optional<QString> RefuseDataFolderFile(const QString& path, const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return std::nullopt;
    const QFileInfo out(path);
    const QString refusal =
        QStringLiteral("จะไม่เขียนทับแฟ้ม %1 : เป็นแฟ้มของโฟลเดอร์ข้อมูล %2").arg(path, dataFolder);
    const QDir folder(dataFolder);
    // Another name for one of them (a hard link) is the same file all the same.
    if (out.exists())
        for (const char* name : {kDatabaseFileName, kPostgresFileName, kAppPathFileName, kUseLockFileName})
            if (sameFile(path, folder.filePath(QLatin1String(name))))
                return refusal;

    const QString root = folder.canonicalPath();
    const QString target = resolved(out);
    if (root.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    if (isDataFolderFile(target.mid(root.size() + 1)))
        return refusal;
    return std::nullopt;
}

} // namespace vt
