// The display cache on real files: made once, used while sound and fresh,
// and never the cause of a wrong or missing picture.
#include "imaging/photocache.h"
#include "imaging/photocachebuilder.h"
#include "imaging/photoloader.h"
#include "imaging/photoprefetcher.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The display box used for every entry; entries are made per box, so another size misses.
const QSize kBox(320, 240);

// A uniform colour at quality 92, 1600×1200 unless given. Returns the path, or an empty string if
// saving fails.
QString writeJpeg(const QString& path, const QColor& colour, QSize size = QSize(1600, 1200)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path, "jpg", 92) ? path : QString();
}

// Compares the centre pixel rather than whole images, since scaling and JPEG alter exact pixel
// values.
QColor middle(const QImage& img) {
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

// Allows up to 8 per channel: (200, 40, 40) against (195, 44, 38) passes.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

} // namespace

class TestPhotoCache : public QObject {
    Q_OBJECT
private slots:
    void madeOnceThenUsed();
    void anEditedPhotoIsPreparedAgain();
    void aBadCacheChangesNothing_data();
    void aBadCacheChangesNothing();
    void builderFillsTheCacheInTheBackground();
    void prefetcherTakesCachedPictures();
};

void TestPhotoCache::madeOnceThenUsed() {
    QTemporaryDir dir;
    const QString photo = writeJpeg(dir.filePath("a.jpg"), QColor(200, 40, 40));
    // folderOf maps the photos' folder to the cache folder that entries are stored in.
    const PhotoCache cache(PhotoCache::folderOf(dir.path()));
    // No entry exists yet, so load gives a null image rather than decoding.
    QVERIFY(cache.load(photo, kBox, true).isNull());
    QVERIFY(cache.make(photo, kBox, true));
    const QString entry = cache.entryPath(photo, kBox, true);
    QVERIFY(QFileInfo(entry).isFile());
    // The entry for a 320×240 box stays under 40 × 1024 = 40960 bytes.
    QVERIFY(QFileInfo(entry).size() < 40 * 1024);
    const QImage cached = cache.load(photo, kBox, true);
    const QImage decoded = PhotoLoader::loadFitted(photo, kBox, true);
    // A cached picture must match a direct decode in size, format and colour, so using the cache
    // changes nothing on screen.
    QCOMPARE(cached.size(), decoded.size());
    QCOMPARE(cached.format(), QImage::Format_RGB32);
    QVERIFY(near(middle(cached), middle(decoded)));
    // Another size is another entry.
    QVERIFY(cache.load(photo, QSize(160, 120), true).isNull());
    // A source file that does not exist has no entry path at all.
    QVERIFY(cache.entryPath(dir.filePath("missing.jpg"), kBox, true).isEmpty());
}

void TestPhotoCache::anEditedPhotoIsPreparedAgain() {
    QTemporaryDir dir;
    const QString photo = writeJpeg(dir.filePath("a.jpg"), QColor(200, 40, 40));
    const PhotoCache cache(PhotoCache::folderOf(dir.path()));
    QVERIFY(cache.make(photo, kBox, true));
    const QDateTime before = QFileInfo(photo).lastModified();
    // The editor saves over the photo: same name, same size in pixels.
    QVERIFY(!writeJpeg(photo, QColor(40, 40, 200)).isEmpty());
    QFile f(photo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Sets the new modification time five seconds past the old one. The rewrite then differs in
    // time even where both writes fall within the file system's time resolution.
    QVERIFY(f.setFileTime(before.addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    QVERIFY(cache.load(photo, kBox, true).isNull()); // the stale entry is not shown
    // loadOrDecode falls back to decoding the photo and shows the new blue, not the stale red.
    QVERIFY(near(middle(cache.loadOrDecode(photo, kBox, true)), QColor(40, 40, 200)));
    // make replaces the stale entry, after which load returns the new picture.
    QVERIFY(cache.make(photo, kBox, true));
    QVERIFY(near(middle(cache.load(photo, kBox, true)), QColor(40, 40, 200)));
}

void TestPhotoCache::aBadCacheChangesNothing_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("repairable");
    QTest::newRow("cut short") << "truncate" << true;
    QTest::newRow("a byte changed") << "flip" << true;
    QTest::newRow("not an entry") << "garbage" << true;
    QTest::newRow("empty") << "empty" << true;
    QTest::newRow("folder deleted") << "delete" << true;
    // The only case where no entry can be written again is when a plain file sits where the folder
    // should be.
    QTest::newRow("folder is a file") << "blocked" << false;
}

void TestPhotoCache::aBadCacheChangesNothing() {
    QFETCH(QString, damage);
    QFETCH(bool, repairable);
    QTemporaryDir dir;
    const QString photo = writeJpeg(dir.filePath("a.jpg"), QColor(30, 160, 60));
    const QString folder = PhotoCache::folderOf(dir.path());
    const PhotoCache cache(folder);
    QVERIFY(cache.make(photo, kBox, true));
    const QString entry = cache.entryPath(photo, kBox, true);
    QFile f(entry);
    QByteArray bytes;
    QVERIFY(f.open(QIODevice::ReadOnly));
    bytes = f.readAll();
    f.close();
    // Truncation drops the last third: 9000 bytes become 6000. The flip XORs the middle byte, and
    // garbage replaces everything with 4000 'x' bytes.
    if (damage == "truncate")
        bytes.chop(bytes.size() / 3);
    else if (damage == "flip")
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    else if (damage == "garbage")
        bytes = QByteArray(4000, 'x');
    else if (damage == "empty")
        bytes.clear();
    // These two cases remove the whole cache folder instead of rewriting the entry file.
    if (damage == "delete" || damage == "blocked") {
        QVERIFY(QDir(folder).removeRecursively());
        if (damage == "blocked") {
            // cleanPath drops any trailing separator, so the file is created at the folder's own
            // path.
            QFile block(QDir::cleanPath(folder));
            QVERIFY(block.open(QIODevice::WriteOnly));
        }
    } else {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
    }
    // Each kind of damage is turned down by load rather than shown as a wrong picture.
    QVERIFY(cache.load(photo, kBox, true).isNull());
    const QImage shown = cache.loadOrDecode(photo, kBox, true);
    QCOMPARE(shown.size(), PhotoLoader::loadFitted(photo, kBox, true).size());
    QVERIFY(near(middle(shown), QColor(30, 160, 60)));
    // make succeeds again except when the folder path is blocked by a file; the next load then has
    // an entry to show exactly when make succeeded.
    QCOMPARE(cache.make(photo, kBox, true), repairable);
    QCOMPARE(!cache.load(photo, kBox, true).isNull(), repairable);
}

void TestPhotoCache::builderFillsTheCacheInTheBackground() {
    QTemporaryDir dir;
    QStringList sources;
    for (int i = 0; i < 6; ++i)
        sources << writeJpeg(dir.filePath(QString("%1.jpg").arg(i)),
                             QColor::fromHsv(i * 50, 200, 200));
    QFile broken(dir.filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Eight sources: six good photos, one file that is not a picture, and one that does not exist.
    sources << broken.fileName() << dir.filePath("missing.jpg");
    const QString folder = PhotoCache::folderOf(dir.path());
    PhotoCacheBuilder builder(2);
    builder.setPaused(true);
    builder.build(folder, sources, kBox, false);
    // While paused, none of the sources is handled.
    QCOMPARE(builder.done(), 0); // held while paused
    builder.setPaused(false);
    QVERIFY(builder.waitForDone(60000));
    // done counts every source handled, so the broken and missing files count too.
    QCOMPARE(builder.done(), sources.size());
    const PhotoCache cache(folder);
    for (int i = 0; i < 6; ++i)
        QVERIFY(
            near(middle(cache.load(sources[i], kBox, false)), QColor::fromHsv(i * 50, 200, 200)));
    // A file that cannot be decoded leaves no entry behind.
    QVERIFY(cache.load(broken.fileName(), kBox, false).isNull());
    // A second round finds everything made.
    builder.build(folder, sources, kBox, false);
    QVERIFY(builder.waitForDone(60000));
}

void TestPhotoCache::prefetcherTakesCachedPictures() {
    QTemporaryDir dir;
    const QString cached = writeJpeg(dir.filePath("cached.jpg"), QColor(200, 200, 0));
    const QString fresh = writeJpeg(dir.filePath("fresh.jpg"), QColor(0, 200, 200));
    const QString folder = PhotoCache::folderOf(dir.path());
    // Only the first photo gets an entry; the second must be decoded.
    QVERIFY(PhotoCache(folder).make(cached, kBox, true));
    QAtomicInt decodes = 0;
    // The decode function counts its calls, so the test can tell which photos were decoded rather
    // than read from the cache.
    PhotoPrefetcher prefetch(8, 3000, [&decodes](const QString& p, const QSize& b, bool e) {
        decodes.fetchAndAddOrdered(1);
        return PhotoLoader::loadFitted(p, b, e);
    });
    prefetch.setTarget(kBox, true);
    prefetch.setCacheFolder(folder);
    prefetch.request(1, cached);
    prefetch.request(2, fresh);
    prefetch.waitForIdle();
    QImage a, b;
    QVERIFY(prefetch.take(1, &a));
    QVERIFY(prefetch.take(2, &b));
    QVERIFY(near(middle(a), QColor(200, 200, 0)));
    QVERIFY(near(middle(b), QColor(0, 200, 200)));
    // The cached photo came from its entry, so only the uncached photo went through the counting
    // decode function.
    QCOMPARE(decodes.loadRelaxed(), 1); // only the photo without an entry was decoded
}

QTEST_GUILESS_MAIN(TestPhotoCache)
#include "tst_photocache.moc"
