// Preparing photos for display: fitting, orientation, broken files, the cache.
#include "imaging/photoloader.h"
#include "imaging/photoprefetcher.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestPhotoLoader)
#include "tst_photoloader.moc"
