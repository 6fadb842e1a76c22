#include "picturecheck.h"

#include "magickenv.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>

namespace PictureCheck {
namespace {

Outcome failed(const QString& reason) {
    Outcome o;
    o.reason = reason;
    return o;
}

} // namespace

Outcome Decode(const QString& path, quint64 pixelLimit) {
    imaging::ensureMagick();
    const QByteArray reader = imaging::readerForExtension(path);
    if (reader.isEmpty())
        return failed(QStringLiteral("%1 files are not supported")
                          .arg(QFileInfo(path).suffix().toUpper()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return failed(QStringLiteral("the file is empty"));
    const Magick::Blob blob(bytes.constData(), size_t(bytes.size()));

    Outcome o;
    try {
        Magick::Image probe;
        probe.quiet(true);
        probe.magick(reader.toStdString());
        probe.subRange(1);
        probe.ping(blob);
        const QByteArray found = QByteArray::fromStdString(probe.magick());
        if (!imaging::isAcceptedPictureFormat(found))
            return failed(QStringLiteral("the content is %1, not a picture")
                              .arg(QString::fromLatin1(found)));
        o.size = QSize(int(probe.columns()), int(probe.rows()));
        if (o.size.isEmpty())
            return failed(QStringLiteral("no picture in the file"));
        if (quint64(o.size.width()) * quint64(o.size.height()) > pixelLimit)
            return failed(QStringLiteral("%1 x %2 pixels exceed the limit of %3 pixels")
                              .arg(o.size.width())
                              .arg(o.size.height())
                              .arg(pixelLimit));
    } catch (const Magick::Exception& e) {
        return failed(imaging::magickReason(e));
    }

    Magick::Image image;
    try {
        image.quiet(false); // warnings such as a premature end of data throw
        image.magick(reader.toStdString());
        image.subRange(1);
        if (reader == "JPEG") {
            // 1/8 scale: every byte is still decoded, the pixels cost little.
            image.defineValue("jpeg", "size",
                              QStringLiteral("%1x%2")
                                  .arg(std::max(1, o.size.width() / 8))
                                  .arg(std::max(1, o.size.height() / 8))
                                  .toStdString());
        }
        image.read(blob);
    } catch (const Magick::WarningCorruptImage& e) {
        return failed(imaging::magickReason(e));
    } catch (const Magick::Warning& e) {
        if (image.columns() == 0 || image.rows() == 0)
            return failed(imaging::magickReason(e));
    } catch (const Magick::Exception& e) {
        return failed(imaging::magickReason(e));
    }
    if (image.columns() == 0 || image.rows() == 0)
        return failed(QStringLiteral("no picture in the file"));
    o.ok = true;
    return o;
}

} // namespace PictureCheck
