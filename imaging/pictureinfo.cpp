/*
 * Reads a picture's size, resolution, format and JPEG quality through ImageMagick's ping, which
 * parses the header without decoding pixels. It then adds the facts readPictureHeader takes from
 * the same bytes. A failure from ImageMagick becomes text in `error`, and `valid` stays false.
 */
#include "imaging/pictureinfo.h"

#include "imaging/magickenv.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace Imaging {
namespace {

// Gives the extension shown in brackets: "TIFF64" gives "TIF" and "BMP3" gives "BMP"; other names
// are shown unchanged.
QString mainExtension(const QByteArray& magick) {
    if (magick == "JPEG")
        return QStringLiteral("JPG");
    if (magick.startsWith("TIFF"))
        return QStringLiteral("TIF");
    if (magick.startsWith("BMP"))
        return QStringLiteral("BMP");
    return QString::fromLatin1(magick);
}

} // namespace

PictureInfo describePicture(const QByteArray& data, const QByteArray& magickHint) {
    ensureMagick();
    PictureInfo info;
    try {
        Magick::Image image;
        image.quiet(true);
        if (!magickHint.isEmpty())
            image.magick(magickHint.toStdString());
        image.subRange(1);
        image.ping(Magick::Blob(data.constData(), size_t(data.size())));
        info.magick = QByteArray::fromStdString(image.magick());
        info.description = QString::fromStdString(image.format()) + QStringLiteral(" (") +
                           mainExtension(info.magick) + QLatin1Char(')');
        // Orientations from LeftTop up store the picture with rows and columns exchanged, so width
        // and height swap.
        const bool turned = image.orientation() >= MagickCore::LeftTopOrientation;
        info.width = int(turned ? image.rows() : image.columns());
        info.height = int(turned ? image.columns() : image.rows());
        double dpi = image.xResolution();
        // A resolution of 118.11 pixels per centimetre becomes 300 dpi.
        if (image.resolutionUnits() == Magick::PixelsPerCentimeterResolution)
            dpi *= 2.54;
        info.dpi = int(std::lround(dpi));
        if (info.magick == "JPEG")
            info.jpegQuality = int(image.quality());
        info.header = readPictureHeader(data, info.magick);
        info.valid = true;
    } catch (const Magick::Exception& e) {
        info.error = magickReason(e);
    }
    return info;
}

PictureInfo readPictureInfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PictureInfo info;
        info.error = file.errorString();
        return info;
    }
    return describePicture(file.readAll(), readerForExtension(path));
}

} // namespace Imaging
