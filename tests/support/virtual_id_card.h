#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

namespace vt::test {

// What a card in the virtual reader holds and how it behaves. The file is the Thai ID applet's,
// laid out as the card keeps it (fields at their offsets, TIS-620, padded with spaces).
struct VirtualCardImage
{
    QByteArray atr;
    QByteArray file;
    bool thaiApplet = true;    // false: a foreign card, which knows no such applet
    int removedAtRead = 0;     // > 0: pulled out when this read command (1, 2, …) arrives
};

// The fields a test card carries, in Unicode; imageOf() writes them as the card keeps them.
struct IdCardFixture
{
    QString citizenId = QStringLiteral("1101700230708");
    QString thaiName = QStringLiteral("นางสาว#ฐิติมา#ณ#ศรีสุข");
    QString englishName = QStringLiteral("Miss#Thitima#Na#Srisuk");
    QString birthDate = QStringLiteral("25300412");
    QString sex = QStringLiteral("2");
    QString issuer = QStringLiteral("ท้องถิ่นเขตบางรัก/กรุงเทพมหานคร");
    QString issueDate = QStringLiteral("25650301");
    QString expiryDate = QStringLiteral("25740411");
    QString address = QStringLiteral("99/12#หมู่ที่ 5#ตรอกวัดเกาะ#ซอยสุขุมวิท 101/1#ถนนสุขุมวิท#ตำบลบางพูด#"
                                     "อำเภอปากเกร็ด#จังหวัดนนทบุรี");
    QByteArray photo; // JPEG; empty: a small picture made for the card
};

// ATRs of the two card generations: 3B 67 … takes GET RESPONSE 00 C0 00 01, the other 00 C0 00 00.
QByteArray AtrNeedingP2One();
QByteArray AtrNeedingP2Zero();
QByteArray Tis620Of(const QString& text);
QByteArray SmallPhoto();
VirtualCardImage ImageOf(const IdCardFixture& fixture, const QByteArray& atr);

// A card in a virtual reader: it connects to the reader's socket and answers the applet's commands
// on a thread of its own until it is removed (or destroyed, which removes it).
class VirtualCard
{
public:
    VirtualCard(quint16 readerPort, VirtualCardImage image);
    ~VirtualCard();
    VirtualCard(const VirtualCard&) = delete;
    VirtualCard& operator=(const VirtualCard&) = delete;

    bool connected() const { return fd_ >= 0; }
    void remove();
    int readsAnswered() const { return reads_; }

private:
    void serve();
    QByteArray answer(const QByteArray& command);

    VirtualCardImage image_;
    int fd_ = -1;
    std::atomic<int> reads_{0};
    QByteArray pending_;
    std::thread thread_;
};

// A PC/SC daemon of the test's own with vsmartcard's vpcd driver: two virtual readers (vpcd's two
// slots, "Virtual PCD 00 00" and "… 00 01"), or none. It runs in a user and mount namespace of its
// own where its /run is a temporary folder, so it needs no root, leaves any system pcscd alone, and
// sees no real reader; this process's PC/SC client (and the programs it starts) are pointed at its
// socket. Without namespaces, as root, it falls back to the system's socket path.
class PcscStack
{
public:
    PcscStack();
    ~PcscStack();
    PcscStack(const PcscStack&) = delete;
    PcscStack& operator=(const PcscStack&) = delete;

    // Empty when it runs with its readers listed; else why not.
    QString start(bool withReader = true);
    void stop();
    quint16 port(int reader = 0) const { return ports_.at(reader); }
    QString socketPath() const { return socketPath_; }

private:
    QTemporaryDir dir_;
    QString socketPath_;
    std::unique_ptr<QProcess> daemon_;
    QList<quint16> ports_;
    bool namespaces_ = true;
};

} // namespace vt::test
