#include "imaging/pictureconverter.h"

#include "imaging/magickenv.h"
#include "imaging/pictureadjust.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSize>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcConvert, "vanteo.imaging.convert", QtWarningMsg)

namespace Imaging {
namespace {

using Status = ConvertResult::Status;

ConvertResult failure(Status status, const QString& reason) {
    ConvertResult r;
    r.status = status;
    r.reason = reason;
    return r;
}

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

// The size the picture gets from the resize step, for a picture of w x h.
QSize targetSize(const ConvertOptions& o, int w, int h) {
    if (o.resize == ResizeMode::Off || o.width <= 0 || o.height <= 0 || w <= 0 || h <= 0)
        return {w, h};
    if (o.resize == ResizeMode::Exact)
        return {o.width, o.height};
    const double scale = o.resize == ResizeMode::Fill
                             ? std::max(double(o.width) / w, double(o.height) / h)
                             : std::min(double(o.width) / w, double(o.height) / h);
    return {std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale)))};
}

// libjpeg decodes at k/8 of the size; ImageMagick asks for 1/floor(min ratio).
QSize jpegDecodeSize(QSize stored, QSize hint) {
    const int denom = std::max(1, int(std::min(double(stored.width()) / hint.width(),
                                               double(stored.height()) / hint.height())));
    int k = 8;
    while (k > 1 && (k - 1) * denom >= 8)
        --k;
    return {(stored.width() * k + 7) / 8, (stored.height() * k + 7) / 8};
}

// Cuts the middle width x height out of a picture that covers it.
void cropToCentre(Magick::Image& image, const QSize& size) {
    const int w = int(image.columns());
    const int h = int(image.rows());
    if (w <= size.width() && h <= size.height())
        return;
    const int cw = std::min(w, size.width());
    const int ch = std::min(h, size.height());
    image.crop(
        Magick::Geometry(size_t(cw), size_t(ch), ssize_t((w - cw) / 2), ssize_t((h - ch) / 2)));
    image.page(Magick::Geometry(0, 0, 0, 0));
}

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
}

} // namespace

ConvertResult encodePicture(const QString& source, const ConvertOptions& o) {
    const PictureProbe probe = probePicture(source);
    if (!probe.ok())
        return failure(probe.unsupported ? Status::Unsupported : Status::ReadFailed, probe.reason);
    const QByteArray& reader = probe.reader;
    const QByteArray& found = probe.format;
    const Magick::Blob blob(probe.bytes.constData(), size_t(probe.bytes.size()));

    Magick::Image image;
    try {
        const QSize stored = probe.size;
        const bool turned = probe.turned;
        QSize decoded = stored;
        image.quiet(!o.strict); // strict: warnings such as a premature end of data throw
        image.magick(reader.toStdString());
        image.subRange(1);
        if (found == "JPEG" && o.resize != ResizeMode::Off) {
            const QSize upright = turned ? stored.transposed() : stored;
            QSize hint = targetSize(o, upright.width(), upright.height());
            if (turned)
                hint.transpose();
            if (hint.width() > 0 && hint.height() > 0 && hint.width() < stored.width() &&
                hint.height() < stored.height()) {
                image.defineValue(
                    "jpeg", "size",
                    QStringLiteral("%1x%2").arg(hint.width()).arg(hint.height()).toStdString());
                decoded = jpegDecodeSize(stored, hint);
            }
        }
        const QSize counted = o.strict ? stored : decoded;
        const quint64 pixels = quint64(counted.width()) * quint64(counted.height());
        if (pixels > o.pixelLimit)
            return failure(Status::TooLarge,
                           QStringLiteral("图片有 %1 x %2 像素，超过了 %3 像素的上限")
                               .arg(stored.width())
                               .arg(stored.height())
                               .arg(o.pixelLimit));
        try {
            image.read(blob);
        } catch (const Magick::WarningCorruptImage&) {
            throw;
        } catch (const Magick::Warning&) {
            // A harmless warning (strict reading only): the picture is there.
        }
        image.quiet(true); // strict is about the reading only
        if (image.columns() == 0 || image.rows() == 0)
            return failure(Status::ReadFailed, QStringLiteral("文件中没有图片"));
    } catch (const Magick::Exception& e) {
        return failure(Status::ReadFailed, magickReason(e));
    }

    ConvertResult result;
    try {
        image.autoOrient();
        if (image.colorSpace() != MagickCore::sRGBColorspace &&
            image.colorSpace() != MagickCore::GRAYColorspace)
            image.colorSpace(MagickCore::sRGBColorspace);
        image.strip();
        const QSize size = targetSize(o, int(image.columns()), int(image.rows()));
        if (size != QSize(int(image.columns()), int(image.rows()))) {
            Magick::Geometry g(size_t(size.width()), size_t(size.height()));
            g.aspect(true);
            image.filterType(filterFor(o.filter));
            image.resize(g);
        }
        if (o.resize == ResizeMode::Fill && o.width > 0 && o.height > 0)
            cropToCentre(image, QSize(o.width, o.height));
        if (o.rotate90)
            image.rotate(-90);
        if (o.brightness != Adjust::Unchanged)
            addBrightness(image, o.brightness == Adjust::Increase ? o.amount : -o.amount);
        if (o.contrast != Adjust::Unchanged)
            applyContrast(image, o.contrast == Adjust::Increase ? o.amount : -o.amount);
        reduceColors(image, o.color);

        const std::string writer = writerFor(o);
        if (!Magick::CoderInfo(writer).isWritable())
            return failure(Status::WriteFailed,
                           QStringLiteral("无法写入 %1 文件").arg(QString::fromStdString(writer)));
        setWriteParameters(image, o);
        image.magick(writer);
        Magick::Blob out;
        image.write(&out);
        result.data = QByteArray(static_cast<const char*>(out.data()), qsizetype(out.length()));
    } catch (const Magick::Exception& e) {
        return failure(Status::WriteFailed, magickReason(e));
    }
    if (result.data.isEmpty())
        return failure(Status::WriteFailed, QStringLiteral("没有写出任何数据"));
    return result;
}

bool saveAtomically(const QString& target, const QByteArray& data, QString* reason) {
    QSaveFile file(target);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved && file.write(data) != data.size()) {
        saved = false;
        file.cancelWriting();
    }
    if (saved)
        saved = file.commit();
    if (!saved) {
        if (reason)
            *reason = file.errorString();
        qCDebug(lcConvert) << "cannot write" << target << file.errorString();
    }
    return saved;
}

ConvertResult convertPicture(const QString& source, const QString& target,
                             const ConvertOptions& options) {
    const QFileInfo from(source), to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return failure(Status::WriteFailed, QStringLiteral("转换后的文件会覆盖原文件"));
    ConvertResult result = encodePicture(source, options);
    if (!result.ok())
        return result;
    QString reason;
    if (!saveAtomically(target, result.data, &reason))
        return failure(Status::WriteFailed, reason);
    return result;
}

} // namespace Imaging

namespace Imaging {

QImage previewPicture(const QString& path, const QSize& box) {
    ConvertOptions o;
    o.type = OutputType::Png;
    o.pngCompression = 0;
    o.resize = ResizeMode::Fit;
    o.filter = ResampleFilter::Triangle;
    o.width = box.width();
    o.height = box.height();
    const ConvertResult r = encodePicture(path, o);
    return r.ok() ? QImage::fromData(r.data, "PNG") : QImage();
}

} // namespace Imaging
