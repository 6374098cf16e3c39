#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vt::test {

// A working folder whose app_path.txt names a data folder, as the program finds it beside itself
// at start-up; the previous working folder comes back when this one goes.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString& dataFolder) : previous_(QDir::currentPath())
    {
        QDir::setCurrent(folder_.path());
        QFile appPath(QStringLiteral("app_path.txt"));
        if (!appPath.open(QIODevice::WriteOnly) || appPath.write(dataFolder.toUtf8()) < 0)
            qFatal("cannot write app_path.txt in %s", qPrintable(folder_.path()));
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString previous_;
    QTemporaryDir folder_;
};

} // namespace vt::test
