#pragma once

#include <QByteArrayView>
#include <QString>

namespace vt {

// TIS-620 text as Unicode: ASCII as it is, 0xA1–0xDA and 0xDF–0xFB as the Thai block U+0E01–U+0E5B
// (the fixed offset 0x0D60). The bytes TIS-620 leaves undefined (0x80–0xA0, 0xDB–0xDE, 0xFC–0xFF)
// become U+FFFD, so a damaged field shows as damaged rather than as another letter.
QString Tis620ToUnicode(QByteArrayView bytes);

} // namespace vt
