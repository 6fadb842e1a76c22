#include "imaging/magickenv.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <mutex>

namespace Imaging {
namespace {

std::once_flag g_init;

const QHash<QString, QByteArray>& extensionReaders() {
    static const QHash<QString, QByteArray> readers = {
        {"bmp", "BMP"},   {"dib", "BMP"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"jpe", "JPEG"},
        {"jfif", "JPEG"}, {"png", "PNG"}, {"tif", "TIFF"}, {"tiff", "TIFF"}, {"gif", "GIF"},
        {"pcx", "PCX"},   {"tga", "TGA"}, {"ico", "ICO"},  {"cur", "CUR"},   {"wmf", "WMF"},
        {"emf", "EMF"},   {"ppm", "PPM"}, {"pgm", "PGM"},  {"pbm", "PBM"},   {"pnm", "PNM"},
        {"jp2", "JP2"},   {"j2k", "J2K"}, {"psd", "PSD"},  {"webp", "WEBP"}, {"heic", "HEIC"},
        {"heif", "HEIC"},
    };
    return readers;
}

} // namespace

void ensureMagick() {
    std::call_once(g_init, [] { Magick::InitializeMagick(nullptr); });
}

QByteArray readerForExtension(const QString& fileName) {
    ensureMagick();
    const QByteArray magick = extensionReaders().value(QFileInfo(fileName).suffix().toLower());
    if (magick.isEmpty())
        return {};
    try {
        return Magick::CoderInfo(magick.toStdString()).isReadable() ? magick : QByteArray();
    } catch (const Magick::Exception&) {
        return {};
    }
}

bool isAcceptedPictureFormat(const QByteArray& magick) {
    static const QSet<QByteArray> accepted = {
        "BMP",   "BMP2", "BMP3", "DIB", "JPEG", "PNG", "TIFF", "TIFF64", "GIF",
        "GIF87", "PCX",  "TGA",  "ICO", "ICON", "CUR", "WMF",  "EMF",    "PNM",
        "PPM",   "PGM",  "PBM",  "JP2", "J2K",  "PSD", "WEBP", "HEIC",
    };
    return accepted.contains(magick);
}

QString magickReason(const Magick::Exception& e) {
    QString text = QString::fromLocal8Bit(e.what());
    const int colon = text.indexOf(QLatin1String(": "));
    if (text.startsWith(QLatin1String("Magick")) && colon >= 0)
        text = text.mid(colon + 2);
    const int at = text.lastIndexOf(QLatin1String(" @ "));
    if (at > 0)
        text.truncate(at);
    return text.trimmed();
}

PictureProbe probePicture(const QString& path) {
    ensureMagick();
    PictureProbe p;
    p.reader = readerForExtension(path);
    if (p.reader.isEmpty()) {
        p.unsupported = true;
        p.reason = QStringLiteral("不支持 %1 文件").arg(QFileInfo(path).suffix().toUpper());
        return p;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        p.reason = file.errorString();
        return p;
    }
    p.bytes = file.readAll();
    if (p.bytes.isEmpty()) {
        p.reason = QStringLiteral("文件是空的");
        return p;
    }
    try {
        Magick::Image probe;
        probe.quiet(true);
        probe.magick(p.reader.toStdString());
        probe.subRange(1);
        probe.ping(Magick::Blob(p.bytes.constData(), size_t(p.bytes.size())));
        p.format = QByteArray::fromStdString(probe.magick());
        if (!isAcceptedPictureFormat(p.format)) {
            p.reason = QStringLiteral("文件内容是 %1，不是图片").arg(QString::fromLatin1(p.format));
            return p;
        }
        p.size = QSize(int(probe.columns()), int(probe.rows()));
        p.turned = probe.orientation() >= MagickCore::LeftTopOrientation;
        if (p.size.isEmpty())
            p.reason = QStringLiteral("文件中没有图片");
    } catch (const Magick::Exception& e) {
        p.reason = magickReason(e);
    }
    return p;
}

} // namespace Imaging
