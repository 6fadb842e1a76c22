/*
 * Reads bit depth, samples per pixel, palette size and TIFF compression straight from a picture's
 * header bytes, without decoding it. readPictureHeader chooses a parser by the reader name. Each
 * parser checks its format's signature and returns a default PictureHeader (known false) on a
 * mismatch; otherwise it sets known and fills in what the header gives. All reads go through
 * Bytes, which returns 0 past the end, so truncated headers yield zeros or end the scans instead
 * of reading outside the data.
 */
#include "imaging/pictureheader.h"

namespace Imaging {
namespace {

// Holds a reference, so the QByteArray must outlive it; u16 and u32 are built from u8 and so share
// its bounds check.
class Bytes {
public:
    Bytes(const QByteArray& d, bool bigEndian = false) : m_d(d), m_big(bigEndian) {}
    bool has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at + n <= m_d.size(); }
    quint32 u8(qsizetype at) const { return has(at, 1) ? quint8(m_d[at]) : 0; }
    quint32 u16(qsizetype at) const {
        return m_big ? (u8(at) << 8) | u8(at + 1) : u8(at) | (u8(at + 1) << 8);
    }
    quint32 u32(qsizetype at) const {
        return m_big ? (u16(at) << 16) | u16(at + 2) : u16(at) | (u16(at + 2) << 16);
    }
    qsizetype size() const { return m_d.size(); }
    const QByteArray& data() const { return m_d; }

private:
    const QByteArray& m_d;
    bool m_big;
};

// 16 bits per pixel counts as three 5-bit channels; depths other than 16, 24 and 32 count as one
// sample of that width, a palette index or grey.
void setDepth(PictureHeader& h, int bitsPerPixel) {
    h.known = true;
    switch (bitsPerPixel) {
    case 16:
        h.bitsPerSample = 5;
        h.samplesPerPixel = 3;
        break;
    case 24:
        h.bitsPerSample = 8;
        h.samplesPerPixel = 3;
        break;
    case 32:
        h.bitsPerSample = 8;
        h.samplesPerPixel = 4;
        break;
    default:
        h.bitsPerSample = bitsPerPixel;
        h.samplesPerPixel = 1;
        break;
    }
}

// BITMAPINFOHEADER (or the OS/2 core header) starting at `at`.
PictureHeader dibHeader(const Bytes& b, qsizetype at) {
    PictureHeader h;
    const quint32 size = b.u32(at);
    // A 12-byte header is the OS/2 core layout with 16-bit fields, which puts the bit count at
    // offset 10.
    const int bpp = size == 12 ? int(b.u16(at + 10)) : int(b.u16(at + 14));
    if (bpp == 0)
        return h;
    setDepth(h, bpp);
    if (bpp <= 8) {
        const quint32 used = size >= 40 ? b.u32(at + 32) : 0;
        // A colours-used count of 0 means the full palette, 1 << bpp: 16 entries for 4 bits.
        h.paletteEntries = used ? int(used) : 1 << bpp;
    }
    return h;
}

PictureHeader png(const Bytes& b) {
    PictureHeader h;
    if (!b.data().startsWith("\x89PNG"))
        return h;
    Bytes be(b.data(), true);
    // IHDR follows the 8-byte signature and its own length and type fields, so bit depth and
    // colour type sit at bytes 24 and 25; colour types 1 and 5 give 0 samples.
    const int depth = int(be.u8(24));
    const int type = int(be.u8(25));
    static const int samples[] = {1, 0, 3, 1, 2, 0, 4};
    h.known = true;
    h.bitsPerSample = depth;
    h.samplesPerPixel = type >= 0 && type <= 6 ? samples[type] : 0;
    for (qsizetype at = 8; be.has(at, 8);) {
        const quint32 len = be.u32(at);
        const QByteArray kind = b.data().mid(at + 4, 4);
        if (kind == "PLTE")
            h.paletteEntries = int(len / 3);
        // PLTE must come before the image data, so the walk stops at IDAT; each step skips 12
        // bytes of length, type and CRC plus the data.
        if (kind == "IDAT" || kind == "IEND")
            break;
        at += 12 + qsizetype(len);
    }
    return h;
}

PictureHeader gif(const Bytes& b) {
    PictureHeader h;
    if (!b.data().startsWith("GIF8"))
        return h;
    quint32 packed = b.u8(10);
    // Bit 0x80 of a packed byte flags a colour table of 2^(low three bits + 1) entries: 0xF7 gives
    // 8 bits and 256 entries.
    if (!(packed & 0x80)) { // no global table: the first image's local one
        qsizetype at = 13;
        // An extension is 0x21, a label, and length-prefixed sub-blocks that end in a zero byte;
        // the image descriptor after them starts with 0x2C and has its packed byte at +9.
        while (b.has(at, 1) && b.u8(at) == 0x21) { // skip extension blocks
            at += 2;
            while (b.has(at, 1) && b.u8(at) != 0)
                at += b.u8(at) + 1;
            ++at;
        }
        packed = b.u8(at) == 0x2C ? b.u8(at + 9) : 0;
    }
    h.known = true;
    h.samplesPerPixel = 1;
    h.bitsPerSample = (packed & 0x80) ? int(packed & 7) + 1 : 8;
    h.paletteEntries = (packed & 0x80) ? 1 << h.bitsPerSample : 0;
    return h;
}

PictureHeader tiff(const QByteArray& d) {
    PictureHeader h;
    const bool big = d.startsWith("MM");
    if (!big && !d.startsWith("II"))
        return h;
    Bytes b(d, big);
    const qsizetype ifd = b.u32(4);
    const int count = int(b.u16(ifd));
    h.known = true;
    h.bitsPerSample = 1;
    h.samplesPerPixel = 1;
    h.tiffCompression = 1;
    for (int i = 0; i < count && b.has(ifd + 2 + 12 * i, 12); ++i) {
        const qsizetype e = ifd + 2 + 12 * i;
        const quint32 tag = b.u16(e), type = b.u16(e + 2), n = b.u32(e + 4);
        // The first value: in the value field when all values fit in its four
        // bytes (a SHORT in its first half), else where the field points.
        const quint32 size = type == 3 || type == 8 ? 2 : type == 4 || type == 9 ? 4 : 1;
        // Three SHORT bits-per-sample values need 6 bytes, so the field holds an offset and the
        // first value is read from there.
        const qsizetype at = quint64(size) * n <= 4 ? e + 8 : qsizetype(b.u32(e + 8));
        const quint32 first = size == 2 ? b.u16(at) : size == 4 ? b.u32(at) : b.u8(at);
        switch (tag) {
        case 258: // BitsPerSample, one value per sample
            h.bitsPerSample = int(first);
            break;
        case 259:
            h.tiffCompression = int(first);
            break;
        case 277:
            h.samplesPerPixel = int(first);
            break;
        case 292:
            h.tiffFax2D = (first & 1) != 0;
            break;
        case 320:
            h.paletteEntries = int(n / 3);
            break;
        default:
            break;
        }
    }
    return h;
}

PictureHeader pcx(const Bytes& b) {
    PictureHeader h;
    // The header is 128 bytes, with the bits per plane at byte 3 and the plane count at byte 65.
    if (b.u8(0) != 0x0A || !b.has(0, 128))
        return h;
    const int bits = int(b.u8(3)), planes = int(b.u8(65));
    h.known = true;
    if (planes == 1) {
        h.bitsPerSample = bits;
        h.samplesPerPixel = 1;
        h.paletteEntries = bits == 8 ? 256 : 1 << bits;
    } else if (bits == 1) { // bit planes make one palette index
        h.bitsPerSample = planes;
        h.samplesPerPixel = 1;
        h.paletteEntries = 1 << planes;
    } else {
        h.bitsPerSample = bits;
        h.samplesPerPixel = planes;
    }
    return h;
}

PictureHeader tga(const Bytes& b) {
    PictureHeader h;
    if (!b.has(0, 18))
        return h;
    // The mask also folds the run-length types 9 to 11 onto 1 to 3.
    const quint32 type = b.u8(2) & 7; // 1 palette, 2 true colour, 3 grey
    if (type < 1 || type > 3)
        return h;
    setDepth(h, int(b.u8(16)));
    if (type == 1)
        h.paletteEntries = int(b.u16(5));
    return h;
}

PictureHeader ico(const Bytes& b) {
    if (b.u16(0) != 0 || b.u16(2) != 1 || b.u16(4) == 0)
        return {};
    // The offset field of the first directory entry, which starts right after the 6-byte header.
    const qsizetype at = b.u32(6 + 12);
    if (b.data().mid(at, 4) == "\x89PNG")
        return png(Bytes(b.data().mid(at)));
    return dibHeader(b, at);
}

PictureHeader jpeg(const QByteArray& d) {
    Bytes b(d, true);
    PictureHeader h;
    for (qsizetype at = 2; b.has(at, 4) && b.u8(at) == 0xFF;) {
        const quint32 marker = b.u8(at + 1);
        // Start-of-frame markers; C4, C8 and CC fall in this range but are other segments. The
        // precision is at +4 and the component count at +9.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            h.known = true;
            h.bitsPerSample = int(b.u8(at + 4));
            h.samplesPerPixel = int(b.u8(at + 9));
            return h;
        }
        // The segment length counts itself but not the marker; a byte other than 0xFF ends the
        // walk with known false.
        at += 2 + qsizetype(b.u16(at + 2));
    }
    return h;
}

} // namespace

PictureHeader readPictureHeader(const QByteArray& data, const QByteArray& magick) {
    const Bytes b(data);
    if (magick.startsWith("BMP"))
        return data.startsWith("BM") ? dibHeader(b, 14) : PictureHeader{};
    if (magick == "PNG")
        return png(b);
    if (magick == "GIF")
        return gif(b);
    if (magick.startsWith("TIF"))
        return tiff(data);
    if (magick == "PCX")
        return pcx(b);
    if (magick == "TGA")
        return tga(b);
    if (magick == "ICO")
        return ico(b);
    if (magick == "JPEG")
        return jpeg(data);
    return {};
}

} // namespace Imaging
