// The edited picture on disk: reading, one-step history, cut-out, saving in place.
#include "imaging/editsession.h"
#include "imaging/picturefile.h"
#include "tests/editor/editfixtures.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace Imaging::Edit;

namespace {

// Hidden files are listed too, so a hidden temporary file left by a save would show up in the
// comparisons.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Gives an empty array when the file cannot be opened.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Adds 20 to each channel, so the dark strip's 30, 32, 40 becomes 50, 52, 60. It serves as the
// step applied before saves and loads.
const auto brighter = [](const QImage& i) { return applyChannelOffsets(i, {20, 20, 20}); };

} // namespace

// Drives EditSession directly, without widgets, against files in a fresh temporary folder for each
// test.
class TestEditorSession : public QObject {
    Q_OBJECT
private slots:
    void saveRoundTrips_data();
    void saveRoundTrips();
    void saveIncludesTheDisplayOffsets();
    void failedSaveLeavesTheFileWhole();
    void unreadablePictureChangesNothing_data();
    void unreadablePictureChangesNothing();
    void orientationTagIsApplied();
    void oneStepUndoAndRedo();
    void newStepDropsTheRedo();
    void cutOutKeepsTheSelectionAndWritesTheScratchFile();
    void cutOutWithoutSelectionOrFolderChangesNothing();
};

void TestEditorSession::saveRoundTrips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tolerance"); // JPEG is lossy
    QTest::newRow("png") << "p.png" << 0;
    QTest::newRow("bmp") << "p.bmp" << 0;
    // The JPEG row allows 12 per channel; the lossless formats must match exactly.
    QTest::newRow("jpeg") << "p.jpg" << 12;
    QTest::newRow("tiff") << "p.tif" << 0;
}

void TestEditorSession::saveRoundTrips() {
    QFETCH(QString, name);
    QFETCH(int, tolerance);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString reason;
    QVERIFY2(writePicture(path, samplePicture(), &reason), qPrintable(reason));

    EditSession session;
    QVERIFY2(session.load(path, &reason), qPrintable(reason));
    // The save must write the applied step, replace the file in place, and leave only that one
    // file in the folder.
    session.apply("brighter", brighter);
    QVERIFY2(session.save(path, &reason), qPrintable(reason));
    QCOMPARE(filesIn(dir.path()), QStringList{name}); // no temporary file left behind

    const ReadResult back = readPicture(path);
    QVERIFY(back.ok());
    QCOMPARE(back.picture.size(), QSize(40, 30));
    const QImage expected = brighter(samplePicture());
    // Samples one pixel in each region of the sample: top band, orange block, green block and dark
    // strip. The failure text shows both colours in hex.
    for (const QPoint p : {QPoint(5, 2), QPoint(2, 15), QPoint(30, 15), QPoint(35, 29)}) {
        const QRgb a = back.picture.pixel(p), e = expected.pixel(p);
        QVERIFY2(std::abs(qRed(a) - qRed(e)) <= tolerance &&
                     std::abs(qGreen(a) - qGreen(e)) <= tolerance &&
                     std::abs(qBlue(a) - qBlue(e)) <= tolerance,
                 qPrintable(QStringLiteral("%1,%2: %3 vs %4")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(a, 0, 16)
                                .arg(e, 0, 16)));
    }
}

void TestEditorSession::saveIncludesTheDisplayOffsets() {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QVERIFY(writePicture(path, samplePicture(), nullptr));
    EditSession session;
    QVERIFY(session.load(path, nullptr));
    // Offsets are a display setting. The held picture stays the loaded one, compared after
    // converting the fixture to the session's format, and no undo step is made; yet save writes
    // the offsets in.
    session.setOffsets({64, 64, 64});
    QCOMPARE(session.picture(),
             samplePicture().convertToFormat(session.picture().format())); // held data unchanged
    QVERIFY(!session.history().canUndo());
    QVERIFY(session.save(path, nullptr));
    const QImage back = readPicture(path).picture;
    QCOMPARE(back.pixel(5, 2), qRgb(255, 255, 255)); // 200,210,230 + 64, held at 255
    QCOMPARE(back.pixel(35, 29), qRgb(94, 96, 104)); // 30,32,40 + 64
}

void TestEditorSession::failedSaveLeavesTheFileWhole() {
    QTemporaryDir dir;
    const QString source = dir.filePath("p.png");
    QVERIFY(writePicture(source, samplePicture(), nullptr));
    EditSession session;
    QVERIFY(session.load(source, nullptr));
    session.apply("brighter", brighter);

    // A format ImageMagick cannot write, and a folder that does not exist.
    const QString wmf = dir.filePath("p.wmf");
    // The file exists beforehand, so the test can show that a failed save leaves its bytes as they
    // were.
    QVERIFY(writeBytes(wmf, "not touched"));
    QString reason;
    QVERIFY(!session.save(wmf, &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(contentOf(wmf), QByteArray("not touched"));
    // A save into a missing folder must also fail with a reason.
    QVERIFY(!session.save(dir.filePath("missing/p.png"), &reason));
    QVERIFY(!reason.isEmpty());
    // No partial or temporary file is left after either failure.
    QCOMPARE(filesIn(dir.path()), (QStringList{"p.png", "p.wmf"}));
}

void TestEditorSession::unreadablePictureChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::newRow("missing") << "gone.jpg" << QByteArray();
    QTest::newRow("empty") << "empty.jpg" << QByteArray("");
    QTest::newRow("text in a jpg") << "text.jpg" << QByteArray("hello, not a picture");
    QTest::newRow("cut-off png") << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("unknown extension") << "notes.txt" << QByteArray("text");
}

void TestEditorSession::unreadablePictureChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    QVERIFY(writePicture(good, samplePicture(), nullptr));
    const QString bad = dir.filePath(name);
    // The missing row writes nothing, so the load meets an absent file.
    if (!content.isNull())
        QVERIFY(writeBytes(bad, content));

    EditSession session;
    QVERIFY(session.load(good, nullptr));
    session.apply("brighter", brighter);
    const QImage held = session.picture();
    QString reason;
    // A failed load gives a reason and keeps both the held picture and the undo step from before.
    QVERIFY(!session.load(bad, &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(session.picture(), held);
    QVERIFY(session.history().canUndo());
    // Loading never changes the unreadable file.
    if (!content.isNull())
        QCOMPARE(contentOf(bad), content);
}

void TestEditorSession::orientationTagIsApplied() {
    // A JPEG stored landscape and tagged to be shown turned: the editor works
    // on the picture as it is shown, and saves it upright without the tag.
    QTemporaryDir dir;
    const QString path = dir.filePath("phone.jpg");
    // Writes a 40 x 20 JPEG with a quarter-turn orientation set, so it is stored landscape and
    // tagged to be shown turned.
    QImageWriter writer(path, "jpg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(writer.write(samplePicture(QSize(40, 20))));
    const ReadResult read = readPicture(path);
    QVERIFY(read.ok());
    // Reading applies the turn, giving 20 x 40.
    QCOMPARE(read.picture.size(), QSize(20, 40));
    QVERIFY(writePicture(path, read.picture, nullptr));
    // If the tag were written back, reading would turn the picture again, to 40 x 20. Staying 20 x
    // 40 shows the picture is saved upright.
    QCOMPARE(readPicture(path).picture.size(), QSize(20, 40));
}

void TestEditorSession::oneStepUndoAndRedo() {
    EditSession session;
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QVERIFY(writePicture(path, samplePicture(), nullptr));
    QVERIFY(session.load(path, nullptr));
    const QImage original = session.picture();
    session.apply("WhiteBalance_GrayWorld",
                  [](const QImage& i) { return whiteBalanceGrayWorld(i); });
    const QImage afterFirst = session.picture();
    session.apply("Contrast2", [](const QImage& i) { return contrastHistogram(i, 0.3); });
    const QImage afterSecond = session.picture();
    QVERIFY(afterFirst != original && afterSecond != afterFirst);
    // The undo label is the name given to the latest apply.
    QCOMPARE(session.history().undoLabel(), QStringLiteral("Contrast2"));

    QVERIFY(session.undo());
    QCOMPARE(session.picture(), afterFirst);
    // Only the latest step can be undone; a second undo fails and keeps the picture.
    QVERIFY(!session.undo()); // one step only
    QCOMPARE(session.picture(), afterFirst);
    QCOMPARE(session.history().redoLabel(), QStringLiteral("Contrast2"));

    // Redo restores the second result and makes that step undoable again, so a following undo
    // succeeds.
    QVERIFY(session.redo());
    QCOMPARE(session.picture(), afterSecond);
    QVERIFY(!session.redo());
    QVERIFY(session.undo()); // the redo made the undo step again
    QCOMPARE(session.picture(), afterFirst);
}

void TestEditorSession::newStepDropsTheRedo() {
    EditSession session;
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QVERIFY(writePicture(path, samplePicture(), nullptr));
    QVERIFY(session.load(path, nullptr));
    // An undo followed by a new apply leaves the undone step unable to be redone, and the picture
    // is the rotated 30 x 40.
    session.apply("a", brighter);
    QVERIFY(session.undo());
    session.apply("b", [](const QImage& i) { return rotateQuarter(i, true); });
    QVERIFY(!session.history().canRedo());
    QCOMPARE(session.picture().size(), QSize(30, 40));
}

void TestEditorSession::cutOutKeepsTheSelectionAndWritesTheScratchFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.jpg");
    QVERIFY(writePicture(path, samplePicture(QSize(400, 300)), nullptr));
    QVERIFY(QDir().mkpath(dir.filePath("phototmp")));
    const QString scratch = dir.filePath("phototmp/qxkwp.bmp");
    const QByteArray before = contentOf(path);

    EditSession session;
    QVERIFY(session.load(path, nullptr));
    QString reason;
    // Cuts a 120 x 90 part from a 400 x 300 JPEG. The session holds the part, and the scratch BMP
    // in phototmp has the same size.
    QVERIFY2(session.cutOut(QRect(50, 20, 120, 90), scratch, &reason), qPrintable(reason));
    QCOMPARE(session.picture().size(), QSize(120, 90));
    QCOMPARE(readPicture(scratch).picture.size(), QSize(120, 90));
    // The file on disk is unchanged until the save, and the cut-out leaves no undo step.
    QCOMPARE(contentOf(path), before); // the participant's file waits for the save
    QVERIFY(!session.history().canUndo());

    // Saving writes the cut-out size to the original path.
    QVERIFY(session.save(path, &reason));
    QCOMPARE(readPicture(path).picture.size(), QSize(120, 90));
}

void TestEditorSession::cutOutWithoutSelectionOrFolderChangesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QVERIFY(writePicture(path, samplePicture(), nullptr));
    EditSession session;
    QVERIFY(session.load(path, nullptr));
    const QImage held = session.picture();
    QString reason;
    // An empty selection fails and keeps the picture.
    QVERIFY(!session.cutOut(QRect(), dir.filePath("qxkwp.bmp"), &reason));
    QCOMPARE(session.picture(), held);
    // Without a phototmp folder the scratch file cannot be written, so the cut-out fails with a
    // reason and the picture stays.
    QVERIFY(!session.cutOut(QRect(2, 2, 10, 10), dir.filePath("phototmp/qxkwp.bmp"), &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(session.picture(), held);
}

// Runs the tests without a widget application.
QTEST_GUILESS_MAIN(TestEditorSession)
#include "tst_editor_session.moc"
