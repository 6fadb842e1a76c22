#include "imaging/convertoptions.h"

namespace Imaging {

QString outputExtension(OutputType type) {
    static const char* const ext[] = {".bmp", ".jpg", ".png", ".tif", ".gif",
                                      ".pcx", ".tga", ".wmf", ".ico"};
    return QString::fromLatin1(ext[int(type)]);
}

} // namespace Imaging
