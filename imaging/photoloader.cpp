#include "imaging/photoloader.h"

#include "imaging/jpegscale.h"

#include <QFileInfo>
#include <QImageReader>

namespace PhotoLoader {

QSize fittedSize(const QSize& picture, const QSize& box, bool enlarge) {
    if (picture.isEmpty() || box.isEmpty())
        return picture;
    if (!enlarge && picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

namespace {

// JPEG decodes fastest at 1/2, 1/4 or 1/8 of its size. When one of those is
// within a few percent of the wanted size, decode at it and make up the small
// difference afterwards: far cheaper than decoding twice as large to shrink.
QSize jpegFriendlySize(const QSize& stored, const QSize& wanted) {
    const int divisor = JpegScale::divisorFor(stored, wanted, 0.9);
    if (divisor == 1)
        return wanted;
    const QSize s = JpegScale::shrunk(stored, divisor);
    return s.width() < wanted.width() ? s : wanted;
}

} // namespace

QImage loadFitted(const QString& path, const QSize& box, bool enlarge) {
    // Only regular files: a pipe or a device would block the read or never end.
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (!stored.isValid())
        return QImage();
    if (qint64(stored.width()) * stored.height() > qint64(kMaxMegapixels) * 1000 * 1000)
        return QImage(); // refuse decompression bombs before allocating
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = turned ? stored.transposed() : stored;
    const QSize target = fittedSize(shown, box, enlarge);
    const bool shrink = target.width() < shown.width();
    if (shrink) {
        QSize decode = turned ? target.transposed() : target;
        if (reader.format() == "jpeg")
            decode = jpegFriendlySize(stored, decode);
        reader.setScaledSize(decode);
    }
    QImage img = reader.read();
    if (img.isNull())
        return img;
    if (img.size() != target)
        img = img.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
    return img;
}

} // namespace PhotoLoader
