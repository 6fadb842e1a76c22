#include "preview.h"

#include "pictureconverter.h"

namespace qxconv {

QImage loadPreview(const QString& path, QSize box)
{
    imaging::ConvertOptions o;
    o.type = imaging::OutputType::Png;
    o.pngCompression = 0;
    o.resize = imaging::ResizeMode::Fit;
    o.filter = imaging::ResampleFilter::Triangle;
    o.width = box.width();
    o.height = box.height();
    const imaging::ConvertResult r = imaging::encodePicture(path, o);
    return r.ok() ? QImage::fromData(r.data, "PNG") : QImage();
}

} // namespace qxconv
