#include "billing/promptpay.h"

#include "data/decimal_text.h"
#include "data/sql.h"

namespace vt {

namespace {

const QString kOptionName = QStringLiteral("promptpay_id");

// One field of the payload: its tag, its length in two digits, its value.
QByteArray field(const char* tag, const QByteArray& value)
{
    return QByteArray(tag) + QByteArray::number(value.size()).rightJustified(2, '0') + value;
}

} // namespace

QString ReadPromptPayId(Connection& connection)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("select opt_value from company_options where opt_name = :name"))
                          .bind(QStringLiteral("name"), kOptionName)
                          .open();
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("opt_value")).trimmed();
}

void WritePromptPayId(Connection& connection, const QString& id)
{
    Transaction transaction(connection);
    Sql(connection)
        .add(QStringLiteral("delete from company_options where opt_name = :name"))
        .bind(QStringLiteral("name"), kOptionName)
        .exec();
    const QString digits = PromptPayDigits(id);
    if (!digits.isEmpty())
        Sql::insert(connection, QStringLiteral("company_options"),
                    {{QStringLiteral("opt_name"), kOptionName}, {QStringLiteral("opt_value"), digits}});
    transaction.commit();
}

QString PromptPayDigits(const QString& typed)
{
    QString digits = typed;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    return digits;
}

std::optional<QString> PromptPayIdRefusal(const QString& typed)
{
    const QString digits = PromptPayDigits(typed);
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return promptpay_texts::kBadId;
    const bool mobile = digits.size() == 10 && digits.startsWith(QLatin1Char('0'));
    if (!mobile && digits.size() != 13)
        return promptpay_texts::kBadId;
    return std::nullopt;
}

QByteArray PromptPayPayload(const QString& id, double amount)
{
    const QByteArray digits = PromptPayDigits(id).toLatin1();
    // A mobile number goes in with the country code in place of its leading zero, 13 digits long.
    const QByteArray account =
        digits.size() == 10 ? field("01", "0066" + digits.mid(1)) : field("02", digits);
    QByteArray payload = field("00", "01") +
                         // 12: made for one payment, carrying its amount.
                         field("01", "12") + field("29", field("00", "A000000677010111") + account) +
                         field("53", "764") + field("54", RoundedDecimalText(amount, 2).toLatin1()) +
                         field("58", "TH") + "6304";
    return payload + QByteArray::number(Crc16Ccitt(payload), 16).toUpper().rightJustified(4, '0');
}

quint16 Crc16Ccitt(const QByteArray& data)
{
    quint16 crc = 0xFFFF;
    for (const char byte : data) {
        crc ^= static_cast<quint16>(static_cast<quint8>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

} // namespace vt
