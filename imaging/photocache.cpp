/*
 * Keeps fitted JPEG copies of source pictures, one file per source, box and enlarge flag, named by
 * a SHA-1 of the source's path, size, modification time and box. A changed source therefore just
 * misses. Making an entry decodes through PhotoLoader, encodes JPEG, appends a footer with mark,
 * length and truncated hash, and writes through QSaveFile. Loading accepts an entry only when that
 * footer matches, and loadOrDecode decodes the source on a miss. A small text file in the folder
 * keeps the last box and enlarge flag.
 */
#include "imaging/photocache.h"

#include "imaging/photoloader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>

namespace {

// An entry: the JPEG bytes, then a footer of a mark, their length and the
// first bytes of their hash. A reader takes only what the footer vouches for.
constexpr char kMark[4] = {'V', 'P', 'C', '1'};
// The footer holds 4 mark bytes, a big-endian 32-bit length, then 8 hash bytes, 16 bytes in all.
constexpr int kHashBytes = 8;
constexpr int kFooter = 4 + 4 + kHashBytes;
const QString kBoxFile = QStringLiteral("box.txt");

QByteArray digest(QByteArrayView data) {
    // Only the first 8 bytes of the SHA-1 are kept; they are compared to tell a damaged or partly
    // written entry.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1).first(kHashBytes);
}

// Entries come back as RGB32 whatever the decoder gave, for example Grayscale8 for a grey JPEG.
QImage displayFormat(QImage img) {
    if (img.format() != QImage::Format_RGB32)
        img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

} // namespace

PhotoCache::PhotoCache(const QString& folder) : m_folder(folder) {
    // The trailing slash lets paths be built by plain concatenation; an empty folder stays empty,
    // and entryPath then turns the cache off.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString PhotoCache::folderOf(const QString& installDir) {
    return QDir(installDir).filePath(QStringLiteral("photocache")) + QLatin1Char('/');
}

QString PhotoCache::entryPath(const QString& source, const QSize& box, bool enlarge) const {
    const QFileInfo info(source);
    if (m_folder.isEmpty() || !info.isFile())
        return QString();
    // Size and modification time are in the key, so a changed source hashes to a new name and its
    // old entry is never found again.
    const QString key = QStringLiteral("1|%1|%2|%3|%4x%5|%6")
                            .arg(info.absoluteFilePath())
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(enlarge ? 1 : 0);
    const QByteArray hex = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString name = QString::fromLatin1(hex);
    // The first two hex digits name a subfolder, so hash ab12... gives ab/12....jpg, spreading
    // entries over at most 256 folders.
    return m_folder + name.left(2) + QLatin1Char('/') + name.mid(2) + QStringLiteral(".jpg");
}

QImage PhotoCache::load(const QString& source, const QSize& box, bool enlarge) const {
    const QString path = entryPath(source, box, enlarge);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QFile f(path);
    // Files no larger than the footer, or over 64 MiB, are refused before anything is read.
    if (!f.open(QIODevice::ReadOnly) || f.size() <= kFooter || f.size() > 64 * 1024 * 1024)
        return QImage();
    const QByteArray all = f.readAll();
    if (all.size() <= kFooter)
        return QImage();
    const QByteArrayView footer = QByteArrayView(all).last(kFooter);
    if (footer.first(4) != QByteArrayView(kMark, 4))
        return QImage();
    const quint32 length = qFromBigEndian<quint32>(footer.data() + 4);
    // The stated length must cover every byte before the footer, so an entry with extra or missing
    // bytes is rejected.
    if (qint64(length) != all.size() - kFooter)
        return QImage();
    const QByteArrayView jpeg = QByteArrayView(all).first(length);
    if (digest(jpeg) != footer.last(kHashBytes))
        return QImage();
    QImage img;
    if (!img.loadFromData(jpeg, "JPG"))
        return QImage();
    return displayFormat(std::move(img));
}

bool PhotoCache::make(const QString& source, const QSize& box, bool enlarge) const {
    const QString path = entryPath(source, box, enlarge);
    if (path.isEmpty())
        return false;
    // An entry that already loads is kept; a damaged one is written again.
    if (!load(source, box, enlarge).isNull())
        return true;
    const QImage img = PhotoLoader::loadFitted(source, box, enlarge);
    if (img.isNull() || img.hasAlphaChannel())
        return false; // unreadable, or see-through: shown from the source
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter w(&buffer, "jpeg");
        w.setQuality(kQuality);
        if (!w.write(img))
            return false;
    }
    const QByteArray check = digest(bytes);
    char footer[kFooter];
    memcpy(footer, kMark, 4);
    // The length goes big-endian at offset 4 and the hash at offset 8, which is where load reads
    // them back.
    qToBigEndian<quint32>(quint32(bytes.size()), footer + 4);
    memcpy(footer + 8, check.constData(), kHashBytes);
    bytes.append(footer, kFooter);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Written aside and renamed: a reader never sees half an entry.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

QImage PhotoCache::loadOrDecode(const QString& source, const QSize& box, bool enlarge) const {
    QImage img = load(source, box, enlarge);
    return img.isNull() ? PhotoLoader::loadFitted(source, box, enlarge) : img;
}

// Rewrites box.txt only when its contents would change, as "width height flag" on one line.
void PhotoCache::rememberBox(const QSize& box, bool enlarge) const {
    QSize known;
    bool knownEnlarge = false;
    if (rememberedBox(&known, &knownEnlarge) && known == box && knownEnlarge == enlarge)
        return;
    if (!QDir().mkpath(m_folder))
        return;
    QSaveFile f(m_folder + kBoxFile);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QStringLiteral("%1 %2 %3\n")
                .arg(box.width())
                .arg(box.height())
                .arg(enlarge ? 1 : 0)
                .toLatin1());
    f.commit();
}

bool PhotoCache::rememberedBox(QSize* box, bool* enlarge) const {
    QFile f(m_folder + kBoxFile);
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // Reads at most 64 bytes; simplified collapses whitespace, so "800  600 1\n" splits into
    // exactly three parts.
    const QList<QByteArray> parts = f.read(64).simplified().split(' ');
    if (parts.size() != 3)
        return false;
    const QSize s(parts[0].toInt(), parts[1].toInt());
    // A size that is empty, or over 20000 on either side, counts as no remembered box, and the
    // outputs are left untouched.
    if (s.isEmpty() || s.width() > 20000 || s.height() > 20000)
        return false;
    *box = s;
    *enlarge = parts[2] == "1";
    return true;
}
