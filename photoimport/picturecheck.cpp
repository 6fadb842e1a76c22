#include "photoimport/picturecheck.h"

#include "imaging/magickenv.h"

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
    const Imaging::PictureProbe probe = Imaging::probePicture(path);
    if (!probe.ok())
        return failed(probe.reason);
    const QByteArray& reader = probe.reader;
    const Magick::Blob blob(probe.bytes.constData(), size_t(probe.bytes.size()));
    Outcome o;
    o.size = probe.size;
    if (quint64(o.size.width()) * quint64(o.size.height()) > pixelLimit) {
        o.reason = QStringLiteral("图片有 %1 x %2 像素，超过了 %3 像素的上限")
                       .arg(o.size.width())
                       .arg(o.size.height())
                       .arg(pixelLimit);
        return o; // with its size, so the caller can tell why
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
        return failed(Imaging::magickReason(e));
    } catch (const Magick::Warning& e) {
        if (image.columns() == 0 || image.rows() == 0)
            return failed(Imaging::magickReason(e));
    } catch (const Magick::Exception& e) {
        return failed(Imaging::magickReason(e));
    }
    if (image.columns() == 0 || image.rows() == 0)
        return failed(QStringLiteral("文件中没有图片"));
    o.ok = true;
    return o;
}

} // namespace PictureCheck
