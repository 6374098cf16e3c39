#pragma once

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace vt::test {

// A real serial line: the program writes to the slave side, the test reads what arrives at the master.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            device_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isReady() const { return !device_.isEmpty(); }
    const QString& device() const { return device_; }

    // Everything that arrives within the wait.
    QByteArray received(int waitMs = 300) const
    {
        QByteArray bytes;
        pollfd wanted{master_, POLLIN, 0};
        while (::poll(&wanted, 1, waitMs) > 0 && (wanted.revents & POLLIN)) {
            char buffer[64];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
            waitMs = 100;
        }
        return bytes;
    }

private:
    int master_ = -1;
    QString device_;
};

} // namespace vt::test
