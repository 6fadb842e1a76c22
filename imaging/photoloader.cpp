#include "photoloader.h"

#include <QImageReader>

namespace PhotoLoader {

QSize fittedSize(const QSize& picture, const QSize& box, bool enlarge) {
    if (picture.isEmpty() || box.isEmpty())
        return picture;
    if (!enlarge && picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage loadFitted(const QString& path, const QSize& box, bool enlarge) {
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
    if (shrink)
        reader.setScaledSize(turned ? target.transposed() : target);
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
