#include "idcard/thai_id_card.h"

#include "idcard/tis620.h"

#include <QJsonArray>

namespace vt {

namespace {

// Where the applet keeps each field: an offset into its file and a length.
struct Field
{
    quint16 offset;
    quint8 length;
};
constexpr Field kCitizenId{0x0004, 13};
constexpr Field kThaiName{0x0011, 100};
constexpr Field kEnglishName{0x0075, 100};
constexpr Field kBirthDate{0x00D9, 8};
constexpr Field kSex{0x00E1, 1};
constexpr Field kIssuer{0x00F6, 100};
constexpr Field kIssueDate{0x0167, 8};
constexpr Field kExpiryDate{0x016F, 8};
constexpr Field kAddress{0x1579, 100};
constexpr quint16 kPhotoOffset = 0x017B;
constexpr quint8 kPhotoPartLength = 0xFF;
constexpr int kPhotoParts = 20;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

QString statusText(const QByteArray& response)
{
    return QStringLiteral("SW %1").arg(QString::fromLatin1(response.right(2).toHex(' ').toUpper()));
}

class AppletSession
{
public:
    explicit AppletSession(CardTransport& card)
        : card_(card),
          // Cards whose answer-to-reset begins 3B 67 take GET RESPONSE with P2 = 01.
          getResponseP2_(card.atr().startsWith(bytes({0x3B, 0x67})) ? 0x01 : 0x00)
    {
    }

    void select()
    {
        const QByteArray response =
            card_.transmit(bytes({0x00, 0xA4, 0x04, 0x00, 0x08, 0xA0, 0x00, 0x00, 0x00, 0x54, 0x48, 0x00, 0x01}));
        if (response.size() < 2)
            throw IdCardError(IdCardError::Kind::Failed, QStringLiteral("no status"));
        const auto sw1 = quint8(response.at(response.size() - 2));
        const auto sw2 = quint8(response.at(response.size() - 1));
        if (sw1 != 0x61 && !(sw1 == 0x90 && sw2 == 0x00))
            throw IdCardError(IdCardError::Kind::ForeignCard);
    }

    QByteArray read(quint16 offset, quint8 length)
    {
        const QByteArray response =
            card_.transmit(bytes({0x80, 0xB0, offset >> 8, offset & 0xFF, 0x02, 0x00, length}));
        if (response.size() < 2)
            throw IdCardError(IdCardError::Kind::Failed, QStringLiteral("no status"));
        const auto sw1 = quint8(response.at(response.size() - 2));
        const auto sw2 = quint8(response.at(response.size() - 1));
        if (sw1 == 0x90 && sw2 == 0x00 && response.size() > 2)
            return response.left(response.size() - 2);
        if (sw1 != 0x61)
            throw IdCardError(IdCardError::Kind::Failed, statusText(response));
        const QByteArray data = card_.transmit(bytes({0x00, 0xC0, 0x00, getResponseP2_, sw2}));
        if (data.size() < 2 || quint8(data.at(data.size() - 2)) != 0x90 || data.at(data.size() - 1) != 0)
            throw IdCardError(IdCardError::Kind::Failed, statusText(data));
        return data.left(data.size() - 2);
    }

    QString text(Field field)
    {
        QByteArray raw = read(field.offset, field.length);
        // Fields are padded with spaces, some cards with NULs.
        while (!raw.isEmpty() && (raw.back() == ' ' || raw.back() == '\0'))
            raw.chop(1);
        return Tis620ToUnicode(raw).trimmed();
    }

private:
    CardTransport& card_;
    int getResponseP2_;
};

QStringList hashParts(const QString& text, int count)
{
    QStringList parts = text.split(u'#');
    for (QString& part : parts)
        part = part.trimmed();
    while (parts.size() < count)
        parts.append(QString());
    return parts;
}

QString joinPresent(const QStringList& parts)
{
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty())
            present.append(part);
    return present.join(u' ');
}

QJsonObject nameJson(const ThaiIdName& name)
{
    return {{QStringLiteral("prefix"), name.prefix},
            {QStringLiteral("first"), name.first},
            {QStringLiteral("middle"), name.middle},
            {QStringLiteral("last"), name.last},
            {QStringLiteral("full"), name.full()}};
}

} // namespace

QString IdCardError::text() const
{
    switch (kind_) {
    case Kind::NoService:
        return QStringLiteral("ไม่พบบริการอ่านบัตรสมาร์ทการ์ด (pcscd) ในเครื่องนี้ "
                              "กรุณาติดตั้งหรือเปิดบริการ pcscd แล้วลองอีกครั้ง");
    case Kind::NoReader:
        return QStringLiteral("ไม่พบเครื่องอ่านบัตร กรุณาต่อเครื่องอ่านบัตรกับเครื่องคอมพิวเตอร์แล้วลองอีกครั้ง");
    case Kind::NoCard:
        return QStringLiteral("ไม่พบบัตรในเครื่องอ่านบัตร กรุณาเสียบบัตรประชาชนแล้วลองอีกครั้ง");
    case Kind::CardsInSeveralReaders:
        return QStringLiteral("มีบัตรอยู่ในเครื่องอ่านบัตรมากกว่าหนึ่งเครื่อง (%1) "
                              "กรุณาเสียบบัตรไว้ที่เครื่องเดียวแล้วลองอีกครั้ง")
            .arg(detail_);
    case Kind::CardRemoved:
        return QStringLiteral("บัตรถูกดึงออกระหว่างอ่าน ยังไม่ได้ใส่ข้อมูลใด "
                              "กรุณาเสียบบัตรไว้จนอ่านเสร็จแล้วลองอีกครั้ง");
    case Kind::ForeignCard:
        return QStringLiteral("บัตรที่เสียบไม่ใช่บัตรประจำตัวประชาชนไทย กรุณาเสียบบัตรประชาชน");
    case Kind::Cancelled:
        return QStringLiteral("ยกเลิกการอ่านบัตรแล้ว");
    case Kind::Failed:
        break;
    }
    return QStringLiteral("อ่านบัตรไม่สำเร็จ (%1) กรุณาเสียบบัตรใหม่แล้วลองอีกครั้ง").arg(detail_);
}

QString ThaiIdName::full() const
{
    // A Thai name joins its title to the first name; an English one keeps the space.
    const bool thai = !prefix.isEmpty() && prefix.front().unicode() >= 0x0E00 && prefix.front().unicode() <= 0x0E7F;
    const QString head = thai ? prefix + first : joinPresent({prefix, first});
    return joinPresent({head, middle, last});
}

QString ThaiIdAddress::streetLine() const
{
    return joinPresent({houseNumber, village, lane, soi, road});
}

QString ThaiIdAddress::districtLine() const
{
    return joinPresent({subdistrict, district});
}

QString ThaiIdAddress::provinceName() const
{
    const QString word = QStringLiteral("จังหวัด");
    return province.startsWith(word) ? province.mid(word.size()).trimmed() : province;
}

QString ThaiIdDate::display() const
{
    if (lifetime)
        return QStringLiteral("ตลอดชีพ");
    if (!date.isValid())
        return text;
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year() + 543);
}

bool CitizenIdCheckDigitOk(const QString& id)
{
    if (id.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i)
        if (!id.at(i).isDigit() || id.at(i).unicode() > u'9')
            return false;
    for (int i = 0; i < 12; ++i)
        sum += id.at(i).digitValue() * (13 - i);
    return (11 - sum % 11) % 10 == id.at(12).digitValue();
}

ThaiIdDate ParseThaiIdDate(const QString& text)
{
    ThaiIdDate result;
    result.text = text;
    if (text == QLatin1String("99999999")) {
        result.lifetime = true;
        return result;
    }
    bool ok = text.size() == 8;
    const int year = ok ? text.left(4).toInt(&ok) : 0;
    const int month = ok ? text.mid(4, 2).toInt(&ok) : 0;
    const int day = ok ? text.mid(6, 2).toInt(&ok) : 0;
    if (ok)
        result.date = QDate(year - 543, month, day);
    return result;
}

ThaiIdName ParseThaiIdName(const QString& text)
{
    const QStringList parts = hashParts(text, 4);
    return {parts.at(0), parts.at(1), parts.at(2), parts.at(3)};
}

ThaiIdAddress ParseThaiIdAddress(const QString& text)
{
    const QStringList p = hashParts(text, 8);
    return {p.at(0), p.at(1), p.at(2), p.at(3), p.at(4), p.at(5), p.at(6), p.at(7)};
}

bool ThaiIdCard::citizenIdValid() const
{
    return CitizenIdCheckDigitOk(citizenId);
}

bool ThaiIdCard::expiredOn(const QDate& day) const
{
    return !expires.lifetime && expires.date.isValid() && expires.date < day;
}

QStringList ThaiIdCard::warnings(const QDate& today) const
{
    QStringList out;
    if (expiredOn(today))
        out.append(id_card_texts::kExpired.arg(expires.display()));
    if (!citizenIdValid())
        out.append(id_card_texts::kBadCheckDigit.arg(citizenId));
    return out;
}

QJsonObject ThaiIdCard::toJson(const QDate& today) const
{
    return {
        {QStringLiteral("citizen_id"), citizenId},
        {QStringLiteral("citizen_id_valid"), citizenIdValid()},
        {QStringLiteral("thai_name"), nameJson(thaiName)},
        {QStringLiteral("english_name"), nameJson(englishName)},
        {QStringLiteral("birth_date"), birthDate.text},
        {QStringLiteral("sex"), sex},
        {QStringLiteral("issuer"), issuer},
        {QStringLiteral("issue_date"), issued.text},
        {QStringLiteral("expiry_date"), expires.text},
        {QStringLiteral("expired"), expiredOn(today)},
        {QStringLiteral("address"),
         QJsonObject{{QStringLiteral("house_number"), address.houseNumber},
                     {QStringLiteral("village"), address.village},
                     {QStringLiteral("lane"), address.lane},
                     {QStringLiteral("soi"), address.soi},
                     {QStringLiteral("road"), address.road},
                     {QStringLiteral("subdistrict"), address.subdistrict},
                     {QStringLiteral("district"), address.district},
                     {QStringLiteral("province"), address.province}}},
        {QStringLiteral("warnings"), QJsonArray::fromStringList(warnings(today))},
    };
}

ThaiIdCard ReadThaiIdCard(CardTransport& card, IdCardPhoto photo)
{
    AppletSession applet(card);
    applet.select();
    ThaiIdCard result;
    result.citizenId = applet.text(kCitizenId);
    result.thaiName = ParseThaiIdName(applet.text(kThaiName));
    result.englishName = ParseThaiIdName(applet.text(kEnglishName));
    result.birthDate = ParseThaiIdDate(applet.text(kBirthDate));
    result.sex = applet.text(kSex);
    result.issuer = applet.text(kIssuer);
    result.issued = ParseThaiIdDate(applet.text(kIssueDate));
    result.expires = ParseThaiIdDate(applet.text(kExpiryDate));
    result.address = ParseThaiIdAddress(applet.text(kAddress));
    if (photo == IdCardPhoto::Read) {
        QByteArray jpeg;
        for (int part = 0; part < kPhotoParts; ++part)
            jpeg += applet.read(quint16(kPhotoOffset + part * kPhotoPartLength), kPhotoPartLength);
        // The photo file is padded after the picture's end marker.
        const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
        if (end >= 0)
            jpeg.truncate(end + 2);
        result.photo = jpeg;
    }
    return result;
}

} // namespace vt
