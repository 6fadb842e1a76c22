#pragma once

#include <QString>

namespace Qxconv {

// The converter's choices kept between runs in an INI file beside the program.
struct ConverterProfile {
    int left = 10;
    int top = 10;
    int windowState = 0; // 0 normal, 1 minimized, 2 maximized
    bool aspectRatio = true;
    bool dither = true;
    bool quantize = true;
    bool resizeOutput = true;
    int outputColor = 5; // true colour
    int width = 360;
    int height = 480;
    QString outputFolder = defaultOutputFolder();

    static QString defaultOutputFolder(); // "converted" under the user's pictures

    // Missing keys keep their defaults.
    static ConverterProfile load(const QString& file);
    // Returns false with the reason when the file could not be written.
    bool save(const QString& file, QString* reason = nullptr) const;
};

} // namespace Qxconv
