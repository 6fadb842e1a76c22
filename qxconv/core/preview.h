#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace qxconv {

// The picture of a file shrunk to fit `box`, decoded with the converter's
// own reader and limits; a null image when it cannot be read.
QImage loadPreview(const QString& path, QSize box);

} // namespace qxconv
