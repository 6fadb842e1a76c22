#pragma once

#include "imaging/convertoptions.h"

#include <QString>

namespace Imaging {
struct PictureInfo;
}

namespace Qxconv {

// "2", "16", "16 Million", ... for a picture of `bitsPerPixel` bits per pixel.
QString ColorCountText(int bitsPerPixel);

// The folder path with exactly one closing separator appended when it lacks one.
QString WithTrailingBackslash(const QString& path);

// The text itself when it is at most `maximum` wide, else its beginning,
// "..." and its end, `maximum` wide in all. Characters beyond ASCII count
// two, as they take two columns (and two bytes in the old code pages).
QString ShortenMiddle(const QString& text, int maximum);

// The log line of a colour mode ("Converting to 16 colors ...").
QString colorModeLogLine(Imaging::ColorMode mode);

// The log text of a TIFF compression read back from a file.
QString tiffCompressionText(int compression, bool fax2D);

// Tooltip texts describing a previewed source and a converted result.
QString sourceHint(const Imaging::PictureInfo& info);
QString resultHint(const Imaging::PictureInfo& info);

} // namespace Qxconv
