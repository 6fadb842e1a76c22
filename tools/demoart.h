#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Generated artwork and sounds for demo installations and benchmarks.
namespace DemoArt {

// A participant portrait: textured backdrop, a silhouette and the name. Dense
// enough that a JPEG of it decodes like a real photo.
QImage portrait(const QSize& size, const QString& name, int seed);

// A short 16-bit mono WAV: a melody of the given notes (MIDI numbers, 0 = rest).
QByteArray melodyWav(const QVector<int>& notes, double noteSeconds, int sampleRate = 22050);

} // namespace DemoArt
