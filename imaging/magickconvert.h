#pragma once

#include "imaging/convertoptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

namespace Magick {
class Image;
}

// The conversion steps done with ImageMagick: the pictures the JPEG reader
// does not take, and the tone, colour and writing steps of every picture.
namespace Imaging {

struct PictureProbe;
struct SizePlan;

// What reading a picture with ImageMagick found.
struct MagickRead {
    bool ok = false;
    bool damaged = false; // the header was fine, the picture data are not
    QString reason;
};

// Reads the probed picture (the first frame), shrinking a JPEG while reading
// to no less than `jpegAtLeast` (as stored) when that is given.
MagickRead readWithMagick(Magick::Image& image, const PictureProbe& probe,
                          const QSize& jpegAtLeast);

// Turns the picture upright, resamples and cuts it as planned, then turns it
// by the options' rotation.
void shapeWithMagick(Magick::Image& image, const SizePlan& plan, const ConvertOptions& options);

// Brightness, contrast and the colour mode, then the file type's write
// parameters; returns the encoded picture (empty when the writer gave
// nothing). Throws Magick::Exception.
QByteArray finishWithMagick(Magick::Image& image, const ConvertOptions& options);

// The ImageMagick writer the options ask for ("JPEG", "PNG24", "BMP3", ...).
std::string writerFor(const ConvertOptions& options);

// What ImageMagick takes besides the pictures to finish and write with these
// options: its working rows and colour tree, and a writer's own dithering
// (GIF from more than 256 colours).
quint64 magickWorkMemory(const ConvertOptions& options);

// The picture's pixels as a QImage (ARGB32 with alpha, RGB32 without).
QImage toQImage(Magick::Image& image);

} // namespace Imaging
