/*
 * Moves the editor's picture between files and QImage through ImageMagick. readPicture refuses
 * pictures above kMaxEditPixels before decoding, decodes one frame of the probed bytes with the
 * probed reader, turns it upright and into sRGB, and copies its pixels straight into a 32-bit
 * QImage. writePicture goes the other way: it wraps the QImage's pixels in a Magick image, picks
 * the writer from the target's extension, encodes in memory and passes the bytes to
 * saveAtomically. Each Magick exception becomes a reason string instead of escaping.
 */
#include "imaging/picturefile.h"

#include "imaging/magickenv.h"
#include "imaging/pictureconverter.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>

// Warnings and above by default, so writePicture's debug line shows only when this category is
// enabled.
Q_LOGGING_CATEGORY(lcEditFile, "vanteo.imaging.edit", QtWarningMsg)

namespace Imaging::Edit {
namespace {

ReadResult unreadable(const QString& reason) {
    ReadResult r;
    r.reason = reason;
    return r;
}

// The writer for a reader name: 24-bit BMP for opaque pictures, as viewers expect.
std::string writerFor(const QByteArray& reader, bool alpha) {
    if (reader == "BMP")
        return alpha ? "BMP" : "BMP3";
    return reader.toStdString();
}

} // namespace

ReadResult readPicture(const QString& path) {
    const PictureProbe probe = probePicture(path);
    if (!probe.ok())
        return unreadable(probe.reason);
    // Multiplied in 64 bits so that large dimensions cannot overflow; exactly 120 million pixels
    // is still accepted.
    if (qint64(probe.size.width()) * qint64(probe.size.height()) > kMaxEditPixels)
        return unreadable(QStringLiteral("图片有 %1 x %2 像素，太大了")
                              .arg(probe.size.width())
                              .arg(probe.size.height()));
    const Magick::Blob blob(probe.bytes.constData(), size_t(probe.bytes.size()));
    try {
        Magick::Image image;
        image.quiet(true);
        image.magick(probe.reader.toStdString());
        // Only one frame is read, so a multi-frame file opens as a single picture.
        image.subRange(1);
        image.read(blob);
        image.autoOrient();
        // Converted so that the bytes copied out below are sRGB, whatever colour space the file
        // used.
        if (image.colorSpace() != MagickCore::sRGBColorspace)
            image.colorSpace(MagickCore::sRGBColorspace);
        const int w = int(image.columns()), h = int(image.rows());
        if (w <= 0 || h <= 0)
            return unreadable(QStringLiteral("文件中没有图片"));
        const bool alpha = image.matte();
        QImage picture(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // QImage holds 32-bit pixels whose bytes are B, G, R, A in memory order on
        // little-endian machines; rows are padded to 4 bytes, which 32-bit rows are.
        const std::string map = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "BGRA" : "ARGB";
        // Fills the QImage's own buffer; the BGRA or ARGB map makes each 32-bit QRgb hold A, R, G,
        // B from high to low byte.
        image.write(0, 0, size_t(w), size_t(h), map, MagickCore::CharPixel, picture.bits());
        ReadResult result;
        result.picture = picture;
        return result;
    } catch (const Magick::Exception& e) {
        return unreadable(magickReason(e));
    }
}

bool writePicture(const QString& path, const QImage& picture, QString* reason) {
    ensureMagick();
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        qCDebug(lcEditFile) << "cannot write" << path << why;
        return false;
    };
    if (picture.isNull())
        return fail(QStringLiteral("没有可保存的图片"));
    const QByteArray reader = readerForExtension(path);
    if (reader.isEmpty())
        return fail(QStringLiteral("不支持 %1 文件").arg(QFileInfo(path).suffix().toUpper()));
    const bool alpha = picture.hasAlphaChannel();
    // The pixel bytes must have the 32-bit layout that the map names, whatever format the caller's
    // picture had.
    const QImage pixels =
        picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const std::string map = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "BGRA" : "ARGB";
    QByteArray data;
    try {
        Magick::Image image(size_t(pixels.width()), size_t(pixels.height()), map,
                            MagickCore::CharPixel, pixels.constBits());
        image.matte(alpha);
        const std::string writer = writerFor(reader, alpha);
        // Checked before encoding, so a missing coder is reported by name.
        if (!Magick::CoderInfo(writer).isWritable())
            return fail(QStringLiteral("无法写入 %1 文件").arg(QString::fromStdString(writer)));
        if (reader == "JPEG") {
            // JPEG stores no alpha, so transparent areas are flattened onto white.
            if (alpha) {
                image.backgroundColor(Magick::Color("white"));
                image.alphaChannel(MagickCore::RemoveAlphaChannel);
            }
            image.quality(80);
        }
        if (reader == "BMP")
            image.compressType(MagickCore::NoCompression);
        image.magick(writer);
        Magick::Blob out;
        image.write(&out);
        data = QByteArray(static_cast<const char*>(out.data()), qsizetype(out.length()));
    } catch (const Magick::Exception& e) {
        return fail(magickReason(e));
    }
    // An encoder that produced no bytes counts as a failure, so an empty file never replaces the
    // target.
    if (data.isEmpty())
        return fail(QStringLiteral("没有写出任何数据"));
    QString why;
    if (!saveAtomically(path, data, &why))
        return fail(why);
    return true;
}

} // namespace Imaging::Edit
