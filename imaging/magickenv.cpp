/*
 * Starts ImageMagick once with its memory limits, then decides how a picture file is read.
 * probePicture reads the whole file and picks a reader: from the content's sniffed type when there
 * is one, otherwise from the extension. It refuses a file whose extension names a type that must
 * begin with a signature when no signature was found. It then pings the first frame for format,
 * size and orientation. Library errors become user-facing reasons through plainReason, which
 * strips the program name, the quoted file name and the source location, then maps known phrases
 * to fixed messages.
 */
#include "imaging/magickenv.h"

#include "imaging/memorytuning.h"
#include "imaging/picturefile.h"
#include "imaging/picturesniff.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <mutex>

namespace Imaging {
namespace {

// Guards the one-time start in ensureMagick; call_once also makes concurrent first callers wait
// until the start has finished.
std::once_flag g_init;

// Maps a lower-case extension without its dot to an ImageMagick reader name; dib shares BMP and
// heif shares HEIC. probePicture also looks up the sniffed type here, after dropping its first
// character.
const QHash<QString, QByteArray>& extensionReaders() {
    static const QHash<QString, QByteArray> readers = {
        {"bmp", "BMP"},   {"dib", "BMP"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"jpe", "JPEG"},
        {"jfif", "JPEG"}, {"png", "PNG"}, {"tif", "TIFF"}, {"tiff", "TIFF"}, {"gif", "GIF"},
        {"pcx", "PCX"},   {"tga", "TGA"}, {"ico", "ICO"},  {"cur", "CUR"},   {"wmf", "WMF"},
        {"emf", "EMF"},   {"ppm", "PPM"}, {"pgm", "PGM"},  {"pbm", "PBM"},   {"pnm", "PNM"},
        {"jp2", "JP2"},   {"j2k", "J2K"}, {"psd", "PSD"},  {"webp", "WEBP"}, {"heic", "HEIC"},
        {"heif", "HEIC"},
    };
    return readers;
}

// Whether the linked ImageMagick build can read this format; a format name the library does not
// know throws in CoderInfo and counts as unreadable.
bool isReadable(const QByteArray& magick) {
    try {
        return Magick::CoderInfo(magick.toStdString()).isReadable();
    } catch (const Magick::Exception&) {
        return false;
    }
}

// Types whose files always begin with their signature: a file named so that
// does not is something else.
bool hasSignature(const QByteArray& magick) {
    static const QSet<QByteArray> signed_ = {"JPEG", "PNG", "GIF", "BMP", "TIFF", "WEBP"};
    return signed_.contains(magick);
}

// The size a PNG's header states, read without the library (whose limits
// may refuse to tell it).
QSize pngHeaderSize(const QByteArray& bytes) {
    if (bytes.size() < 24 || bytes.mid(12, 4) != "IHDR")
        return {};
    auto number = [&](int at) {
        const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
        // Big-endian, as PNG stores its numbers: bytes 00 00 01 00 give 256.
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
    };
    const quint32 w = number(16), h = number(20);
    // Zero, or anything above the int range, gives an invalid size, so the int casts below never
    // wrap.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return {};
    return QSize(int(w), int(h));
}

} // namespace

void ensureMagick() {
    std::call_once(g_init, [] {
        // Tuned before the library starts allocating.
        MemoryTuning::ReturnLargeBuffers(); // pictures are freed as they come
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::memory(kMagickMemory);
        Magick::ResourceLimits::map(0); // beyond that, files read and written, not mapped
    });
}

QByteArray readerForExtension(const QString& fileName) {
    ensureMagick();
    // Only the last suffix counts, lower-cased: photo.TAR.JPG gives jpg and so JPEG. A name
    // without a suffix finds nothing and gives an empty result.
    const QByteArray magick = extensionReaders().value(QFileInfo(fileName).suffix().toLower());
    if (magick.isEmpty())
        return {};
    // A listed type whose reader this build lacks is treated like an unknown extension.
    return isReadable(magick) ? magick : QByteArray();
}

bool isAcceptedPictureFormat(const QByteArray& magick) {
    // Holds the format names a ping may report as well as those the extension table gives, such as
    // BMP3, GIF87, ICON and TIFF64.
    static const QSet<QByteArray> accepted = {
        "BMP",   "BMP2", "BMP3", "DIB", "JPEG", "PNG", "TIFF", "TIFF64", "GIF",
        "GIF87", "PCX",  "TGA",  "ICO", "ICON", "CUR", "WMF",  "EMF",    "PNM",
        "PPM",   "PGM",  "PBM",  "JP2", "J2K",  "PSD", "WEBP", "HEIC",
    };
    return accepted.contains(magick);
}

QString plainReason(const QString& magickText) {
    QString text = magickText;
    // "program: reason `file' @ error/coder.c/Function/123"
    const int at = text.lastIndexOf(QLatin1String(" @ "));
    if (at > 0)
        text.truncate(at);
    const int colon = text.indexOf(QLatin1String(": "));
    // A lead without a space is taken for the program name: "convert: bad data" loses "convert: ",
    // while "bad data: detail" stays whole.
    if (colon > 0 && !text.left(colon).contains(QLatin1Char(' ')))
        text = text.mid(colon + 2);
    const int quote = text.indexOf(QLatin1Char('`'));
    // Cuts from the backquote through the next apostrophe, so "reason `a.png' here" becomes
    // "reason  here" before the ends are trimmed.
    if (quote >= 0 && text.indexOf(QLatin1Char('\''), quote) > quote)
        text = text.left(quote) + text.mid(text.indexOf(QLatin1Char('\''), quote) + 1);
    text = text.trimmed();
    static const struct {
        const char* phrase;
        const char* plain;
    } kPlain[] = {
        {"negative or zero image size", "文件中图片的宽或高为零"},
        {"improper image header", "文件开头不像这种类型的图片"},
        {"insufficient image data", "文件中的图片数据不足"},
        {"no decode delegate", "无法读取这种图片"},
        {"no encode delegate", "无法写入这种图片"},
        {"No image was loaded", "无法从文件中读出图片"},
        {"Premature end of JPEG file", "文件在图片结束前被截断"},
        {"premature end of data segment", "图片数据提前中断"},
        {"bad Huffman code", "图片数据错乱，无法解码"},
        {"unexpected end-of-file", "文件在图片结束前被截断"},
        {"CRC error", "图片数据已损坏（校验和不符）"},
        {"cache resources exhausted", "内存不足，无法处理这么大的图片"},
        {"memory allocation failed", "内存不足，无法处理这么大的图片"},
        {"width or height exceeds limit", "图片超出了允许的大小"},
        {"Not a JPEG file", "文件内容不是 JPEG 图片"},
        {"maximum channels exceeded", "图片数据错乱，无法解码"},
    };
    // Phrases match case-insensitively anywhere in the cleaned text, and the first entry in table
    // order wins when a message holds two.
    for (const auto& p : kPlain)
        if (text.contains(QLatin1String(p.phrase), Qt::CaseInsensitive))
            return QString::fromUtf8(p.plain);
    // What the table does not know keeps its words, after a plain lead.
    return text.isEmpty() ? QStringLiteral("无法读取图片")
                          : QStringLiteral("图片处理出错（%1）").arg(text);
}

QString magickReason(const Magick::Exception& e) {
    // what() is decoded with the local 8-bit encoding before it is cleaned.
    return plainReason(QString::fromLocal8Bit(e.what()));
}

PictureProbe probePicture(const QString& path) {
    ensureMagick();
    PictureProbe p;
    QFile file(path);
    // A failed open is reported only after the reader is chosen, so an unsupported extension is
    // named as such even when the file cannot be opened.
    const bool opened = file.open(QIODevice::ReadOnly);
    // What the file holds decides how it is read; its name only when the
    // content has no signature to tell.
    const QByteArray named = readerForExtension(path);
    // peek leaves the read position at the start, so readAll below still gets the whole file.
    const QString announced =
        opened ? PictureSniff::Extension(file.peek(PictureSniff::kHeadBytes)) : QString();
    const QByteArray found =
        announced.isEmpty() ? QByteArray() : extensionReaders().value(announced.mid(1));
    // Content wins over the name: a PNG named photo.jpg is read as PNG. A sniffed type that this
    // build cannot read falls back to the extension's reader.
    p.reader = !found.isEmpty() && isReadable(found) ? found : named;
    if (p.reader.isEmpty()) {
        p.unsupported = true;
        p.reason = QStringLiteral("不支持 %1 文件").arg(QFileInfo(path).suffix().toUpper());
        return p;
    }
    if (!opened) {
        p.reason = file.errorString();
        return p;
    }
    p.bytes = file.readAll();
    if (p.bytes.isEmpty()) {
        p.reason = QStringLiteral("文件是空的");
        return p;
    }
    // No recognised signature, but the extension names a type that always has one (a text file
    // renamed .jpg, say): the file is refused before the library sees it.
    if (found.isEmpty() && hasSignature(p.reader)) {
        p.reason = QStringLiteral("文件内容不是图片");
        return p;
    }
    try {
        Magick::Image probe;
        probe.quiet(true);
        probe.magick(p.reader.toStdString());
        // Pings only the first frame, so an animated GIF or a multi-page TIFF is not walked
        // through.
        probe.subRange(1);
        probe.ping(Magick::Blob(p.bytes.constData(), size_t(p.bytes.size())));
        p.format = QByteArray::fromStdString(probe.magick());
        // The format is the one the library reports for the content, which can differ from the
        // reader that was asked for.
        if (!isAcceptedPictureFormat(p.format)) {
            p.reason = QStringLiteral("文件内容是 %1，不是图片").arg(QString::fromLatin1(p.format));
            return p;
        }
        p.size = QSize(int(probe.columns()), int(probe.rows()));
        const int orientation = int(probe.orientation());
        // Tags outside 1..8, including an undefined 0, count as upright.
        p.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
        // LeftTop and the orientations after it (5..8) swap width and height, and upright() relies
        // on this flag.
        p.turned = p.orientation >= int(MagickCore::LeftTopOrientation);
        if (p.size.isEmpty())
            p.reason = QStringLiteral("文件中没有图片");
    } catch (const Magick::Exception& e) {
        p.reason = magickReason(e);
    }
    // Read only for PNG, and used below only when probing has failed.
    const QSize stated = p.reader == "PNG" ? pngHeaderSize(p.bytes) : QSize();
    // The product is taken in 64 bits because 50000 x 50000 is 2.5e9, past int's range. A failure
    // on such a PNG is then reported with the header's real numbers.
    if (!p.ok() && stated.isValid() &&
        qint64(stated.width()) * stated.height() > Edit::kMaxEditPixels) {
        // Past the library's own limits: say so in the picture's numbers.
        p.size = stated;
        p.reason =
            QStringLiteral("图片有 %1 x %2 像素，太大了").arg(stated.width()).arg(stated.height());
    }
    return p;
}

} // namespace Imaging
