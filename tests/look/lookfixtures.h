#pragma once

#include "tools/demoart.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

// Small real files made by the tests: pictures and WAV sounds.
namespace LookFixtures {

// A picture of the given colour, written in the format its suffix names.
inline QString writePicture(const QString& path, const QColor& color, int w = 16, int h = 12) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    return img.save(path) ? path : QString();
}

// A mono 16-bit PCM WAV of `ms` milliseconds of a tone of `hz`.
inline QString writeWav(const QString& path, int ms = 50, int hz = 440) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray wav = DemoArt::toneWav(ms, hz);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        return QString();
    return path;
}

inline QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace LookFixtures
