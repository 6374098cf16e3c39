#include "support/database_user_process.h"

namespace vt::test {

DatabaseUserProcess::DatabaseUserProcess(const QString& program, const QString& mode, const QString& folder)
{
    process_.start(program, {mode, folder});
    while (process_.waitForReadyRead(20000)) {
        if (process_.readAll().contains("ready")) {
            ready_ = true;
            return;
        }
    }
    error_ = QString::fromLocal8Bit(process_.readAllStandardError());
}

DatabaseUserProcess::~DatabaseUserProcess()
{
    finish();
}

bool DatabaseUserProcess::finish()
{
    if (process_.state() == QProcess::NotRunning)
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(20000)) {
        process_.kill();
        process_.waitForFinished();
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

bool DatabaseUserProcess::canTakeExclusively(const QString& program, const QString& folder)
{
    QProcess probe;
    probe.start(program, {QStringLiteral("exclusive"), folder});
    probe.waitForFinished(20000);
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace vt::test
