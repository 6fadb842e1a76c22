#include "imaging/convertoptions.h"

namespace Imaging {

QString outputExtension(OutputType type) {
    static const char* const ext[] = {".bmp", ".jpg", ".png", ".tif", ".gif",
                                      ".pcx", ".tga", ".wmf", ".ico"};
    return QString::fromLatin1(ext[int(type)]);
}

QByteArray formatName(OutputType type) {
    static const char* const names[] = {"BMP", "JPEG", "PNG", "TIFF", "GIF",
                                        "PCX", "TGA",  "WMF", "ICO"};
    return QByteArray(names[int(type)]);
}

} // namespace Imaging
