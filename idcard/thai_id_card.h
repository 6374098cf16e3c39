#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace vt {

// The card's side of a reader: its answer-to-reset and one command APDU at a time. The PC/SC
// implementation is in pcsc_reader.h; the card logic below knows nothing else of the reader.
class CardTransport
{
public:
    virtual ~CardTransport() = default;
    virtual QByteArray atr() const = 0;
    // The response APDU (data, then SW1 SW2). Throws IdCardError when the reader or card fails.
    virtual QByteArray transmit(const QByteArray& command) = 0;
};

// Why a card could not be read; text() is the Thai message the counter sees.
class IdCardError
{
public:
    enum class Kind
    {
        NoService,   // no PC/SC daemon
        NoReader,
        NoCard,
        CardsInSeveralReaders,
        CardRemoved, // pulled out during the read
        ForeignCard, // not a Thai national ID card
        Cancelled,
        Failed       // any other reader or card failure
    };
    IdCardError(Kind kind, QString detail = {}) : kind_(kind), detail_(std::move(detail)) {}
    Kind kind() const { return kind_; }
    QString text() const;

private:
    Kind kind_;
    QString detail_;
};

namespace id_card_texts {
inline const QString kReadButton = QStringLiteral("อ่านบัตรประชาชน");
inline const QString kWaiting = QStringLiteral("กรุณาเสียบบัตรประชาชนที่เครื่องอ่านบัตร…");
inline const QString kExpired = QStringLiteral("บัตรประชาชนใบนี้หมดอายุแล้วเมื่อ %1 กรุณาขอดูบัตรที่ยังไม่หมดอายุ");
inline const QString kBadCheckDigit =
    QStringLiteral("เลขประจำตัวประชาชน %1 ไม่ถูกต้อง (เลขตรวจสอบหลักสุดท้ายไม่ตรง) กรุณาตรวจบัตรอีกครั้ง");
} // namespace id_card_texts

struct ThaiIdName
{
    QString prefix;
    QString first;
    QString middle;
    QString last;
    // "นาย สมชาย ใจดี": the parts that are there, one space apart.
    QString full() const;
};

// The card's address, '#'-separated on the card, in its order.
struct ThaiIdAddress
{
    QString houseNumber;
    QString village; // หมู่ที่
    QString lane;    // ตรอก
    QString soi;
    QString road;
    QString subdistrict; // ตำบล / แขวง
    QString district;    // อำเภอ / เขต
    QString province;    // as on the card, "จังหวัดนนทบุรี" or "กรุงเทพมหานคร"
    // House number to road, one line.
    QString streetLine() const;
    // Sub-district and district, one line.
    QString districtLine() const;
    // The province's name without the word จังหวัด.
    QString provinceName() const;
};

// A date on the card: Buddhist-era yyyymmdd. Birth dates may give only the year (month and day
// 00); an expiry of 99999999 is a card for life.
struct ThaiIdDate
{
    QString text; // as on the card
    QDate date;   // null when the card gives no whole date
    bool lifetime = false;
    // dd/mm/yyyy with the Buddhist-era year, or the card's text when it is not a whole date.
    QString display() const;
};

struct ThaiIdCard
{
    QString citizenId; // 13 digits
    ThaiIdName thaiName;
    ThaiIdName englishName;
    ThaiIdDate birthDate;
    QString sex; // "1" male, "2" female
    QString issuer;
    ThaiIdDate issued;
    ThaiIdDate expires;
    ThaiIdAddress address;
    QByteArray photo; // JPEG; empty when not read

    bool citizenIdValid() const;
    bool expiredOn(const QDate& day) const;
    // The card's warnings for the counter, in Thai: expired, a citizen ID that fails its check.
    QStringList warnings(const QDate& today) const;
    // The fields (not the photo) for --read-id-card.
    QJsonObject toJson(const QDate& today) const;
};

// The 13th digit of a citizen ID checks the first twelve (weights 13 … 2, modulo 11).
bool CitizenIdCheckDigitOk(const QString& id);

ThaiIdDate ParseThaiIdDate(const QString& text);
ThaiIdName ParseThaiIdName(const QString& text);
ThaiIdAddress ParseThaiIdAddress(const QString& text);

enum class IdCardPhoto
{
    Read,
    Skip
};

// Selects the applet and reads every field; the whole card or an IdCardError, never part of one.
ThaiIdCard ReadThaiIdCard(CardTransport& card, IdCardPhoto photo = IdCardPhoto::Read);

} // namespace vt
