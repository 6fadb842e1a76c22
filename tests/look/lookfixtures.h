#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cmath>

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
    const int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const auto s = qint16(8000 * std::sin(2 * M_PI * hz * i / rate));
        qToLittleEndian(s, data.data() + 2 * i);
    }
    auto put32 = [](QByteArray& b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    auto put16 = [](QByteArray& b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    QByteArray wav("RIFF");
    put32(wav, 36 + quint32(data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, quint32(data.size()));
    wav += data;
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
