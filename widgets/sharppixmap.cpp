/*
 * Scales images to the screen's device pixels and tags each pixmap with the pixel ratio, so Qt
 * paints it sharply at logical size.
 */
#include "widgets/sharppixmap.h"

#include <QImage>
#include <QWidget>

QSize DeviceSize(const QWidget* widget, const QSize& logical) {
    return logical * widget->devicePixelRatio();
}

QPixmap SharpPixmap(const QImage& picture, const QSize& logicalBox, qreal pixelRatio) {
    if (picture.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(
        picture.scaled(logicalBox * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Without this tag, a pixmap made at ratio 2 would paint twice its logical box.
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}
