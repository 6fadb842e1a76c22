#include "imaging/magickconvert.h"

#include "imaging/convertplan.h"
#include "imaging/jpegscale.h"
#include "imaging/magickenv.h"
#include "imaging/pictureadjust.h"

#include <Magick++.h>

#include <QSysInfo>

#include <algorithm>

namespace Imaging {
namespace {

MagickCore::FilterTypes filterFor(ResampleFilter f) {
    switch (f) {
    case ResampleFilter::None:
    case ResampleFilter::Nearest:
        return MagickCore::PointFilter;
    case ResampleFilter::Triangle:
    case ResampleFilter::Linear:
    case ResampleFilter::FastLinear:
    case ResampleFilter::Bilinear:
        return MagickCore::TriangleFilter;
    case ResampleFilter::Hermite:
        return MagickCore::HermiteFilter;
    case ResampleFilter::Bell:
        return MagickCore::QuadraticFilter;
    case ResampleFilter::Spline:
        return MagickCore::SplineFilter;
    case ResampleFilter::Lanczos3:
        return MagickCore::LanczosFilter;
    case ResampleFilter::Mitchell:
        return MagickCore::MitchellFilter;
    case ResampleFilter::Bicubic:
        return MagickCore::CatromFilter;
    }
    return MagickCore::LanczosFilter;
}

MagickCore::CompressionType tiffCompressionFor(TiffCompression c) {
    switch (c) {
    case TiffCompression::None:
        return MagickCore::NoCompression;
    // ImageMagick writes CCITT bilevel data as one-dimensional Group 3.
    case TiffCompression::Ccitt1D:
    case TiffCompression::G3Fax1D:
    case TiffCompression::G3Fax2D:
        return MagickCore::FaxCompression;
    case TiffCompression::G4Fax:
        return MagickCore::Group4Compression;
    case TiffCompression::Lzw:
        return MagickCore::LZWCompression;
    case TiffCompression::PackBits:
        return MagickCore::RLECompression;
    }
    return MagickCore::LZWCompression;
}

void setWriteParameters(Magick::Image& image, const ConvertOptions& o) {
    switch (o.type) {
    case OutputType::Bmp:
        image.compressType(MagickCore::NoCompression);
        break;
    case OutputType::Jpeg:
        if (image.matte()) {
            image.backgroundColor(Magick::Color("white"));
            image.alphaChannel(MagickCore::RemoveAlphaChannel);
        }
        if (isGrayMode(o.color))
            image.type(MagickCore::GrayscaleType);                // stored with one grey sample
        image.quality(size_t(std::clamp(o.jpegQuality, 1, 100))); // 0 would mean "default"
        break;
    case OutputType::Png:
        image.defineValue("png", "compression-level",
                          std::to_string(std::clamp(o.pngCompression, 0, 9)));
        break;
    case OutputType::Tiff: {
        const auto c = tiffCompressionFor(o.tiffCompression);
        if ((c == MagickCore::FaxCompression || c == MagickCore::Group4Compression) &&
            image.type() != MagickCore::BilevelType) {
            image.colorSpace(MagickCore::GRAYColorspace);
            image.type(MagickCore::BilevelType); // fax coding holds black and white only
        }
        image.compressType(c);
        break;
    }
    default:
        break;
    }
    if (o.dpi > 0) {
        image.resolutionUnits(MagickCore::PixelsPerInchResolution);
        image.density(Magick::Geometry(size_t(o.dpi), size_t(o.dpi)));
    }
}

} // namespace

std::string writerFor(const ConvertOptions& o) {
    switch (o.type) {
    case OutputType::Bmp:
        return o.color == ColorMode::Bit32 ? "BMP" : "BMP3";
    case OutputType::Jpeg:
        return "JPEG";
    case OutputType::Png:
        return o.color == ColorMode::TrueColor ? "PNG24"
               : o.color == ColorMode::Bit32   ? "PNG32"
                                               : "PNG";
    case OutputType::Tiff:
        return "TIFF";
    case OutputType::Gif:
        return "GIF";
    case OutputType::Pcx:
        return "PCX";
    case OutputType::Tga:
        return "TGA";
    case OutputType::Wmf:
        return "WMF";
    case OutputType::Ico:
        return "ICO";
    }
    return {};
}

quint64 magickWorkMemory(const ConvertOptions& o) {
    const bool writerDithers = o.type == OutputType::Gif &&
                               (o.color == ColorMode::Unchanged ||
                                o.color == ColorMode::TrueColor || o.color == ColorMode::Bit32);
    return kMagickWorkMemory + (writerDithers ? kMagickDitherMemory : 0);
}

MagickRead readWithMagick(Magick::Image& image, const PictureProbe& probe,
                          const QSize& jpegAtLeast) {
    MagickRead r;
    const Magick::Blob blob(probe.bytes.constData(), size_t(probe.bytes.size()));
    try {
        image.quiet(false); // warnings about the data throw, so damage shows
        image.magick(probe.reader.toStdString());
        image.subRange(1);
        if (probe.format == "JPEG" && jpegAtLeast.isValid()) {
            const QSize at =
                JpegScale::shrunk(probe.size, JpegScale::divisorFor(probe.size, jpegAtLeast));
            image.defineValue(
                "jpeg", "size",
                QStringLiteral("%1x%2").arg(at.width()).arg(at.height()).toStdString());
        }
        image.read(blob);
    } catch (const Magick::WarningCorruptImage& e) {
        r.damaged = true;
        r.reason = magickReason(e);
        return r;
    } catch (const Magick::Warning& e) {
        if (image.columns() == 0 || image.rows() == 0) {
            r.damaged = true;
            r.reason = magickReason(e);
            return r;
        }
    } catch (const Magick::Exception& e) {
        // The header was read when the picture was probed: the rest is damaged.
        r.damaged = true;
        r.reason = magickReason(e);
        return r;
    }
    if (image.columns() == 0 || image.rows() == 0) {
        r.damaged = true;
        r.reason = QStringLiteral("无法从文件中读出图片");
        return r;
    }
    r.ok = true;
    return r;
}

void shapeWithMagick(Magick::Image& image, const SizePlan& plan, const ConvertOptions& o) {
    image.autoOrient();
    if (image.colorSpace() != MagickCore::sRGBColorspace &&
        image.colorSpace() != MagickCore::GRAYColorspace)
        image.colorSpace(MagickCore::sRGBColorspace);
    image.strip();
    if (QSize(int(image.columns()), int(image.rows())) != plan.scaled) {
        Magick::Geometry g(size_t(plan.scaled.width()), size_t(plan.scaled.height()));
        g.aspect(true);
        image.filterType(filterFor(o.filter));
        image.resize(g);
    }
    if (plan.final != plan.scaled) {
        const size_t x = size_t((plan.scaled.width() - plan.final.width()) / 2);
        const size_t y = size_t((plan.scaled.height() - plan.final.height()) / 2);
        image.crop(Magick::Geometry(size_t(plan.final.width()), size_t(plan.final.height()),
                                    ssize_t(x), ssize_t(y)));
        image.page(Magick::Geometry(0, 0, 0, 0));
    }
    if (o.rotation % 360 != 0)
        image.rotate(-double(o.rotation % 360)); // ImageMagick turns clockwise
}

QByteArray finishWithMagick(Magick::Image& image, const ConvertOptions& o) {
    if (o.brightness != 0)
        addBrightness(image, o.brightness);
    if (o.contrast != 0)
        applyContrast(image, o.contrast);
    reduceColors(image, o.color);
    setWriteParameters(image, o);
    image.magick(writerFor(o));
    Magick::Blob out;
    image.write(&out);
    return QByteArray(static_cast<const char*>(out.data()), qsizetype(out.length()));
}

QImage toQImage(Magick::Image& image) {
    const int w = int(image.columns()), h = int(image.rows());
    const bool alpha = image.matte();
    QImage picture(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    if (image.colorSpace() != MagickCore::sRGBColorspace)
        image.colorSpace(MagickCore::sRGBColorspace);
    // QImage's 32-bit pixels are B, G, R, A in memory on little-endian
    // machines; rows of 32-bit pixels need no padding.
    const std::string map = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "BGRA" : "ARGB";
    image.write(0, 0, size_t(w), size_t(h), map, MagickCore::CharPixel, picture.bits());
    return picture;
}

} // namespace Imaging
