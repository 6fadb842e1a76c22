#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace Imaging {

// Reads a JPEG picture held in memory with libjpeg: its header at once, its
// pixels on request, at full size or at 1/2, 1/4 or 1/8 of it. Notices
// damaged data (a file cut off, stray or undecodable bytes) that the decoder
// itself would paper over with grey. One reader per thread.
class JpegReader {
public:
    explicit JpegReader(const QByteArray& data); // `data` must outlive the reader
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool headerOk() const { return m_headerOk; }
    QString error() const { return m_error; } // why the header or the pixels failed
    QSize size() const { return m_size; }     // as stored
    // Grey and colour (YCbCr or RGB) pictures; CMYK ones are left to other readers.
    bool supported() const { return m_supported; }
    bool progressive() const { return m_progressive; }
    int dpi() const { return m_dpi; } // the resolution in its header; 0 when none

    // The memory decoding at 1/`divisor` takes at its peak, in bytes.
    quint64 memoryFor(int divisor) const;
    // The pixels at 1/`divisor` (1, 2, 4 or 8): Format_RGB888 or
    // Format_Grayscale8; a null image with error() when decoding failed.
    QImage decode(int divisor);
    // What was wrong with the data, in plain words; empty when they were whole.
    QString damage() const { return m_damage; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_headerOk = false;
    bool m_supported = false;
    bool m_progressive = false;
    int m_dpi = 0;
    QSize m_size;
    QString m_error;
    QString m_damage;
};

// Encodes an RGB888 or Grayscale8 picture (others are converted) as a
// baseline JPEG of `quality` (1..100), with `dpi` dots per inch in its JFIF
// header (0: no resolution). Chroma is subsampled below quality 90 only.
QByteArray encodeJpeg(const QImage& image, int quality, int dpi, QString* error);

} // namespace Imaging
