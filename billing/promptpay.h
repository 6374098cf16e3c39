#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vt {

class Connection;

// The PromptPay ID the company is paid to: a mobile number of ten digits or a tax ID of thirteen,
// kept in company_options; empty when the company takes no PromptPay.
QString ReadPromptPayId(Connection& connection);
// Writes the ID in its own transaction; an empty text removes it. Throws DbError.
void WritePromptPayId(Connection& connection, const QString& id);

// The ID as stored: digits only, blanks and dashes removed.
QString PromptPayDigits(const QString& typed);
// What is wrong with a typed ID, in Thai; nullopt for an empty text or a good ID.
std::optional<QString> PromptPayIdRefusal(const QString& typed);

// The Thai QR payment payload (EMVCo, merchant-presented) asking for `amount` baht to be paid to
// the ID, ending in its CRC.
QByteArray PromptPayPayload(const QString& id, double amount);
// CRC-16/CCITT (polynomial 0x1021, start 0xFFFF) as the payload's last field carries it.
quint16 Crc16Ccitt(const QByteArray& data);

namespace promptpay_texts {
inline const QString kBadId =
    QStringLiteral("พร้อมเพย์ ต้องเป็นหมายเลขโทรศัพท์มือถือ 10 หลัก หรือเลขประจำตัวผู้เสียภาษี 13 หลัก");
} // namespace promptpay_texts

} // namespace vt
