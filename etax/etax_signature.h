#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vt {

struct ETaxSigning
{
    QByteArray xml;   // signed, when error is empty
    QString error;    // a Thai message
};

// Signs the XML with an enveloped XML signature in the XAdES-BES form (signing time, the signing
// certificate's digest, issuer and serial), with the key and certificate of a PKCS#12 file. The
// password is used and forgotten; it never leaves this call.
ETaxSigning SignETaxXml(const QByteArray& xml, const QString& pkcs12File, const QByteArray& password,
                        const QDateTime& signingTime);

namespace etax_signature_texts {
inline const QString kCannotReadCertificate =
    QStringLiteral("เปิดใบรับรองอิเล็กทรอนิกส์ %1 ไม่ได้ ... ตรวจแฟ้มและรหัสผ่าน");
inline const QString kCannotSign = QStringLiteral("ลงลายมือชื่ออิเล็กทรอนิกส์ไม่สำเร็จ");
} // namespace etax_signature_texts

} // namespace vt
