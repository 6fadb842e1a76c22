// Capture with a fake camera: device and format lists, video on and off, and
// the captured photo as a roster entry (numbering, names, the JPEG written,
// the free file name after deletes, nothing left behind by a failure).
#include "datastore/rosterstore.h"
#include "drawsetup/roster/capturecontroller.h"
#include "drawsetup/roster/capturesaver.h"
#include "drawsetup/roster/fakecapturedevice.h"
#include "imaging/pictureinfo.h"
#include "installpaths/paths.h"
#include "tests/common/testinstall.h"
#include "tests/roster/rosterfixtures.h"

#include <QSignalSpy>
#include <QtTest>

using namespace RosterFixtures;

namespace {

// Takes a still from the running fake camera, as the page does.
QImage takeStill(FakeCaptureDevice& camera) {
    // capture() must emit captured before it returns. The lambda holds a reference to the local
    // image, so the connection is removed right after the call; if the fake does not answer at
    // once, or answers with captureFailed, a null image is returned.
    QImage still;
    auto c = QObject::connect(&camera, &CaptureDevice::captured,
                              [&still](const QImage& picture) { still = picture; });
    camera.capture();
    QObject::disconnect(c);
    return still;
}

// Whether a JPEG is baseline: its frame header is SOF0, not a progressive SOF2.
bool isBaseline(const QByteArray& jpeg) {
    // Both markers are looked for anywhere in the bytes, not only in the frame header.
    return jpeg.contains(QByteArray::fromHex("ffc0")) &&
           !jpeg.contains(QByteArray::fromHex("ffc2"));
}

} // namespace

class TestRosterCapture : public QObject {
    Q_OBJECT

private slots:
    void listsDevicesAndFormatLines() {
        // Each input is a device name with its list of formats, and each format is a code and a
        // size. The controller shows a format as "code WxH", and an input with no formats gives an
        // empty list.
        FakeCaptureDevice camera({{QStringLiteral("USB Camera"),
                                   {{QStringLiteral("YUY2"), QSize(640, 480)},
                                    {QStringLiteral("MJPG"), QSize(1280, 720)}}},
                                  {QStringLiteral("Second"), {}}});
        CaptureController c(camera);
        QCOMPARE(c.deviceNames(), QStringList({"USB Camera", "Second"}));
        QCOMPARE(c.formatLines(0), QStringList({"YUY2 640x480", "MJPG 1280x720"}));
        QVERIFY(c.formatLines(1).isEmpty());
    }

    // Each row gives the input and format indices passed to startVideo, whether the fake refuses
    // its next start, and whether video should then be running. A format of -1 means none was
    // chosen, and input 3 names no device of the default fake.
    void startVideo_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("runs");
        QTest::newRow("first format") << 0 << 0 << false << true;
        QTest::newRow("second format") << 0 << 1 << false << true;
        QTest::newRow("no format chosen") << 0 << -1 << false << false;
        QTest::newRow("no such device") << 3 << 0 << false << false;
        QTest::newRow("device refuses") << 0 << 0 << true << false;
    }

    void startVideo() {
        QFETCH(int, input);
        QFETCH(int, format);
        QFETCH(bool, refuse);
        QFETCH(bool, runs);
        FakeCaptureDevice camera;
        if (refuse)
            camera.refuseNextStart(QStringLiteral("device busy"));
        // The spy is attached before startVideo, so any frame sent while starting is counted.
        CaptureController c(camera);
        QSignalSpy frames(&camera, &CaptureDevice::frameChanged);
        QString error;
        // The return value, isRunning and an empty error must agree for every row: a failed start
        // has to fill in the error text.
        QCOMPARE(c.startVideo(input, format, &error), runs);
        QCOMPARE(c.isRunning(), runs);
        QCOMPARE(error.isEmpty(), runs);
        if (runs) {
            // The camera runs at the chosen format's size, and starting sends exactly one frame.
            QCOMPARE(camera.currentSize(), camera.formats(0)[format].size);
            QCOMPARE(frames.count(), 1);
            c.stopVideo();
            QVERIFY(!c.isRunning());
        }
    }

    // With an empty input list there are no names and no video. A capture is then answered with
    // captureFailed; the spy for it is attached only after the failed start.
    void noCameraRefusesTheVideo() {
        FakeCaptureDevice camera(QVector<FakeCaptureDevice::Input>{});
        CaptureController c(camera);
        QVERIFY(c.deviceNames().isEmpty());
        QString error;
        QVERIFY(!c.startVideo(0, 0, &error));
        QSignalSpy failed(&camera, &CaptureDevice::captureFailed);
        camera.capture();
        QCOMPARE(failed.count(), 1);
    }

    void stillIsTheFrameOnShow() {
        FakeCaptureDevice camera;
        QString error;
        // Starting counts as frame 1, so after two deliverFrame calls the frame on show, and
        // therefore the still, is generated frame number 3.
        QVERIFY(camera.start(0, QSize(64, 48), &error));
        camera.deliverFrame();
        camera.deliverFrame();
        QCOMPARE(takeStill(camera), FakeCaptureDevice::generatedFrame(QSize(64, 48), 3));
    }

    void photosAreNumberedAndNamed() {
        TestInstall t;
        QVERIFY(t.isValid());
        FakeCaptureDevice camera;
        QString error;
        QVERIFY(camera.start(0, QSize(320, 240), &error));
        // A fixed day, so the rq column can be matched as exact text below.
        const QDate today(2026, 12, 24);
        // An empty name falls back to the number, "1". "3" given to the third photo equals its
        // number, but " 4" keeps its space and does not. Hence the pdxm flags Y, N, Y, N: Y marks
        // a name that equals the number.
        const QStringList typed{QString(), QStringLiteral("张三"), QStringLiteral("3"),
                                QStringLiteral(" 4")};
        for (const QString& name : typed) {
            camera.deliverFrame();
            const CaptureSaver::Result r =
                CaptureSaver::SavePhoto(t.db(), t.dir(), takeStill(camera), name, today);
            QVERIFY2(r.ok, qPrintable(r.error));
        }
        const QVector<Row> list = rows(t.db());
        QCOMPARE(numbers(t.db()), oneToN(4));
        QCOMPARE(names(t.db()), QStringList({"1", "张三", "3", " 4"}));
        QStringList flags;
        for (const Row& r : list) {
            flags << r.pdxm;
            // Each photo is stored as <number>.jpg in the work photo folder.
            QCOMPARE(r.pzpath, Paths::workFile(t.dir(), QStringLiteral("photo"),
                                               QStringLiteral("%1.jpg").arg(r.tpid)));
        }
        QCOMPARE(flags, QStringList({"Y", "N", "Y", "N"}));
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb where rq='2026-12-24'")), 4);
    }

    void photoIsABaselineJpegOfQuality90() {
        TestInstall t;
        FakeCaptureDevice camera;
        QString error;
        QVERIFY(camera.start(0, QSize(640, 480), &error));
        const CaptureSaver::Result r = CaptureSaver::SavePhoto(t.db(), t.dir(), takeStill(camera),
                                                               QString(), QDate::currentDate());
        QVERIFY(r.ok);
        const QByteArray jpeg = readBytes(r.pzpath);
        QVERIFY(isBaseline(jpeg));
        // describePicture reads the saved bytes, so quality 90 and three samples per pixel are the
        // file's own values, not the encoder's settings.
        const Imaging::PictureInfo info = Imaging::describePicture(jpeg);
        QCOMPARE(info.magick, QByteArray("JPEG"));
        QCOMPARE(info.jpegQuality, 90);
        QCOMPARE(QSize(info.width, info.height), QSize(640, 480));
        QCOMPARE(info.header.samplesPerPixel, 3);
    }

    void captureNeverReplacesAnotherParticipantsPhoto() {
        TestInstall t;
        FakeCaptureDevice camera;
        QString error;
        QVERIFY(camera.start(0, QSize(64, 48), &error));
        for (int i = 0; i < 3; ++i) {
            camera.deliverFrame();
            QVERIFY(CaptureSaver::SavePhoto(t.db(), t.dir(), takeStill(camera), {}, {}).ok);
        }
        const QString third =
            Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("3.jpg"));
        const QByteArray thirdBefore = readBytes(third);
        // Deleting number 2 closes the gap: the participant who was 3 becomes 2 and keeps the file
        // 3.jpg. The next photo is number 3, but 3.jpg is taken, so it gets 3_2.jpg, and the old
        // file's bytes must be unchanged.
        RosterStore(t.db()).deleteOne(2); // 3.jpg now belongs to number 2

        camera.deliverFrame();
        const CaptureSaver::Result r =
            CaptureSaver::SavePhoto(t.db(), t.dir(), takeStill(camera), {}, {});
        QVERIFY(r.ok);
        QCOMPARE(r.tpid, 3);
        QCOMPARE(r.pzpath,
                 Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("3_2.jpg")));
        QCOMPARE(readBytes(third), thirdBefore);
        QCOMPARE(numbers(t.db()), oneToN(3));
    }

    void captureAfterDeleteLastReusesTheFreedName() {
        TestInstall t;
        FakeCaptureDevice camera;
        QString error;
        QVERIFY(camera.start(0, QSize(64, 48), &error));
        // Both saves reuse the frame sent by start; only the file names matter here.
        for (int i = 0; i < 2; ++i)
            QVERIFY(CaptureSaver::SavePhoto(t.db(), t.dir(), takeStill(camera), {}, {}).ok);
        // deleteLast returns the number it removed.
        QCOMPARE(RosterStore(t.db()).deleteLast(), 2);
        const QString second =
            Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("2.jpg"));
        QVERIFY(QFile::exists(second)); // the file stays with its row gone
        camera.deliverFrame();
        const QImage next = takeStill(camera);
        const CaptureSaver::Result r = CaptureSaver::SavePhoto(t.db(), t.dir(), next, {}, {});
        // The next photo takes number 2 again. 2.jpg belongs to no row, so it is overwritten with
        // exactly the bytes EncodeJpeg gives for the same image.
        QCOMPARE(r.pzpath, second); // nobody refers to it: replaced
        QCOMPARE(readBytes(second), CaptureSaver::EncodeJpeg(next));
    }

    void failedInsertLeavesNoFileAndNoRow() {
        TestInstall t;
        // The trigger aborts every insert into pztpb with that message. SavePhoto must pass the
        // message on and must not leave the JPEG it may already have written.
        t.exec(QStringLiteral("create trigger boom before insert on pztpb "
                              "begin select raise(abort, 'disk full'); end"));
        const CaptureSaver::Result r = CaptureSaver::SavePhoto(
            t.db(), t.dir(), FakeCaptureDevice::generatedFrame(QSize(32, 32), 1), {}, {});
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("disk full")));
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb")), 0);
        QVERIFY(QDir(Paths::workFolder(t.dir(), QStringLiteral("photo"))).isEmpty());
    }

    void nothingCapturedIsNoPhoto() {
        TestInstall t;
        // A null image is refused before any row is written.
        const CaptureSaver::Result r = CaptureSaver::SavePhoto(t.db(), t.dir(), QImage(), {}, {});
        QVERIFY(!r.ok);
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb")), 0);
    }
};

QTEST_GUILESS_MAIN(TestRosterCapture)
#include "tst_roster_capture.moc"
