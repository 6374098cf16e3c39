#include "idcard/pcsc_reader.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <vector>
#include <winscard.h>

namespace vt {

namespace {

using Kind = IdCardError::Kind;

// Sizes of our own: pcsc-lite's MAX_BUFFER_SIZE and MAX_ATR_SIZE are not in Windows' winscard.h.
constexpr DWORD kLongestResponse = 258; // 256 data bytes and the status word
constexpr DWORD kLongestAtr = 36;

QString pcscText(LONG rv)
{
#ifdef _WIN32
    return QStringLiteral("0x%1").arg(quint32(rv), 8, 16, QLatin1Char('0'));
#else
    return QString::fromLocal8Bit(pcsc_stringify_error(rv));
#endif
}

[[noreturn]] void fail(LONG rv)
{
    if (rv == LONG(SCARD_E_NO_SERVICE) || rv == LONG(SCARD_E_SERVICE_STOPPED))
        throw IdCardError(Kind::NoService);
    if (rv == LONG(SCARD_E_NO_READERS_AVAILABLE))
        throw IdCardError(Kind::NoReader);
    throw IdCardError(Kind::Failed, pcscText(rv));
}

// Every way PC/SC says the card stopped answering during a read: pulled out, reset by another
// program, or its reader gone.
bool cardWentAway(LONG rv)
{
    for (LONG gone : {LONG(SCARD_W_REMOVED_CARD), LONG(SCARD_E_NO_SMARTCARD), LONG(SCARD_W_RESET_CARD),
                      LONG(SCARD_E_NOT_TRANSACTED), LONG(SCARD_E_READER_UNAVAILABLE),
                      LONG(SCARD_W_UNPOWERED_CARD), LONG(SCARD_W_UNRESPONSIVE_CARD), LONG(SCARD_F_COMM_ERROR)})
        if (rv == gone)
            return true;
    return false;
}

class Context
{
public:
    Context()
    {
        if (const LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &handle_);
            rv != SCARD_S_SUCCESS)
            fail(rv);
    }
    ~Context() { SCardReleaseContext(handle_); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    SCARDCONTEXT handle() const { return handle_; }

    QStringList readers() const
    {
        DWORD size = 0;
        LONG rv = SCardListReaders(handle_, nullptr, nullptr, &size);
        if (rv == LONG(SCARD_E_NO_READERS_AVAILABLE))
            return {};
        if (rv != SCARD_S_SUCCESS)
            fail(rv);
        std::vector<char> names(size);
        rv = SCardListReaders(handle_, nullptr, names.data(), &size);
        if (rv == LONG(SCARD_E_NO_READERS_AVAILABLE))
            return {};
        if (rv != SCARD_S_SUCCESS)
            fail(rv);
        QStringList out;
        for (const char* name = names.data(); *name != '\0'; name += qstrlen(name) + 1)
            out.append(QString::fromLocal8Bit(name));
        return out;
    }

private:
    SCARDCONTEXT handle_ = 0;
};

class PcscCard final : public CardTransport
{
public:
    PcscCard(const Context& context, const QString& reader)
    {
        const QByteArray name = reader.toLocal8Bit();
        DWORD protocol = 0;
        LONG rv = SCardConnect(context.handle(), name.constData(), SCARD_SHARE_SHARED,
                               SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &handle_, &protocol);
        if (cardWentAway(rv))
            throw IdCardError(Kind::NoCard);
        if (rv != SCARD_S_SUCCESS)
            fail(rv);
        connected_ = true;
        pci_ = protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
        // Another program on this computer must not interleave its commands with ours.
        rv = SCardBeginTransaction(handle_);
        check(rv);
        inTransaction_ = true;
        BYTE atr[kLongestAtr];
        DWORD atrLength = sizeof atr;
        DWORD state = 0, readerLength = 0;
        rv = SCardStatus(handle_, nullptr, &readerLength, &state, &protocol, atr, &atrLength);
        check(rv);
        atr_ = QByteArray(reinterpret_cast<const char*>(atr), int(atrLength));
    }
    ~PcscCard() override
    {
        if (inTransaction_)
            SCardEndTransaction(handle_, SCARD_LEAVE_CARD);
        if (connected_)
            SCardDisconnect(handle_, SCARD_LEAVE_CARD);
    }
    PcscCard(const PcscCard&) = delete;
    PcscCard& operator=(const PcscCard&) = delete;

    QByteArray atr() const override { return atr_; }

    QByteArray transmit(const QByteArray& command) override
    {
        BYTE response[kLongestResponse];
        DWORD length = sizeof response;
        const LONG rv = SCardTransmit(handle_, pci_, reinterpret_cast<const BYTE*>(command.constData()),
                                      DWORD(command.size()), nullptr, response, &length);
        check(rv);
        // A card always ends its answer with a status word; none means it stopped answering.
        if (length < 2)
            throw IdCardError(Kind::CardRemoved);
        return QByteArray(reinterpret_cast<const char*>(response), int(length));
    }

private:
    static void check(LONG rv)
    {
        if (rv == SCARD_S_SUCCESS)
            return;
        if (cardWentAway(rv))
            throw IdCardError(Kind::CardRemoved);
        fail(rv);
    }

    SCARDHANDLE handle_ = 0;
    bool connected_ = false;
    bool inTransaction_ = false;
    const SCARD_IO_REQUEST* pci_ = nullptr;
    QByteArray atr_;
};

// The readers holding a card now, waiting for changes up to `sliceMs`.
QStringList readersWithCard(const Context& context, const QStringList& readers, int sliceMs)
{
    std::vector<QByteArray> names;
    std::vector<SCARD_READERSTATE> states(readers.size());
    for (const QString& reader : readers)
        names.push_back(reader.toLocal8Bit());
    for (size_t i = 0; i < states.size(); ++i) {
        states[i] = {};
        states[i].szReader = names[i].constData();
        states[i].dwCurrentState = SCARD_STATE_UNAWARE;
    }
    LONG rv = SCardGetStatusChange(context.handle(), 0, states.data(), DWORD(states.size()));
    if (rv != SCARD_S_SUCCESS && rv != LONG(SCARD_E_TIMEOUT))
        fail(rv);
    const auto present = [&states] {
        QStringList out;
        for (const SCARD_READERSTATE& state : states)
            if ((state.dwEventState & SCARD_STATE_PRESENT) && !(state.dwEventState & SCARD_STATE_MUTE))
                out.append(QString::fromLocal8Bit(state.szReader));
        return out;
    };
    if (!present().isEmpty() || sliceMs == 0)
        return present();
    for (SCARD_READERSTATE& state : states)
        state.dwCurrentState = state.dwEventState & ~SCARD_STATE_CHANGED;
    rv = SCardGetStatusChange(context.handle(), DWORD(sliceMs), states.data(), DWORD(states.size()));
    if (rv != SCARD_S_SUCCESS && rv != LONG(SCARD_E_TIMEOUT))
        fail(rv);
    return rv == SCARD_S_SUCCESS ? present() : QStringList();
}

} // namespace

ThaiIdCard ReadIdCardFromReader(const IdCardReadOptions& options)
{
    const Context context;
    const QDeadlineTimer deadline(options.waitMs);
    for (;;) {
        const QStringList readers = context.readers();
        if (readers.isEmpty())
            throw IdCardError(Kind::NoReader);
        if (options.cancelled && options.cancelled())
            throw IdCardError(Kind::Cancelled);
        const int slice = options.waitMs == 0 ? 0 : int(std::min<qint64>(200, deadline.remainingTime()));
        const QStringList withCard = readersWithCard(context, readers, slice);
        if (withCard.size() > 1)
            throw IdCardError(Kind::CardsInSeveralReaders, withCard.join(QStringLiteral(", ")));
        if (withCard.size() == 1) {
            PcscCard card(context, withCard.front());
            return ReadThaiIdCard(card, options.photo);
        }
        if (deadline.hasExpired())
            throw IdCardError(Kind::NoCard);
    }
}

} // namespace vt
