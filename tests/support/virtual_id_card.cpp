#include "support/virtual_id_card.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include <winscard.h>

namespace vt::test {

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

void put(QByteArray& file, int offset, int length, const QByteArray& value)
{
    file.replace(offset, length, value.left(length).leftJustified(length, ' '));
}

bool readExactly(int fd, char* buffer, int length)
{
    for (int done = 0; done < length;) {
        const ssize_t got = ::recv(fd, buffer + done, size_t(length - done), 0);
        if (got <= 0)
            return false;
        done += int(got);
        // vpcd writes a message's length and its body separately; a delayed acknowledgement here
        // would hold the body back by 40 ms on every command.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    }
    return true;
}

bool sendMessage(int fd, const QByteArray& payload)
{
    const QByteArray message = QByteArray(bytes({int(payload.size() >> 8) & 0xFF, int(payload.size()) & 0xFF}) + payload);
    return ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) == message.size();
}

bool portFree(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

// Two ports in a row that nothing listens on, for vpcd's two slots.
quint16 freePortPair()
{
    for (;;) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        const quint16 port = ntohs(address.sin_port);
        if (port < 65535 && portFree(port) && portFree(port + 1))
            return port;
    }
}

// The readers the daemon lists now; -1 when it does not answer.
int listedReaders()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return -1;
    DWORD size = 0;
    char names[4096];
    size = sizeof names;
    const LONG rv = SCardListReaders(context, nullptr, names, &size);
    SCardReleaseContext(context);
    if (rv != SCARD_S_SUCCESS)
        return 0;
    int count = 0;
    for (const char* name = names; *name != '\0'; name += qstrlen(name) + 1)
        ++count;
    return count;
}

// The readers the daemon sees a card in now; 0 when it does not answer.
int readersWithCard()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return 0;
    char names[4096];
    DWORD size = sizeof names;
    int count = 0;
    if (SCardListReaders(context, nullptr, names, &size) == SCARD_S_SUCCESS) {
        std::vector<SCARD_READERSTATE> states;
        for (const char* name = names; *name != '\0'; name += qstrlen(name) + 1) {
            SCARD_READERSTATE state{};
            state.szReader = name;
            state.dwCurrentState = SCARD_STATE_UNAWARE;
            states.push_back(state);
        }
        if (SCardGetStatusChange(context, 0, states.data(), DWORD(states.size())) == SCARD_S_SUCCESS)
            for (const SCARD_READERSTATE& state : states)
                if (state.dwEventState & SCARD_STATE_PRESENT)
                    ++count;
    }
    SCardReleaseContext(context);
    return count;
}

} // namespace

QByteArray AtrNeedingP2One()
{
    return bytes({0x3B, 0x67, 0x00, 0x00, 0x73, 0x20, 0x00, 0x6C, 0x68, 0x90, 0x00});
}

QByteArray AtrNeedingP2Zero()
{
    return bytes({0x3B, 0x68, 0x00, 0x00, 0x00, 0x73, 0xC8, 0x40, 0x12, 0x00, 0x90, 0x00});
}

// Written here from the standard's table, not from the program's decoder, so a fault in one is
// not mirrored in the other.
QByteArray Tis620Of(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out.append(char(c.unicode()));
        else if (c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B)
            out.append(char(c.unicode() - 0x0E00 + 0xA0));
        else
            qFatal("no TIS-620 byte for U+%04X", c.unicode());
    }
    return out;
}

QByteArray SmallPhoto()
{
    QImage image(92, 112, QImage::Format_RGB32);
    image.fill(QColor(0xB0, 0xC8, 0xE8));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0x38, 0x28));
    painter.drawEllipse(QRect(26, 14, 40, 48));
    painter.setBrush(QColor(0x30, 0x40, 0x70));
    painter.drawRoundedRect(QRect(12, 66, 68, 60), 20, 20);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 60);
    return jpeg;
}

VirtualCardImage ImageOf(const IdCardFixture& f, const QByteArray& atr)
{
    QByteArray file(0x1579 + 100, ' ');
    put(file, 0x0004, 13, Tis620Of(f.citizenId));
    put(file, 0x0011, 100, Tis620Of(f.thaiName));
    put(file, 0x0075, 100, Tis620Of(f.englishName));
    put(file, 0x00D9, 8, Tis620Of(f.birthDate));
    put(file, 0x00E1, 1, Tis620Of(f.sex));
    put(file, 0x00F6, 100, Tis620Of(f.issuer));
    put(file, 0x0167, 8, Tis620Of(f.issueDate));
    put(file, 0x016F, 8, Tis620Of(f.expiryDate));
    const QByteArray photo = f.photo.isEmpty() ? SmallPhoto() : f.photo;
    if (photo.size() > 20 * 0xFF)
        qFatal("the test photo is larger than the card's photo file");
    // The photo file is padded with zeros after the picture.
    file.replace(0x017B, 20 * 0xFF, QByteArray(photo + QByteArray(20 * 0xFF - photo.size(), 0)));
    put(file, 0x1579, 100, Tis620Of(f.address));
    return {atr, file};
}

VirtualCard::VirtualCard(quint16 readerPort, VirtualCardImage image) : image_(std::move(image))
{
    // vpcd listens once the daemon has loaded it: try for a few seconds.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(readerPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            fd_ = fd;
            break;
        }
        ::close(fd);
        QThread::msleep(50);
    }
    if (fd_ >= 0)
        thread_ = std::thread([this] { serve(); });
}

VirtualCard::~VirtualCard()
{
    remove();
}

void VirtualCard::remove()
{
    if (fd_ < 0)
        return;
    const int before = readersWithCard();
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable())
        thread_.join();
    ::close(fd_);
    fd_ = -1;
    // The daemon looks at its readers a few times a second: until it has seen this card go, the next
    // card put in would pass for this one (with this one's ATR).
    const QDeadlineTimer deadline(3000);
    for (int now = readersWithCard(); now > 0 && now >= before && !deadline.hasExpired(); now = readersWithCard())
        QThread::msleep(20);
}

void VirtualCard::serve()
{
    for (;;) {
        char head[2];
        if (!readExactly(fd_, head, 2))
            return;
        const int length = (quint8(head[0]) << 8) | quint8(head[1]);
        QByteArray payload(length, '\0');
        if (!readExactly(fd_, payload.data(), length))
            return;
        if (length == 1) {
            // 0 power off, 1 power on, 2 reset: nothing to answer; 4: the ATR.
            if (payload.at(0) == 4 && !sendMessage(fd_, image_.atr))
                return;
            continue;
        }
        const bool isRead = payload.size() >= 2 && quint8(payload.at(0)) == 0x80 && quint8(payload.at(1)) == 0xB0;
        if (isRead && image_.removedAtRead > 0 && reads_ + 1 >= image_.removedAtRead) {
            // Pulled out: the socket closes and the reader finds no card.
            ::shutdown(fd_, SHUT_RDWR);
            return;
        }
        if (!sendMessage(fd_, answer(payload)))
            return;
    }
}

QByteArray VirtualCard::answer(const QByteArray& command)
{
    const auto ins = quint8(command.at(1));
    if (ins == 0xA4) {
        const QByteArray aid = bytes({0xA0, 0x00, 0x00, 0x00, 0x54, 0x48, 0x00, 0x01});
        if (image_.thaiApplet && command.mid(5, 8) == aid)
            return bytes({0x61, 0x0A});
        return bytes({0x6A, 0x82});
    }
    if (!image_.thaiApplet)
        return bytes({0x6D, 0x00});
    if (ins == 0xB0 && command.size() == 7) {
        const int offset = (quint8(command.at(2)) << 8) | quint8(command.at(3));
        const int length = quint8(command.at(6));
        pending_ = image_.file.mid(offset, length).leftJustified(length, ' ');
        ++reads_;
        return bytes({0x61, length});
    }
    if (ins == 0xC0 && command.size() == 5) {
        // Each card generation takes its own GET RESPONSE: the wrong one is refused as a bad P1-P2.
        const int p2 = image_.atr.startsWith(bytes({0x3B, 0x67})) ? 0x01 : 0x00;
        if (quint8(command.at(3)) != p2 || pending_.isEmpty())
            return bytes({0x6A, 0x86});
        const QByteArray data = pending_.left(quint8(command.at(4)));
        pending_.clear();
        return data + bytes({0x90, 0x00});
    }
    return bytes({0x6D, 0x00});
}

PcscStack::PcscStack() = default;

PcscStack::~PcscStack()
{
    stop();
}

QString PcscStack::start(bool withReader)
{
    stop();
    const QString run = dir_.path();
    const QString config = QDir(run).filePath(QStringLiteral("reader.conf.d"));
    QDir(config).removeRecursively();
    QDir().mkpath(config);
    ports_.clear();
    // One vpcd entry is two readers (its two slots), on two ports in a row.
    const int readers = withReader ? 2 : 0;
    if (withReader) {
        const quint16 port = freePortPair();
        ports_ = {port, quint16(port + 1)};
        QFile conf(QDir(config).filePath(QStringLiteral("vpcd")));
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(conf.fileName());
        conf.write(QStringLiteral("FRIENDLYNAME \"Virtual PCD\"\n"
                                  "DEVICENAME /dev/null:0x%1\n"
                                  "LIBPATH /usr/lib/pcsc/drivers/serial/libifdvpcd.so\n"
                                  "CHANNELID 0x%1\n")
                       .arg(port, 0, 16)
                       .toUtf8());
    }
    if (!QFile::exists(QStringLiteral("/usr/sbin/pcscd")) ||
        !QFile::exists(QStringLiteral("/usr/lib/pcsc/drivers/serial/libifdvpcd.so")))
        return QStringLiteral("pcscd or vsmartcard-vpcd is not installed (scripts/install-deps --test)");

    const auto launch = [&](bool namespaces) {
        daemon_ = std::make_unique<QProcess>();
        daemon_->setStandardOutputFile(QDir(run).filePath(QStringLiteral("pcscd.log")), QIODevice::Append);
        daemon_->setStandardErrorFile(QDir(run).filePath(QStringLiteral("pcscd.log")), QIODevice::Append);
        if (namespaces) {
            // In its namespaces the daemon's /run is our folder: its socket and pid file land there.
            daemon_->start(QStringLiteral("unshare"),
                           {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                            QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount --bind \"$1\" /run && exec /usr/sbin/pcscd --foreground -c \"$2\""),
                            QStringLiteral("sh"), run, config});
            socketPath_ = QDir(run).filePath(QStringLiteral("pcscd/pcscd.comm"));
        } else {
            daemon_->start(QStringLiteral("/usr/sbin/pcscd"), {QStringLiteral("--foreground"), QStringLiteral("-c"), config});
            socketPath_ = QStringLiteral("/run/pcscd/pcscd.comm");
        }
        // The client library reads this once, at its first call; the path stays the same from one
        // start to the next, and programs the test starts inherit it.
        qputenv("PCSCLITE_CSOCK_NAME", socketPath_.toLocal8Bit());
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && daemon_->state() != QProcess::NotRunning) {
            if (QFile::exists(socketPath_) && listedReaders() == readers)
                return true;
            QThread::msleep(20);
        }
        return false;
    };
    if (namespaces_ && launch(true))
        return {};
    stop();
    if (::geteuid() == 0) {
        namespaces_ = false;
        if (launch(false))
            return {};
        stop();
    }
    QFile log(QDir(run).filePath(QStringLiteral("pcscd.log")));
    log.open(QIODevice::ReadOnly);
    return QStringLiteral("pcscd did not start with %1 reader(s): %2")
        .arg(readers)
        .arg(QString::fromLocal8Bit(log.readAll().right(2000)));
}

void PcscStack::stop()
{
    if (!daemon_)
        return;
    if (daemon_->state() != QProcess::NotRunning) {
        daemon_->terminate();
        if (!daemon_->waitForFinished(5000)) {
            daemon_->kill();
            daemon_->waitForFinished(5000);
        }
    }
    daemon_.reset();
}

} // namespace vt::test
