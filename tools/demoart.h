#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Generated artwork and sounds for demo installations and benchmarks.
namespace DemoArt {

// A participant portrait: textured backdrop and a silhouette (the draw screen
// shows the name itself). Dense
// enough that a JPEG of it decodes like a real photo.
QImage portrait(const QSize& size, int seed);

// 16-bit mono PCM samples wrapped as a WAV file.
QByteArray wavFile(const QByteArray& pcm, int sampleRate);
// `ms` milliseconds of a `hz` tone as a 16-bit mono WAV.
QByteArray toneWav(int ms, int hz, int sampleRate = 8000);
// A short 16-bit mono WAV: a melody of the given notes (MIDI numbers, 0 = rest).
QByteArray melodyWav(const QVector<int>& notes, double noteSeconds, int sampleRate = 22050);

} // namespace DemoArt
