#pragma once

#include <QImage>
#include <QString>

// QR codes through libqrencode.
namespace QrCode {

// The code of a text (UTF-8, error correction level M) as a black-on-white
// picture of one pixel per module with a quiet zone of four modules around
// it; null when the text does not fit a code.
QImage Encode(const QString& text);

// The same scaled to fit `side` pixels, in whole pixels per module so that
// every module stays sharp.
QImage EncodeScaled(const QString& text, int side);

} // namespace QrCode
