#pragma once

#include <QByteArray>

namespace Imaging {

// Storage facts of an encoded picture, taken from its file header: how many
// bits each sample has, how many samples make a pixel, how many palette
// entries the file carries and, for TIFF, how it is compressed.
struct PictureHeader {
    bool known = false; // the header was recognised and parsed
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int paletteEntries = 0;
    int tiffCompression = 0; // TIFF tag 259; 0 when not a TIFF
    bool tiffFax2D = false;  // Group 3 fax coded two-dimensionally
};

// Understands BMP, PNG, GIF, TIFF, PCX, TGA, ICO and JPEG.
PictureHeader readPictureHeader(const QByteArray& data, const QByteArray& magick);

} // namespace Imaging
