#include "idcard/tis620.h"

namespace vt {

QString Tis620ToUnicode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            text.append(QChar(char16_t(byte)));
        else if ((byte >= 0xA1 && byte <= 0xDA) || (byte >= 0xDF && byte <= 0xFB))
            text.append(QChar(char16_t(byte + 0x0D60)));
        else
            text.append(QChar::ReplacementCharacter);
    }
    return text;
}

} // namespace vt
