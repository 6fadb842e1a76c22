/*
 * Generates demo content by computation alone: portraits painted with QPainter and then roughened
 * by per-pixel noise, and WAV files built from 16-bit mono PCM. The tone and melody generators
 * only compute samples; both hand them to wavFile, which puts the RIFF/fmt/data header in front.
 * Every random choice comes from a generator seeded with the `seed` argument, so the same
 * arguments give the same picture, and the sounds are pure functions of their inputs.
 */
#include "tools/demoart.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtEndian>
#include <cmath>

namespace DemoArt {

namespace {

// Fine grain over the whole picture, so that the JPEG carries real detail.
void addGrain(QImage& img, int seed, int amplitude) {
    // Mixes the seed into the starting state of the xorshift steps below, so the same seed always
    // gives the same grain.
    quint32 s = 0x9e3779b9u ^ quint32(seed) * 2654435761u;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            // Gives an offset in [-amplitude, amplitude]; with amplitude 10 that is s % 21 - 10,
            // i.e. -10..10.
            const int d = int(s % quint32(2 * amplitude + 1)) - amplitude;
            const QRgb p = line[x];
            // The same offset goes to all three channels, so the grain changes brightness rather
            // than hue; each channel is clamped to 0..255.
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                           qBound(0, qBlue(p) + d, 255));
        }
    }
}

} // namespace

QImage portrait(const QSize& size, int seed) {
    QImage img(size, QImage::Format_RGB32);
    // Colours come only from this seeded generator, so seed k always gives the same portrait.
    QRandomGenerator rng(quint32(seed) + 7);
    const QColor base =
        QColor::fromHsv(rng.bounded(360), 60 + rng.bounded(80), 170 + rng.bounded(60));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, size.width(), size.height());
    bg.setColorAt(0, base.lighter(140));
    bg.setColorAt(1, base.darker(160));
    p.fillRect(img.rect(), bg);
    const double w = size.width(), h = size.height();
    const double u = std::min(w, h);
    // Shoulders and head.
    const QColor shirt = QColor::fromHsv(rng.bounded(360), 120, 90 + rng.bounded(80));
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    // The centre sits just below the bottom edge (h * 1.02), so only the top of the ellipse shows,
    // as shoulders.
    p.drawEllipse(QPointF(w / 2, h * 1.02), u * 0.48, h * 0.36);
    const QColor skin =
        QColor::fromHsv(25 + rng.bounded(10), 70 + rng.bounded(50), 200 + rng.bounded(40));
    p.setBrush(skin);
    p.drawEllipse(QPointF(w / 2, h * 0.42), u * 0.2, u * 0.25);
    p.setBrush(QColor(30, 25, 25));
    QPainterPath hair;
    hair.addEllipse(QPointF(w / 2, h * 0.36), u * 0.215, u * 0.18);
    QPainterPath face;
    face.addRect(QRectF(0, h * 0.36, w, h));
    // Subtracting everything below h * 0.36 leaves only the top of the hair ellipse, a cap over
    // the upper half of the face.
    p.drawPath(hair.subtracted(face));
    // The painter has to end before addGrain writes the scan lines directly.
    p.end();
    addGrain(img, seed, 10);
    return img;
}

QByteArray wavFile(const QByteArray& pcm, int sampleRate) {
    QByteArray wav;
    const auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, so
    // 1000 PCM bytes give 1036.
    u32(36 + quint32(pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    // Byte rate for 16-bit mono is two bytes per sample: 8000 Hz gives 16000; then come block
    // align 2 and 16 bits per sample.
    u32(quint32(sampleRate * 2));
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

QByteArray toneWav(int ms, int hz, int sampleRate) {
    // For example, 500 ms at 8000 Hz gives 4000 samples, which is 8000 bytes of PCM.
    const int samples = sampleRate * ms / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * hz * i / sampleRate)),
                        pcm.data() + 2 * i);
    return wavFile(pcm, sampleRate);
}

QByteArray melodyWav(const QVector<int>& notes, double noteSeconds, int sampleRate) {
    const int perNote = int(noteSeconds * sampleRate);
    QByteArray pcm;
    pcm.reserve(notes.size() * perNote * 2);
    for (int note : notes) {
        // MIDI note to frequency: 69 gives 440 Hz and 72 gives about 523.25 Hz; note 0 (or below)
        // is a silent rest of the same length.
        const double f = note > 0 ? 440.0 * std::pow(2.0, (note - 69) / 12.0) : 0.0;
        for (int i = 0; i < perNote; ++i) {
            const double t = double(i) / sampleRate;
            // A linear attack reaches full level after 25 ms (t * 40 = 1), then an exponential
            // decay falls to e^-3, about 5%, at the end of the note.
            const double env = std::min(1.0, t * 40) * std::exp(-3.0 * t / noteSeconds);
            // The fundamental plus the second and third harmonics; the weights add up to 0.95, so
            // after the 0.5 scaling below a sample stays within about ±15565 and never overflows
            // qint16.
            const double v =
                f > 0 ? env * (0.6 * std::sin(2 * M_PI * f * t) +
                               0.25 * std::sin(4 * M_PI * f * t) + 0.1 * std::sin(6 * M_PI * f * t))
                      : 0.0;
            const qint16 s = qint16(v * 0.5 * 32767);
            char b[2];
            qToLittleEndian(s, b);
            pcm.append(b, 2);
        }
    }
    return wavFile(pcm, sampleRate);
}

} // namespace DemoArt
