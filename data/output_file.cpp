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

} // namespace

std::optional<QString> RefuseDataFolderFile(const QString& path, const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return std::nullopt;
    const QFileInfo out(path);
    const QString refusal =
        QStringLiteral("จะไม่เขียนทับแฟ้ม %1 : เป็นแฟ้มของโฟลเดอร์ข้อมูล %2").arg(path, dataFolder);
    const QDir folder(dataFolder);
    const QStringList reserved{QLatin1String(kDatabaseFileName), QLatin1String(kPostgresFileName),
                               QLatin1String(kAppPathFileName), QLatin1String(kUseLockFileName),
                               QStringLiteral("logo.bmp")};
    // A second name for the database (a hard link) is the database all the same.
    for (const QString& name : reserved)
        if (out.exists() && sameFile(path, folder.filePath(name)))
            return refusal;

    const QString root = folder.canonicalPath();
    if (root.isEmpty())
        return std::nullopt;
    const QString target = resolved(out);
    if (!target.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    const QString inside = target.mid(root.size() + 1);
    if (out.exists() || reserved.contains(inside) || inside.startsWith(QLatin1String(kDatabaseFileName)))
        return refusal;
    return std::nullopt;
}

} // namespace vt
