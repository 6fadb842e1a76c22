/*
 * Converts one picture to the chosen type and size, or shapes it for a preview. A Conversion
 * probes the file, plans the sizes and takes one of two ways: a JPEG the own reader supports is
 * decoded scaled down, resampled, turned and cut as Qt images, and encoded straight back when no
 * tone or colour step is asked for; everything else goes through ImageMagick. Before any decode,
 * the memory that way needs is reserved from the shared pixel budget, and the conversion fails as
 * too large when it cannot be had. The result is written through a save file, so a failure leaves
 * the target as it was.
 */
#include "imaging/pictureconverter.h"

#include "imaging/convertplan.h"
#include "imaging/jpegcodec.h"
#include "imaging/jpegscale.h"
#include "imaging/magickconvert.h"
#include "imaging/magickenv.h"
#include "imaging/pixelbudget.h"
#include "imaging/rasterconvert.h"
#include "imaging/resample.h"

#include <Magick++.h>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

Q_LOGGING_CATEGORY(lcConvert, "vanteo.imaging.convert", QtWarningMsg)

namespace Imaging {
namespace {

using Status = ConvertResult::Status;

// A result with only status and reason set; every other field keeps its default.
ConvertResult failure(Status status, const QString& reason) {
    ConvertResult r;
    r.status = status;
    r.reason = reason;
    return r;
}

QString megabytes(quint64 bytes) {
    // Rounds up to whole mebibytes: 1 byte gives 1, and 1 MiB + 1 byte gives 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

ConvertResult tooManyPixels(const QSize& upright, quint64 limit) {
    return failure(Status::TooLarge, QStringLiteral("图片有 %1 x %2 像素，超过了 %3 像素的上限")
                                         .arg(upright.width())
                                         .arg(upright.height())
                                         .arg(limit));
}

// The limit defaults to the budget's whole capacity, read at each call.
ConvertResult tooMuchMemory(quint64 needed, quint64 limit = PixelBudget::shared().capacity()) {
    return failure(Status::TooLarge,
                   QStringLiteral("转换这张图片约需 %1 MB 内存，超过了同时可用的 %2 MB；"
                                  "选小一些的目标尺寸也许可以")
                       .arg(megabytes(needed), megabytes(limit)));
}

// One picture's way through the pipeline. Without a `preview` the result is
// encoded; with it the shaped picture is handed back instead.
class Conversion {
public:
    // The options are held by reference and must outlive run().
    Conversion(const QString& source, const ConvertOptions& o, QImage* preview)
        : m_source(source), m_o(o), m_preview(preview) {}

    QSize upright() const { return m_probe.upright(); }

    ConvertResult run() {
        // A file larger than the whole budget fails before it is read; a missing file has size 0
        // and goes on to the probe, which reports it.
        const qint64 fileSize = QFileInfo(m_source).size();
        if (quint64(fileSize) > PixelBudget::shared().capacity())
            return tooMuchMemory(quint64(fileSize));
        m_probe = probePicture(m_source);
        if (!m_probe.ok())
            return failure(m_probe.unsupported ? Status::Unsupported : Status::ReadFailed,
                           m_probe.reason);
        m_plan = planSizes(m_o, m_probe.upright());
        m_fileBytes = quint64(m_probe.bytes.size());
        ConvertResult r;
        // A JPEG whose header the own reader cannot parse is reported as damaged, not tried in
        // ImageMagick; one it parses but does not support goes to ImageMagick.
        if (m_probe.format == "JPEG") {
            JpegReader reader(m_probe.bytes);
            if (!reader.headerOk())
                return failure(Status::Damaged, plainReason(reader.error()));
            r = reader.supported() ? viaJpegReader(reader) : viaMagick();
        } else {
            r = viaMagick();
        }
        // The note about the held icon size is added only to a successful result.
        if (r.ok() && m_plan.iconHeld)
            r.notes << QStringLiteral("Icons are at most %1 x %1 pixels: size held to %2 x %3")
                           .arg(kMaxIconSide)
                           .arg(m_plan.final.width())
                           .arg(m_plan.final.height());
        return r;
    }

private:
    // Only the tone and colour steps and the writers of other types need
    // ImageMagick; a JPEG kept in its colours is written straight back.
    bool writesWithoutMagick() const {
        return m_o.type == OutputType::Jpeg && m_o.brightness == 0 && m_o.contrast == 0 &&
               (m_o.color == ColorMode::Unchanged || m_o.color == ColorMode::TrueColor);
    }

    ConvertResult viaJpegReader(JpegReader& reader) {
        const QSize stored = reader.size();
        // The reader works on stored pixels, so for a picture shown turned the target is
        // transposed.
        const QSize want = m_probe.turned ? m_plan.scaled.transposed() : m_plan.scaled;
        // With no resample planned, the divisor is 1 and the JPEG decodes at full size.
        const int divisor = m_plan.resamples() ? JpegScale::divisorFor(stored, want) : 1;
        const QSize decoded = JpegScale::shrunk(stored, divisor);
        // The pixel limit applies to what is decoded, so a large JPEG that decodes at an eighth of
        // its size may pass.
        if (area(decoded) > m_o.pixelLimit)
            return tooManyPixels(m_probe.upright(), m_o.pixelLimit);
        const bool direct = writesWithoutMagick() || m_preview;
        // The decoded picture (and a progressive file's coefficients), the
        // resample's buffers and result, one turned or cut copy, and the
        // encoded file; these must fit. ImageMagick's share, when it writes,
        // may spill beyond (into its temporary file) and is held to the budget.
        const bool copies =
            m_probe.orientation != 1 || m_o.rotation % 360 != 0 || m_plan.final != m_plan.scaled;
        // Three bytes a pixel for each RGB copy: a 4000 x 3000 final alone counts 36,000,000
        // bytes.
        const quint64 raster = m_fileBytes + reader.memoryFor(divisor) +
                               (decoded != want ? resampleMemory(decoded, want, 3) : 0) +
                               (copies ? area(m_plan.scaled) * 3 : 0) + area(m_plan.final) * 3;
        // A preview only shows the picture small: one that would take more
        // than a share of the budget is not worth it.
        const quint64 capacity =
            m_preview ? PixelBudget::shared().capacity() / 4 : PixelBudget::shared().capacity();
        if (raster > capacity)
            return tooMuchMemory(raster, capacity);
        const quint64 needed =
            direct
                ? raster
                : std::min(raster + magickMemory(m_plan.final, m_plan.final, m_plan.final, false) +
                               magickWorkMemory(m_o),
                           capacity);
        PixelBudget::Reservation room = PixelBudget::shared().reserve(needed);
        if (!room.ok())
            return tooMuchMemory(needed);

        // Each step below works on the previous step's result.
        QImage picture = reader.decode(divisor);
        if (picture.isNull())
            return failure(Status::Damaged, reader.error());
        // A picture that decoded but reported damage is refused, not written with its damage.
        if (!reader.damage().isEmpty())
            return failure(Status::Damaged, reader.damage());
        // A divisor that lands near but not on the wanted size is made up by resampling with the
        // chosen filter.
        if (picture.size() != want)
            picture = resampled(picture, want, m_o.filter);
        // Orientation comes first, so the cut and the user's rotation apply to the upright
        // picture.
        picture = oriented(picture, m_probe.orientation);
        picture = cutAroundCentre(picture, m_plan.final);
        picture = turnedCounterClockwise(picture, m_o.rotation);
        // A null image from any of these steps is taken as memory running out.
        if (picture.isNull())
            return tooMuchMemory(needed);
        if (m_preview) {
            *m_preview = picture;
            return {};
        }
        ConvertResult r;
        if (direct) {
            // TrueColor is brought to three bytes a pixel before the encode.
            if (m_o.color == ColorMode::TrueColor)
                picture = picture.convertToFormat(QImage::Format_RGB888);
            QString error;
            r.data =
                encodeJpeg(picture, m_o.jpegQuality, m_o.dpi > 0 ? m_o.dpi : reader.dpi(), &error);
            r.format = "JPEG";
            if (r.data.isEmpty())
                return failure(Status::WriteFailed, error);
            return r;
        }
        try {
            Magick::Image image = toMagick(picture);
            // Drops this method's hold on the Qt pixels before the encode.
            picture = QImage();
            return encoded(image);
        } catch (const Magick::Exception& e) {
            return failure(Status::WriteFailed, magickReason(e));
        }
    }

    ConvertResult viaMagick() {
        QSize decoded = m_probe.size;
        QSize jpegAtLeast;
        if (m_probe.format == "JPEG" && m_plan.resamples()) { // the CMYK ones
            // jpegAtLeast tells readWithMagick the least size wanted, and decoded is estimated
            // with the same divisor for the pixel limit and the budget.
            jpegAtLeast = m_probe.turned ? m_plan.scaled.transposed() : m_plan.scaled;
            decoded = JpegScale::shrunk(decoded, JpegScale::divisorFor(decoded, jpegAtLeast));
        }
        if (area(decoded) > m_o.pixelLimit)
            return tooManyPixels(m_probe.upright(), m_o.pixelLimit);
        // ImageMagick keeps what goes beyond its share in a temporary file:
        // a picture that needs more than the whole budget takes all of it.
        const quint64 needed = std::min(
            m_fileBytes +
                magickMemory(decoded, m_plan.scaled, m_plan.final, m_probe.orientation != 1) +
                magickWorkMemory(m_o) + (m_preview ? area(m_plan.final) * 4 : 0),
            PixelBudget::shared().capacity());
        PixelBudget::Reservation room = PixelBudget::shared().reserve(needed);
        if (!room.ok())
            return tooMuchMemory(needed);

        Magick::Image image;
        const MagickRead read = readWithMagick(image, m_probe, jpegAtLeast);
        if (!read.ok)
            return failure(read.damaged ? Status::Damaged : Status::ReadFailed, read.reason);
        try {
            shapeWithMagick(image, m_plan, m_o);
            if (m_preview) {
                *m_preview = toQImage(image);
                return {};
            }
            return encoded(image);
        } catch (const Magick::Exception& e) {
            return failure(Status::WriteFailed, magickReason(e));
        }
    }

    ConvertResult encoded(Magick::Image& image) {
        const std::string writer = writerFor(m_o);
        // A build without a writer for this type fails here with a plain reason, before any
        // encoding work.
        if (!Magick::CoderInfo(writer).isWritable())
            return failure(
                Status::WriteFailed,
                QStringLiteral("无法写入 %1 文件").arg(outputExtension(m_o.type).mid(1).toUpper()));
        ConvertResult r;
        r.data = finishWithMagick(image, m_o);
        r.format = formatName(m_o.type);
        if (r.data.isEmpty())
            return failure(Status::WriteFailed, QStringLiteral("没有写出任何数据"));
        return r;
    }

    const QString m_source;
    const ConvertOptions& m_o;
    QImage* m_preview;
    PictureProbe m_probe;
    SizePlan m_plan;
    quint64 m_fileBytes = 0;
};

bool diskIsFull(const QString& folder, qint64 needed) {
    // Free space below the data plus 4096 bytes counts as full; invalid storage, or free space
    // reported as negative, never does.
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < needed + 4096;
}

} // namespace

ConvertResult encodePicture(const QString& source, const ConvertOptions& o) {
    ensureMagick();
    // Memory running out anywhere in the conversion comes back as TooLarge instead of an
    // exception.
    try {
        return Conversion(source, o, nullptr).run();
    } catch (const std::bad_alloc&) {
        return failure(Status::TooLarge, QStringLiteral("内存不足，无法处理这么大的图片"));
    }
}

bool saveAtomically(const QString& target, const QByteArray& data, SaveError* error) {
    // QSaveFile writes beside the target and replaces it only at commit(), so a failed save leaves
    // the old file in place.
    QSaveFile file(target);
    // Unbuffered, so a failing write reports the system's own reason
    // ("No space left on device") instead of a later, vaguer one.
    bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QString reason;
    QFileDevice::FileError code = QFileDevice::NoError;
    // A short write says nothing of why; writing on after it brings the
    // system's reason out.
    qint64 done = 0;
    while (saved && done < data.size()) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        // No progress: the loop stops and the short count below reports the failure.
        if (n <= 0)
            break;
        done += n;
    }
    if (saved && done != data.size()) {
        saved = false;
        reason = file.errorString(); // before cancelling, which replaces it
        code = file.error();
        file.cancelWriting();
    }
    if (saved && !file.commit()) {
        saved = false;
        reason = file.errorString();
        code = file.error();
    }
    // The open itself failed: its error becomes the reason.
    if (!saved && reason.isEmpty()) {
        reason = file.errorString();
        code = file.error();
    }
    if (saved)
        return true;
    // The write failed; the folder is examined to tell the cases apart: gone, full, or not
    // writable.
    const QFileInfo folder(QFileInfo(target).absolutePath());
    const bool folderGone = !folder.isDir();
    // A ResourceError counts as full even when free space cannot be read.
    const bool full = code == QFileDevice::ResourceError ||
                      (!folderGone && diskIsFull(folder.absoluteFilePath(), data.size()));
    if (folderGone)
        reason = QStringLiteral("文件夹 %1 不存在")
                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    else if (full && !reason.contains(QLatin1String("space"), Qt::CaseInsensitive))
        reason = QStringLiteral("磁盘已满（%1）").arg(reason);
    if (error) {
        error->reason = reason;
        // True for a gone, full or unwritable folder, since these hold for any other file written
        // there as well.
        error->stopsTheRest = folderGone || full || !folder.isWritable();
    }
    qCDebug(lcConvert) << "cannot write" << target << reason;
    return false;
}

bool saveAtomically(const QString& target, const QByteArray& data, QString* reason) {
    SaveError error;
    const bool saved = saveAtomically(target, data, &error);
    if (!saved && reason)
        *reason = error.reason;
    return saved;
}

ConvertResult convertPicture(const QString& source, const QString& target,
                             const ConvertOptions& options) {
    const QFileInfo from(source), to(target);
    // Checked only when the target exists: canonicalFilePath is empty for a missing file, so two
    // missing paths would compare equal.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return failure(Status::WriteFailed, QStringLiteral("转换后的文件会覆盖原文件"));
    ConvertResult result = encodePicture(source, options);
    if (!result.ok())
        return result;
    SaveError error;
    // Only the save reason is passed on; the encoded data is not returned when it cannot be
    // written.
    if (!saveAtomically(target, result.data, &error))
        return failure(Status::WriteFailed, error.reason);
    return result;
}

Preview previewOf(const QString& path, const QSize& box) {
    ensureMagick();
    ConvertOptions o;
    // Fits into the box with the triangle filter; every other option keeps its default.
    o.resize = ResizeMode::Fit;
    o.filter = ResampleFilter::Triangle;
    o.width = box.width();
    o.height = box.height();
    Preview p;
    Conversion conversion(path, o, &p.image);
    try {
        // On success the preview run returns an empty result, so only its reason is kept, and an
        // empty one counts as success.
        p.reason = conversion.run().reason;
    } catch (const std::bad_alloc&) {
        p.reason = QStringLiteral("内存不足，无法处理这么大的图片");
    }
    // Any reason clears the image, so a partly shaped picture is never shown.
    if (!p.reason.isEmpty())
        p.image = QImage();
    else
        p.upright = conversion.upright();
    return p;
}

QImage previewPicture(const QString& path, const QSize& box) {
    return previewOf(path, box).image;
}

} // namespace Imaging
