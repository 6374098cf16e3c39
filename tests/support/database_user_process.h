#pragma once

#include <QProcess>
#include <QString>

namespace vt::test {

// A second copy of the program (tests/data/database_user) working on a data folder; it ends when
// this object goes.
class DatabaseUserProcess
{
public:
    // mode "share" or "hold": waits until the other copy has the folder open.
    DatabaseUserProcess(const QString& program, const QString& mode, const QString& folder);
    ~DatabaseUserProcess();

    bool isReady() const { return ready_; }
    qint64 pid() const { return process_.processId(); }
    QString errorText() const { return error_; }
    // Closes its input, which ends it; true when it ended well.
    bool finish();

    // Whether another process could have the folder to itself right now.
    static bool canTakeExclusively(const QString& program, const QString& folder);

private:
    QProcess process_;
    bool ready_ = false;
    QString error_;
};

} // namespace vt::test
