#pragma once

#include <QByteArray>
#include <QImage>

namespace vt {

// The QR code of `payload` as a black-and-white picture, one pixel per module with the four-module
// quiet zone around it; a null image when the payload cannot be encoded.
QImage QrCodeImage(const QByteArray& payload);

} // namespace vt
