/*
 * Compares the first bytes of a file with fixed signatures of picture formats and returns the
 * matching extension, or an empty string when none matches. At most the first 12 bytes are
 * examined, and a shorter head just fails the checks that need more.
 */
#include "imaging/picturesniff.h"

#include <QSet>

namespace PictureSniff {

QString Extension(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral(".png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral(".gif");
    if (head.startsWith("BM"))
        return QStringLiteral(".bmp");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QStringLiteral(".webp");
    if (head.startsWith("II*\0") || head.startsWith("MM\0*"))
        return QStringLiteral(".tif");
    // ISO base media: a box "ftyp" with a HEIF brand (iPhone photos).
    static const QSet<QByteArray> heifBrands = {"heic", "heix", "hevc", "hevx",
                                                "heim", "heis", "mif1", "msf1"};
    if (head.mid(4, 4) == "ftyp" && heifBrands.contains(head.mid(8, 4)))
        return QStringLiteral(".heic");
    return {};
}

} // namespace PictureSniff
