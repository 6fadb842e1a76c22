// Preparing photos for display: fitting, orientation, broken files, the cache.
#include "imaging/photoloader.h"
#include "imaging/photoprefetcher.h"
#include "imaging/threadbudget.h"
#include "imaging/workgroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QString writeJpeg(const QString& dir, const QString& name, QSize size,
                  QImageIOHandler::Transformations t = QImageIOHandler::TransformationNone) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Red in the top-left corner, so a turn shows where it ends up.
    for (int y = 0; y < size.height() / 4; ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = dir + "/" + name;
    QImageWriter w(path, "jpg");
    w.setTransformation(t);
    w.setQuality(95);
    return w.write(img) ? path : QString();
}

} // namespace

class TestPhotoLoader : public QObject {
    Q_OBJECT
private slots:
    void fitsIntoTheBox_data();
    void fitsIntoTheBox();
    void honoursTheStoredOrientation();
    void brokenFilesGiveNoPicture_data();
    void brokenFilesGiveNoPicture();
    void prefetcherPreparesAheadAndStaysBounded();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void aHungReadIsGivenUpAndNeverWaitedFor();
    void readsGetThroughWhenOthersHoldTheLane();
};

void TestPhotoLoader::fitsIntoTheBox_data() {
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("large shrinks")
        << QSize(800, 600) << QSize(400, 400) << false << QSize(400, 300);
    QTest::newRow("portrait shrinks")
        << QSize(600, 800) << QSize(400, 400) << true << QSize(300, 400);
    QTest::newRow("small stays") << QSize(100, 50) << QSize(400, 400) << false << QSize(100, 50);
    QTest::newRow("small enlarges") << QSize(100, 50) << QSize(400, 400) << true << QSize(400, 200);
}

void TestPhotoLoader::fitsIntoTheBox() {
    QFETCH(QSize, photo);
    QFETCH(QSize, box);
    QFETCH(bool, enlarge);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    const QString path = writeJpeg(dir.path(), "p.jpg", photo);
    QVERIFY(!path.isEmpty());
    QCOMPARE(PhotoLoader::fittedSize(photo, box, enlarge), shown);
    const QImage img = PhotoLoader::loadFitted(path, box, enlarge);
    QCOMPARE(img.size(), shown);
}

void TestPhotoLoader::honoursTheStoredOrientation() {
    QTemporaryDir dir;
    // Stored landscape, to be shown turned a quarter clockwise, as phones do.
    const QString path = writeJpeg(dir.path(), "phone.jpg", QSize(400, 200),
                                   QImageIOHandler::TransformationRotate90);
    QVERIFY(!path.isEmpty());
    const QImage img = PhotoLoader::loadFitted(path, QSize(100, 100), false);
    QCOMPARE(img.size(), QSize(50, 100));
    // The red corner moved from top-left to top-right.
    QVERIFY(qRed(img.pixel(img.width() - 3, 3)) > 200 &&
            qGreen(img.pixel(img.width() - 3, 3)) < 80);
    QVERIFY(qGreen(img.pixel(3, 3)) > 200);
}

void TestPhotoLoader::brokenFilesGiveNoPicture_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("not a picture") << QByteArray("just some text, not a photo");
    QTest::newRow("truncated jpeg") << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10);
}

void TestPhotoLoader::brokenFilesGiveNoPicture() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.path() + "/broken.jpg";
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVERIFY(PhotoLoader::loadFitted(path, QSize(100, 100), true).isNull());
}

void TestPhotoLoader::prefetcherPreparesAheadAndStaysBounded() {
    QTemporaryDir dir;
    PhotoPrefetcher cache(4);
    cache.setTarget(QSize(50, 50), true);
    for (int i = 1; i <= 6; ++i)
        cache.request(i, writeJpeg(dir.path(), QString("%1.jpg").arg(i), QSize(200, 100)));
    cache.request(7, dir.path() + "/missing.jpg");
    cache.waitForIdle();
    QImage img;
    // Only the last four asked for are kept; a missing file is ready as "no picture".
    QVERIFY(!cache.isReady(1));
    QVERIFY(cache.take(6, &img));
    QCOMPARE(img.size(), QSize(50, 25));
    QVERIFY(cache.take(7, &img));
    QVERIFY(img.isNull());
    // A new frame size drops what was prepared for the old one.
    cache.setTarget(QSize(100, 100), true);
    QVERIFY(!cache.isReady(6));
}

void TestPhotoLoader::onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("a device that never ends") << QStringLiteral("/dev/zero");
    QTest::newRow("a folder") << QDir::tempPath();
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe nobody writes to") << QStringLiteral("fifo");
#endif
}

void TestPhotoLoader::onlyRegularFilesAreRead() {
    QFETCH(QString, path);
    QTemporaryDir dir;
#ifdef Q_OS_UNIX
    if (path == QLatin1String("fifo")) {
        path = dir.path() + "/photo.jpg";
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
#endif
    if (!QFileInfo::exists(path))
        QSKIP("not on this system");
    // Returns at once: a read of any of these would block or never end.
    QVERIFY(PhotoLoader::loadFitted(path, QSize(100, 100), true).isNull());
}

void TestPhotoLoader::aHungReadIsGivenUpAndNeverWaitedFor() {
    QTemporaryDir dir;
    const QString good = writeJpeg(dir.path(), "good.jpg", QSize(80, 60));
    const QString hung = dir.path() + "/share/hung.jpg";
    QSemaphore release;
    QAtomicInt hungReads = 0;
    auto cache = std::make_unique<PhotoPrefetcher>(
        8, 50, [&](const QString& path, const QSize& box, bool enlarge) {
            if (path == hung) {
                hungReads.fetchAndAddOrdered(1);
                release.acquire(); // a share that stopped answering
                return QImage();
            }
            return PhotoLoader::loadFitted(path, box, enlarge);
        });
    cache->setTarget(QSize(40, 40), true);
    // More hung reads than workers: the others are still prepared.
    for (int i = 1; i <= QThread::idealThreadCount(); ++i)
        cache->request(i, hung);
    QTRY_COMPARE(int(hungReads), QThread::idealThreadCount());
    QImage img;
    QTRY_VERIFY(cache->take(1, &img)); // given up after the limit: unreadable
    QVERIFY(img.isNull());
    cache->request(100, good);
    QTRY_VERIFY(cache->take(100, &img));
    QCOMPARE(img.size(), QSize(40, 30));
    // The path that hung is not read again.
    cache->request(101, hung);
    QVERIFY(cache->take(101, &img));
    QVERIFY(img.isNull());
    QCOMPARE(int(hungReads), QThread::idealThreadCount());
    // Going away does not wait for the reads that still hang (were it to
    // wait, this would never return: they end only after it).
    cache.reset();
    release.release(QThread::idealThreadCount());
}

void TestPhotoLoader::readsGetThroughWhenOthersHoldTheLane() {
    // Another reader of the same lane hangs on a share with every thread:
    // the photos asked for still come, a thread more taking them.
    QTemporaryDir dir;
    const QString good = writeJpeg(dir.path(), "good.jpg", QSize(80, 60));
    const int threads =
        Imaging::ThreadBudget::shared().threads(Imaging::ThreadBudget::Lane::Display);
    QSemaphore release;
    QAtomicInt held = 0;
    {
        Imaging::WorkGroup other(Imaging::ThreadBudget::Lane::Display);
        for (int i = 0; i < threads; ++i)
            other.start([&] {
                held.fetchAndAddOrdered(1);
                release.acquire();
            });
        QTRY_COMPARE(int(held), threads);
        PhotoPrefetcher cache(8, 50);
        cache.setTarget(QSize(40, 40), true);
        cache.request(1, good);
        QImage img;
        QTRY_VERIFY(cache.take(1, &img));
        QCOMPARE(img.size(), QSize(40, 30));
        release.release(threads);
    }
}

QTEST_GUILESS_MAIN(TestPhotoLoader)
#include "tst_photoloader.moc"
