#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vt::test {

// Another workstation: a copy of a worker program beside the test, working on the data folder.
class Workstation
{
public:
    Workstation(const QString& program, const QString& folder, const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program,
                       QStringList{folder} + arguments);
    }
    ~Workstation()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000))
            process_.kill();
    }

    qint64 pid() const { return process_.processId(); }
    // Whether it has said `text` so far, reading what arrived meanwhile.
    bool said(const QString& text)
    {
        process_.waitForReadyRead(0); // without an event loop, output is read only when asked for
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_.contains(text);
    }
    bool waitFor(const QString& text, int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        while (!said(text)) {
            if (deadline.hasExpired() || (process_.state() == QProcess::NotRunning && !said(text)))
                return false;
            process_.waitForReadyRead(50);
        }
        return true;
    }
    // Lets a holding workstation commit.
    void release() { process_.closeWriteChannel(); }
    QString answer()
    {
        if (!waitFor(QStringLiteral("answer: ")))
            return QStringLiteral("no answer; said: ") + output_;
        process_.waitForFinished(30000);
        said(QString());
        return output_.section(QStringLiteral("answer: "), -1).trimmed();
    }
    const QString& output() const { return output_; }

private:
    QProcess process_;
    QString output_;
};

} // namespace vt::test
