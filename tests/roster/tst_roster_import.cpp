// Batch import of real picture files: names from file names, conversion to
// the chosen size, copies, duplicates, broken files reported and skipped,
// the pixel limit, EXIF orientation, and nothing half written on failure.
#include "drawsetup/roster/thumbnailloader.h"
#include "imaging/pictureinfo.h"
#include "installpaths/paths.h"
#include "photoimport/importreport.h"
#include "photoimport/photoimport.h"
#include "photoimport/photonames.h"
#include "tests/common/testinstall.h"
#include "tests/roster/rosterfixtures.h"

#include <Magick++.h>

#include <algorithm>

#include <QBuffer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace RosterFixtures;
using Imaging::ResizeMode;
using ImportFile::Status;

namespace {

// The fixed day keeps stored dates stable. convert is left at its default; copying() turns it off.
ImportFile::Options converting(int w = 64, int h = 48,
                               Imaging::ResizeMode resize = Imaging::ResizeMode::Fit) {
    ImportFile::Options o;
    o.width = w;
    o.height = h;
    o.resize = resize;
    o.today = QDate(2026, 12, 24);
    return o;
}

ImportFile::Options copying() {
    ImportFile::Options o = converting();
    o.convert = false;
    return o;
}

using SamePicture = PhotoImport::SamePicture;

// Starts the import and lets the test's event loop run until it has finished.
const ImportSummary& runToEnd(PhotoImport& job, const QStringList& files,
                              SamePicture rule = SamePicture::LeaveOut) {
    job.start(files, rule);
    // qWaitFor runs the event loop for up to 600000 ms (ten minutes). A timeout only warns, and
    // the partial summary is still returned, so the checks that follow fail on its contents.
    if (!QTest::qWaitFor([&] { return !job.isRunning(); }, 600000))
        qWarning("the import did not finish");
    return job.summary();
}

ImportSummary import(TestInstall& t, const QStringList& files, const ImportFile::Options& o,
                     SamePicture rule = SamePicture::LeaveOut) {
    // A new job for each call, so every import starts from the database and photo folder as they
    // are now.
    PhotoImport job(t.db(), t.dir(), o);
    return runToEnd(job, files, rule);
}

// Pictures written as "name=X" (a path under `folder` without its extension,
// and a letter): files of the same letter have the same bytes.
QStringList writeLettered(const QString& folder, const QStringList& lettered, const char* suffix) {
    QStringList files;
    for (const QString& entry : lettered) {
        // "batch/张三=A" gives the name "batch/张三" and the letter A; everything after the first '='
        // is the letter part, and only its first character is used.
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QChar letter = entry.section(QLatin1Char('='), 1).at(0);
        // One master file per letter, kept in a hidden .letters folder inside `folder` and not
        // returned. It is written once and then copied, so all files of a letter have identical
        // bytes.
        const QString master = folder + QStringLiteral("/.letters/") + letter + suffix;
        if (!QFile::exists(master)) {
            // Letters get distinct hues: A gives (0*47)%360 = 0, B gives 47, C gives 94.
            const int hue = (letter.unicode() - 'A') * 47 % 360;
            writePicture(master, QSize(24, 16), QColor::fromHsv(hue, 255, 255), Qt::black);
        }
        files << folder + QLatin1Char('/') + name + suffix;
        QDir().mkpath(QFileInfo(files.last()).absolutePath());
        QFile::copy(master, files.last());
    }
    return files;
}

// "file>matched name>matched file of the batch" of each file left out for its content.
QStringList sameContentTexts(const ImportSummary& s) {
    QStringList list;
    for (const SameContent& same : s.sameContent)
        list << PhotoNames::FileName(same.source) + '>' + same.matchedName + '>' +
                    PhotoNames::FileName(same.matchedSource);
    return list;
}

QString photo(TestInstall& t, const QString& name) {
    return Paths::workFile(t.dir(), QStringLiteral("photo"), name);
}

QSize sizeOf(const QString& path) {
    const Imaging::PictureInfo info = Imaging::readPictureInfo(path);
    return QSize(info.width, info.height);
}

// A JPEG stored 40 x 20 with its left half red, marked to be shown turned a
// quarter clockwise (EXIF orientation 6): upright it is 20 x 40, red on top.
void writeTurnedJpeg(const QString& path) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded to memory first, so the EXIF segment can be spliced in before the
    // file is written.
    halves(QSize(40, 20), Qt::red, Qt::blue).save(&buffer, "JPEG", 95);
    const QByteArray exif = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                            QByteArray::fromHex("4d4d002a00000008"
                                                "0001"
                                                "011200030000000100060000"
                                                "00000000");
    // The segment goes right after the first two bytes, the JPEG start marker, so it precedes
    // every segment the encoder wrote.
    writeBytes(path, jpeg.left(2) + exif + jpeg.mid(2));
}

void writeMagick(const QString& path, const QSize& size, const char* colour) {
    // A picture of one colour. ImageMagick picks the format from the extension, which is how GIF
    // and PSD files are made that Qt's writer is not asked for.
    Magick::Image image(Magick::Geometry(size_t(size.width()), size_t(size.height())),
                        Magick::Color(colour));
    image.write(path.toStdString());
}
} // namespace

class TestRosterImport : public QObject {
    Q_OBJECT

private slots:
    // Magick++ must be initialised before writeMagick or the import's own reads use it.
    void initTestCase() { Magick::InitializeMagick(nullptr); }

    void namesFromFileNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("converted");
        // The name runs up to the first dot ("ab.cd.jpg" gives "ab"), and a name of only an
        // extension is empty. Converted files always end in .jpg, and backslashes also separate
        // folders.
        QTest::newRow("plain") << "/in/张三.jpg"
                               << "张三"
                               << "张三.jpg";
        QTest::newRow("two dots") << "/in/ab.cd.jpg"
                                  << "ab"
                                  << "ab.jpg";
        QTest::newRow("only an extension") << "/in/.jpg"
                                           << ""
                                           << ".jpg";
        QTest::newRow("no dot") << "/in/noext"
                                << "noext"
                                << "noext.jpg";
        QTest::newRow("backslashes") << "C:\\in\\李四.bmp"
                                     << "李四"
                                     << "李四.jpg";
    }

    void namesFromFileNames() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, converted);
        QCOMPARE(PhotoNames::NameFromFile(path), name);
        QCOMPARE(PhotoNames::ImportedFileName(path, true), converted);
    }

    void importableTypes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("importable");
        // Extensions match without regard to case, and a leading dot alone still counts. "a.tiff"
        // is refused although ".tif" is accepted, and "folder.jpg/a" is judged by its last part
        // only.
        for (const char* ok : {"a.jpg", "a.JPG", "a.Jpg", "a.jpeg", "a.bmp", "a.png", "a.gif",
                               "a.tif", "a.ico", "a.psd", ".jpg", "x.y.PNG"})
            QTest::newRow(ok) << QString::fromLatin1(ok) << true;
        for (const char* no : {"a.txt", "a.jpg.txt", "jpg", "a.tiff", "a.", "folder.jpg/a"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
    }

    void importableTypes() {
        QFETCH(QString, path);
        QFETCH(bool, importable);
        QCOMPARE(PhotoNames::IsImportable(path), importable);
    }

    void importsAFolderOfGoodAndBrokenFiles() {
        TestInstall t;
        QVERIFY(t.isValid());
        QTemporaryDir in;
        const QString d = in.path() + QStringLiteral("/相片/");
        QVERIFY(writePicture(d + "张三.jpg", QSize(300, 200)));
        QVERIFY(writePicture(d + "ab.cd.jpg", QSize(120, 90)));
        QVERIFY(writePicture(d + "李四.png", QSize(50, 50)));
        // The format is given explicitly for the mixed-case extension.
        QVERIFY(writePicture(d + "王五.Jpg", QSize(50, 50), Qt::green, Qt::green, "JPG"));
        QVERIFY(writePicture(d + ".jpg", QSize(40, 30)));
        writeMagick(d + "gif.gif", QSize(40, 30), "orange");
        QVERIFY(writePicture(d + "bmp.bmp", QSize(40, 30)));
        const QByteArray good = readBytes(d + "张三.jpg");
        // Half of a valid JPEG, so the header reads but the data ends early.
        QVERIFY(writeBytes(d + "truncated.jpg", good.left(good.size() / 2)));
        QVERIFY(writeBytes(d + "empty.jpg", QByteArray()));
        QVERIFY(writeBytes(d + "text.jpg", "these are notes, not a photo\n"));
        // The header claims 65000 x 65000 pixels; the file must be reported as failed, not decoded
        // at that size.
        QVERIFY(writeBytes(d + "bomb.gif", bombGif()));
        QVERIFY(writeBytes(d + "readme.txt", "hello"));
        const QStringList files{
            d + "张三.jpg", d + "truncated.jpg", d + "ab.cd.jpg",  d + "empty.jpg", d + "李四.png",
            d + "text.jpg", d + "王五.Jpg",      d + "readme.txt", d + ".jpg",      d + "bomb.gif",
            d + "gif.gif",  d + "bmp.bmp",       d + "missing.jpg"};

        PhotoImport job(t.db(), t.dir(), converting(64, 48, Imaging::ResizeMode::Exact));
        QSignalSpy progress(&job, &PhotoImport::progress);
        const ImportSummary s = runToEnd(job, files);

        // Of the 13 files, 7 are imported, readme.txt is the only one that is not a picture, and
        // the other 5 fail: 7 + 1 + 5 = 13.
        QCOMPARE(s.total, files.size());
        QCOMPARE(s.imported, 7);
        QCOMPARE(s.notPictures, 1);
        QStringList failed;
        for (const ImportFile::Outcome& f : s.failed) {
            failed << PhotoNames::FileName(f.source);
            QVERIFY2(!f.reason.isEmpty(), qPrintable(f.source));
        }
        QCOMPARE(failed, QStringList({"truncated.jpg", "empty.jpg", "text.jpg", "bomb.gif",
                                      "missing.jpg"}));
        // There is one progress signal per file, whatever its outcome, and the first argument of
        // the last signal is the number handled.
        QCOMPARE(progress.count(), files.size());
        QCOMPARE(progress.last().at(0).toInt(), files.size());

        // Rows in the order given, numbered 1..n, named after the files.
        QCOMPARE(names(t.db()), QStringList({"张三", "ab", "李四", "王五", "", "gif", "bmp"}));
        QCOMPARE(numbers(t.db()), oneToN(7));
        for (const Row& r : rows(t.db())) {
            QCOMPARE(r.pzpath, photo(t, r.xm + ".jpg"));
            // Exact mode stretches every picture to 64 x 48, whatever its proportions. Names such
            // as "张三" are not numbers, so every pdxm is N.
            QCOMPARE(sizeOf(r.pzpath), QSize(64, 48));
            QCOMPARE(r.pdxm, QStringLiteral("N"));
        }
        const Imaging::PictureInfo info = Imaging::readPictureInfo(photo(t, "张三.jpg"));
        QCOMPARE(info.jpegQuality, 95);
        // Nothing else in the photo folder, nothing left in phototmp.
        QCOMPARE(
            QDir(Paths::workFolder(t.dir(), "photo")).entryList(QDir::Files | QDir::Hidden).size(),
            7);
        // phototmp holds work in progress; after a finished import it must hold nothing.
        QVERIFY(QDir(Paths::workFolder(t.dir(), "phototmp"))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void copiesFilesUnchangedWithoutConversion() {
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("ab.cd.jpg"), QSize(30, 20)));
        QVERIFY(writePicture(in.filePath("1.png"), QSize(30, 20)));
        const ImportSummary s =
            import(t, {in.filePath("1.png"), in.filePath("ab.cd.jpg")}, copying());
        QCOMPARE(s.imported, 2);
        const QVector<Row> list = rows(t.db());
        QCOMPARE(list[0].pzpath, photo(t, "1.png"));
        QCOMPARE(list[0].pdxm, QStringLiteral("Y")); // named as its number
        QCOMPARE(list[1].xm, QStringLiteral("ab"));
        QCOMPARE(list[1].pzpath, photo(t, "ab.cd.jpg"));
        QCOMPARE(readBytes(list[1].pzpath), readBytes(in.filePath("ab.cd.jpg")));
    }

    void duplicates_data() {
        QTest::addColumn<bool>("convert");
        QTest::newRow("converted") << true;
        QTest::newRow("copied") << false;
    }

    void duplicates() {
        QFETCH(bool, convert);
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("a/王五.bmp"), QSize(30, 20), Qt::red, Qt::red));
        QVERIFY(writePicture(in.filePath("b/王五.bmp"), QSize(30, 20), Qt::blue, Qt::blue));
        const ImportFile::Options o = convert ? converting() : copying();
        QCOMPARE(import(t, {in.filePath("a/王五.bmp")}, o).imported, 1);
        const QByteArray first = readBytes(rows(t.db())[0].pzpath);
        // The same file again, and a file of the same name from another folder.
        const ImportSummary s =
            import(t, {in.filePath("a/王五.bmp"), in.filePath("b/王五.bmp")}, o);
        QCOMPARE(s.imported, 0);
        QCOMPARE(s.duplicates, 2);
        QCOMPARE(s.alreadyThere, 1);           // the same picture
        QCOMPARE(s.sameNameSkipped.size(), 1); // another picture of that name
        QCOMPARE(s.sameNameSkipped[0].source, in.filePath("b/王五.bmp"));
        QCOMPARE(rows(t.db()).size(), 1);
        QCOMPARE(readBytes(rows(t.db())[0].pzpath), first);
    }

    // Importing the same folder again with the other conversion choice adds
    // nobody: the pictures are known by content, whatever they became.
    void reimportWithTheOtherChoice_data() {
        QTest::addColumn<bool>("convertFirst");
        QTest::newRow("converted, then copied") << true;
        QTest::newRow("copied, then converted") << false;
    }

    void reimportWithTheOtherChoice() {
        QFETCH(bool, convertFirst);
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("bmp1.bmp"), QSize(40, 30), Qt::red, Qt::green));
        QVERIFY(writePicture(in.filePath("bmp2.bmp"), QSize(40, 30), Qt::blue, Qt::yellow));
        const QStringList files{in.filePath("bmp1.bmp"), in.filePath("bmp2.bmp")};
        // The source's content is recognised even though the stored photo may be a converted JPEG.
        QCOMPARE(import(t, files, convertFirst ? converting() : copying()).imported, 2);
        const ImportSummary s = import(t, files, convertFirst ? copying() : converting());
        QCOMPARE(s.imported, 0);
        QCOMPARE(s.alreadyThere, 2);
        // The summary points at the existing photo, and no second file appears in the photo
        // folder.
        QCOMPARE(s.outcomes[0].pzpath, rows(t.db())[0].pzpath); // names the photo it is
        QCOMPARE(rows(t.db()).size(), 2);
        QCOMPARE(QDir(Paths::workFolder(t.dir(), "photo")).entryList(QDir::Files).size(), 2);
    }

    // A copy under another name, a photo taken before sources were kept, and
    // a new picture whose name someone in the roster has already.
    void knownByContentAndSameNamesFlagged() {
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("张三.jpg"), QSize(40, 30), Qt::red, Qt::green));
        QCOMPARE(import(t, {in.filePath("张三.jpg")}, copying()).imported, 1);
        // Clearing the recorded sources leaves only the stored photo to compare with. copy.jpg
        // still matches, because copying stored the same bytes.
        t.exec(QStringLiteral("delete from vanteo_photo_sources")); // as an older installation
        QVERIFY(QFile::copy(in.filePath("张三.jpg"), in.filePath("copy.jpg")));
        QVERIFY(writePicture(in.filePath("张三.png"), QSize(40, 30), Qt::blue, Qt::blue));
        // 张三.png would be stored as 张三.png, a photo file name no entry uses, so it is imported and
        // listed in sameNameImported. In duplicates, both pictures map to the same photo file
        // name.
        const ImportSummary s =
            import(t, {in.filePath("copy.jpg"), in.filePath("张三.png")}, copying());
        QCOMPARE(s.alreadyThere, 1);
        QCOMPARE(s.outcomes[0].pzpath, photo(t, "张三.jpg"));
        QCOMPARE(s.imported, 1);
        QCOMPARE(s.sameNameImported.size(), 1);
        QCOMPARE(s.sameNameImported[0].source, in.filePath("张三.png"));
        QCOMPARE(names(t.db()), QStringList({"张三", "张三"}));
    }

    // A photo folder on a file system that fills up: the files that do not
    // fit are "not written", with the system's reason, and have no row.
    void fullDiskIsSaidPlainly() {
        TestInstall t;
        const QString photoDir = Paths::workFolder(t.dir(), "photo");
        QProcess mount;
        // A 160 KB tmpfs mounted over the photo folder needs the right to mount; without it the
        // test is skipped.
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=160k"), QStringLiteral("tmpfs"), photoDir});
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            QSKIP("no small file system can be mounted here; writeFailureIsNotReadFailure "
                  "covers the failure");
        // The guard unmounts lazily even when a check below returns early.
        const auto unmount = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), photoDir});
        });
        QTemporaryDir in;
        QStringList files;
        for (int i = 1; i <= 4; ++i) {
            QImage noise(180, 180, QImage::Format_RGB888);
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x)
                    noise.setPixel(
                        x, y,
                        qRgb((x * 7 + i * 31) % 256, (y * 13 + i) % 256, (x * y + i * 5) % 256));
            // 180 x 3 = 540 bytes per row, a multiple of 4, so there is no padding: 180 * 540 =
            // 97200 bytes plus a 54-byte header. Copied unchanged, one file fits in 160 KB and the
            // second already does not, so 1 is imported and 3 are not written.
            files << in.filePath(QStringLiteral("p%1.bmp").arg(i)); // about 97 KB each
            QVERIFY(noise.save(files.last(), "BMP"));
        }
        const ImportSummary s = import(t, files, copying());
        QCOMPARE(s.imported, 1);
        QCOMPARE(s.unreadable.size(), 0);
        QCOMPARE(s.notWritten.size(), 3);
        for (const ImportFile::Outcome& o : s.notWritten)
            QVERIFY2(o.reason.contains(QStringLiteral("No space left on device")),
                     qPrintable(o.reason));
        QCOMPARE(rows(t.db()).size(), 1);
        // Partly written files must be removed, or the folder would hold more than the one photo.
        QCOMPARE(QDir(photoDir).entryList(QDir::Files).size(), 1);
        const ImportReport::Text report = ImportReport::Summarize(s);
        QVERIFY(report.text.contains(ImportReport::kNotWritten));
        QVERIFY(report.text.contains(QStringLiteral("No space left on device")));
        QVERIFY(!report.text.contains(ImportReport::kUnreadable));
    }

    // The same without a small file system: a target that cannot be written.
    void writeFailureIsNotReadFailure() {
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("a.jpg"), QSize(30, 20)));
        // A folder at the path where the converted a.jpg would go makes the write fail after the
        // source was read.
        QVERIFY(QDir().mkpath(photo(t, "a.jpg/blocked"))); // a folder where the file would go
        const ImportSummary s = import(t, {in.filePath("a.jpg")}, converting());
        QCOMPARE(s.imported, 0);
        QCOMPARE(s.unreadable.size(), 0);
        QCOMPARE(s.notWritten.size(), 1);
        QVERIFY(!s.notWritten[0].reason.isEmpty());
        QCOMPARE(rows(t.db()).size(), 0);
        // The summary says it was not written, not that it could not be read.
        const ImportReport::Text report = ImportReport::Summarize(s);
        QVERIFY(report.problems);
        QVERIFY(report.text.contains(ImportReport::kNotWritten));
        QVERIFY(!report.text.contains(ImportReport::kUnreadable));
        QVERIFY(report.text.contains(s.notWritten[0].reason));
    }

    void customSizeTooLargeIsSaidPlainly() {
        QCOMPARE(
            ImportReport::PlainReason(
                "ImageMagick: cache resources exhausted `x.jpg' @ error/cache.c/OpenPixelCache"),
            QStringLiteral("照片太大，本机内存不够处理；请选较小的转换尺寸"));
        QCOMPARE(ImportReport::PlainReason("No space left on device"),
                 QStringLiteral("No space left on device"));
        QCOMPARE(PhotoImport::sizeProblem(640, 480), QString());
        // 0 x 0 means the size is kept (see customSizeZeroKeepsThePictureUpright), so it is no
        // problem. A too-large size is named as "50000*50000".
        QCOMPARE(PhotoImport::sizeProblem(0, 0), QString());
        const QString said = PhotoImport::sizeProblem(50000, 50000);
        QVERIFY2(said.contains(QStringLiteral("50000*50000")) &&
                     said.contains(QStringLiteral("太大")),
                 qPrintable(said));
    }

    void sameTargetTwiceInOneBatch() {
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("a.bmp"), QSize(30, 20)));
        QVERIFY(writePicture(in.filePath("a.png"), QSize(30, 20)));
        // Converted, a.bmp and a.png both become a.jpg, so the second counts as a duplicate.
        const ImportSummary s =
            import(t, {in.filePath("a.bmp"), in.filePath("a.png")}, converting());
        QCOMPARE(s.imported, 1);
        QCOMPARE(s.duplicates, 1);
    }

    void replacesALeftoverFileNobodyRefersTo() {
        TestInstall t;
        QTemporaryDir in;
        // No row refers to this file, so the import may overwrite it.
        QVERIFY(writePicture(photo(t, "赵六.jpg"), QSize(10, 10))); // left by a deleted participant
        QVERIFY(writePicture(in.filePath("赵六.jpg"), QSize(30, 20)));
        QCOMPARE(import(t, {in.filePath("赵六.jpg")}, copying()).imported, 1);
        QCOMPARE(readBytes(photo(t, "赵六.jpg")), readBytes(in.filePath("赵六.jpg")));
    }

    void continuesTheNumbering() {
        TestInstall t;
        // Rows 1 to 3 exist, then 2 is removed. After the import the numbers are 1..3 again, so
        // the gap is closed. The new entry is number 3, and its name "3" equals its number, hence
        // Y.
        t.addPhotos(3);
        t.exec(QStringLiteral("delete from pztpb where tpid=2")); // a gap
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("3.png"), QSize(30, 20)));
        QCOMPARE(import(t, {in.filePath("3.png")}, copying()).imported, 1);
        QCOMPARE(numbers(t.db()), oneToN(3));
        QCOMPARE(rows(t.db())[2].pdxm, QStringLiteral("Y"));
    }

    void pixelLimit_data() {
        QTest::addColumn<bool>("convert");
        QTest::newRow("converted") << true;
        QTest::newRow("copied") << false;
    }

    void pixelLimit() {
        QFETCH(bool, convert);
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("big.png"), QSize(200, 100)));
        QVERIFY(writePicture(in.filePath("small.png"), QSize(100, 100)));
        ImportFile::Options o = convert ? converting() : copying();
        // 200 x 100 = 20000 pixels is over the limit and fails. 100 x 100 = 10000 is exactly the
        // limit and is imported, in both modes.
        o.pixelLimit = 10000;
        const ImportSummary s = import(t, {in.filePath("big.png"), in.filePath("small.png")}, o);
        QCOMPARE(s.imported, 1);
        QCOMPARE(s.failed.size(), 1);
        QVERIFY(s.failed[0].reason.contains(QStringLiteral("上限")));
    }

    void customSizeZeroKeepsThePictureUpright() {
        TestInstall t;
        QTemporaryDir in;
        writeTurnedJpeg(in.filePath("turned.jpg"));
        // Width and height 0 keep the source size, but the EXIF orientation is still applied: 40 x
        // 20 stored becomes 20 x 40 upright.
        QCOMPARE(import(t, {in.filePath("turned.jpg")}, converting(0, 0)).imported, 1);
        const QImage out(photo(t, "turned.jpg"));
        QCOMPARE(out.size(), QSize(20, 40));
        // (10, 5) lies in the top half and (10, 35) in the bottom half of the upright picture.
        QVERIFY(qRed(out.pixel(10, 5)) > 200 && qBlue(out.pixel(10, 5)) < 60);   // red on top
        QVERIFY(qBlue(out.pixel(10, 35)) > 200 && qRed(out.pixel(10, 35)) < 60); // blue below
    }

    void conversionKeepsTheProportions_data() {
        QTest::addColumn<int>("resize");
        QTest::addColumn<bool>("turned"); // an upright 20 x 40 stored 40 x 20 (EXIF 6)
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QSize>("expected");
        using Imaging::ResizeMode;
        // Fit keeps proportions inside the target: 300 x 600 into 640 x 480 scales by 480/600 =
        // 0.8, giving 240 x 480. The turned 20 x 40 into 64 x 48 scales by 48/40 = 1.2, giving 24
        // x 48. Fill covers the target and cuts the rest, and Exact stretches.
        QTest::newRow("portrait fits inside")
            << int(ResizeMode::Fit) << false << QSize(640, 480) << QSize(240, 480);
        QTest::newRow("turned portrait fits")
            << int(ResizeMode::Fit) << true << QSize(64, 48) << QSize(24, 48);
        QTest::newRow("portrait fills and is cut")
            << int(ResizeMode::Fill) << false << QSize(64, 48) << QSize(64, 48);
        QTest::newRow("turned portrait fills")
            << int(ResizeMode::Fill) << true << QSize(64, 48) << QSize(64, 48);
        QTest::newRow("stretched on request")
            << int(ResizeMode::Exact) << false << QSize(64, 48) << QSize(64, 48);
    }

    void conversionKeepsTheProportions() {
        QFETCH(int, resize);
        QFETCH(bool, turned);
        QFETCH(QSize, target);
        QFETCH(QSize, expected);
        QCOMPARE(ImportFile::Options().resize, Imaging::ResizeMode::Fit); // the default
        TestInstall t;
        QTemporaryDir in;
        const QString source = in.filePath("portrait.jpg");
        if (turned)
            writeTurnedJpeg(source); // upright: red on top, blue below
        else                         // upright 300 x 600: red top half, blue bottom half
            QVERIFY(writeBytes(source, [] {
                QImage image(300, 600, QImage::Format_RGB32);
                image.fill(Qt::blue);
                QPainter(&image).fillRect(0, 0, 300, 300, Qt::red);
                QByteArray jpeg;
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "JPEG", 95);
                return jpeg;
            }()));
        QCOMPARE(
            import(t, {source}, converting(target.width(), target.height(), ResizeMode(resize)))
                .imported,
            1);
        const QString out = photo(t, "portrait.jpg");
        QCOMPARE(sizeOf(out), expected);
        // Converted photos are written at 200 dpi.
        QCOMPARE(Imaging::readPictureInfo(out).dpi, 200);
        const QImage picture(out);
        const int x = picture.width() / 2, h = picture.height();
        // Red two rows from the top and blue three rows from the bottom show the picture was
        // neither turned wrongly nor stretched upside down.
        QVERIFY(qRed(picture.pixel(x, 2)) > 200 && qBlue(picture.pixel(x, 2)) < 60);
        QVERIFY(qBlue(picture.pixel(x, h - 3)) > 200 && qRed(picture.pixel(x, h - 3)) < 60);
    }

    void thumbnailsAreUprightAndReadEveryType() {
        QTemporaryDir in;
        writeTurnedJpeg(in.filePath("turned.jpg"));
        writeMagick(in.filePath("layers.psd"), QSize(60, 30), "green");
        QVERIFY(writeBytes(in.filePath("broken.jpg"), "no"));
        ThumbnailLoader loader;
        QMap<int, QImage> got;
        // The signal carries the index in the requested list.
        connect(&loader, &ThumbnailLoader::thumbnailReady,
                [&got](int i, const QImage& img) { got.insert(i, img); });
        loader.load({in.filePath("turned.jpg"), in.filePath("layers.psd"),
                     in.filePath("broken.jpg"), in.filePath("missing.jpg")},
                    QSize(20, 20));
        // pending() reaches 0 only when every file has been answered, broken and missing ones
        // included.
        QTRY_COMPARE_WITH_TIMEOUT(loader.pending(), 0, 20000);
        QCOMPARE(got.size(), 4);
        // A 20 x 20 box: the upright 20 x 40 shrinks to 10 x 20, and the 60 x 30 PSD to 20 x 10.
        // The unreadable and missing files still get a signal, with a null image.
        QCOMPARE(got[0].size(), QSize(10, 20));
        QCOMPARE(got[1].size(), QSize(20, 10));
        QVERIFY(got[2].isNull());
        QVERIFY(got[3].isNull());
    }

    // Files left out because their picture is in the roster already (before
    // the batch, or from an earlier file of it) are named with the entry they
    // equal; imported anyway, each becomes a person of their own.
    void sameContentNamedAndImportedAnyway_data() {
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QStringList>("roster"); // imported first
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QStringList>("leftOut");      // file>matched name>matched batch file
        QTest::addColumn<QStringList>("anywayPhotos"); // the photo files they get anyway
        // Each row gives whether to convert, the entries imported first, the batch as
        // "path=letter", the expected left-out texts, and the photo file names the left-out files
        // get when imported anyway.
        QTest::newRow("two names, one picture")
            << false << QStringList() << QStringList{"张三=A", "李四=A"}
            << QStringList{"李四.png>张三>张三.png"} << QStringList{"李四.png"};
        QTest::newRow("a picture the roster has")
            << false << QStringList{"张三=A"} << QStringList{"王五=A", "赵六=B"}
            << QStringList{"王五.png>张三>"} << QStringList{"王五.png"};
        QTest::newRow("in the roster and in the batch")
            << false << QStringList{"张三=A"} << QStringList{"赵六=A", "钱七=B", "孙八=B", "周九=C"}
            << QStringList{"赵六.png>张三>", "孙八.png>钱七>钱七.png"}
            << QStringList{"赵六.png", "孙八.png"};
        QTest::newRow("same file name from another folder")
            << false << QStringList{"张三=A"} << QStringList{"别处/张三=A"}
            << QStringList{"张三.png>张三>"} << QStringList{"张三_2.png"};
        QTest::newRow("shared avatar, converted")
            << true << QStringList() << QStringList{"张三=A", "李四=A", "王五=A"}
            << QStringList{"李四.png>张三>张三.png", "王五.png>张三>张三.png"}
            << QStringList{"李四.jpg", "王五.jpg"};
    }

    void sameContentNamedAndImportedAnyway() {
        QFETCH(bool, convert);
        QFETCH(QStringList, roster);
        QFETCH(QStringList, batch);
        QFETCH(QStringList, leftOut);
        QFETCH(QStringList, anywayPhotos);
        TestInstall t;
        QTemporaryDir in;
        const ImportFile::Options o = convert ? converting() : copying();
        const QStringList before = writeLettered(in.filePath("before"), roster, ".png");
        QCOMPARE(import(t, before, o).imported, roster.size());
        const QStringList files = writeLettered(in.filePath("batch"), batch, ".png");

        // Only files whose picture is already in the roster, or appeared earlier in the batch, are
        // left out; the rest are imported.
        const ImportSummary s = import(t, files, o);
        QCOMPARE(sameContentTexts(s), leftOut);
        QCOMPARE(s.alreadyThere, leftOut.size());
        QCOMPARE(s.imported, batch.size() - leftOut.size());
        const QVector<Row> stored = rows(t.db());
        for (const SameContent& same : s.sameContent) // the entry is that person and photo
            QVERIFY(std::any_of(stored.begin(), stored.end(), [&](const Row& r) {
                return r.pzpath == same.matchedPath && r.xm == same.matchedName;
            }));
        const ImportReport::Text report = ImportReport::Summarize(s);
        // Left-out pictures make the summary offer an import anyway, and each one's line appears
        // both in the text and in the details.
        QVERIFY(report.offerAnyway);
        QVERIFY(report.text.contains(ImportReport::kImportAnyway));
        for (const SameContent& same : s.sameContent) {
            QVERIFY2(report.text.contains(ImportReport::SameContentLine(same)),
                     qPrintable(report.text));
            QVERIFY(report.details.contains(ImportReport::SameContentLine(same)));
        }

        // Anyway: exactly those files, each a new row with a photo of its own.
        const int rowsBefore = int(stored.size());
        const ImportSummary anyway =
            import(t, ImportReport::SameContentFiles(s), o, SamePicture::ImportAnyway);
        QCOMPARE(anyway.imported, leftOut.size());
        QVERIFY(anyway.sameContent.isEmpty());
        const QVector<Row> after = rows(t.db());
        QCOMPARE(after.size(), rowsBefore + leftOut.size());
        // The new rows continue the numbering with no gap, and they keep the order of the left-out
        // list, named from their own file names.
        QCOMPARE(numbers(t.db()), oneToN(int(after.size())));
        QStringList added, addedNames, expectedNames;
        for (int i = rowsBefore; i < after.size(); ++i) {
            added << PhotoNames::FileName(after[i].pzpath);
            addedNames << after[i].xm;
            QVERIFY(QFile::exists(after[i].pzpath));
        }
        for (const SameContent& same : s.sameContent)
            expectedNames << PhotoNames::NameFromFile(same.source);
        QCOMPARE(added, anywayPhotos);
        QCOMPARE(addedNames, expectedNames);
        QCOMPARE(QDir(Paths::workFolder(t.dir(), "photo")).entryList(QDir::Files).size(),
                 after.size());
        // Their pictures are known now: the same batch again adds nobody.
        QCOMPARE(import(t, files, o).imported, 0);
        QCOMPARE(rows(t.db()).size(), after.size());
    }

    // Many files of one picture: the text names the first few, the details all.
    void sameContentTextNamesTheFirstFew() {
        TestInstall t;
        QTemporaryDir in;
        QStringList specs{"张三=A"};
        // There are 1 + (kSameContentInText + 2) files of one picture. The first is imported and
        // the rest are left out. The text's count "7 张" equals kSameContentInText + 2, so the
        // constant is 5: entries 0..4 are named, 5 and 6 are not, and "另有 2 张" covers them.
        for (int i = 1; i <= ImportReport::kSameContentInText + 2; ++i)
            specs << QStringLiteral("员工%1=A").arg(i);
        const ImportSummary s = import(t, writeLettered(in.path(), specs, ".jpg"), copying());
        QCOMPARE(s.imported, 1);
        QCOMPARE(s.sameContent.size(), ImportReport::kSameContentInText + 2);
        const ImportReport::Text report = ImportReport::Summarize(s);
        QVERIFY(report.text.contains(QStringLiteral("已在名单中 7 张")));
        QVERIFY(report.text.contains(ImportReport::SameContentLine(s.sameContent[4])));
        QVERIFY(!report.text.contains(ImportReport::SameContentLine(s.sameContent[5])));
        QVERIFY(report.text.contains(QStringLiteral("另有 2 张，见详细信息")));
        // The details have one line for each of the 7 left-out files.
        QCOMPARE(report.details.split('\n').size(), 7);
        QVERIFY(report.details.contains(ImportReport::SameContentLine(s.sameContent[6])));
        QVERIFY(report.details.contains(
            QStringLiteral("员工7.jpg：与本次导入的 张三（张三.jpg）照片相同")));
    }

    // A cancel stops after the file being written: every row has its photo,
    // nothing is left half done, and the summary counts what was imported.
    void cancelStopsAfterTheFileInProgress() {
        TestInstall t;
        QTemporaryDir in;
        QStringList files;
        for (int i = 0; i < 200; ++i) {
            files << in.filePath(QStringLiteral("p%1.png").arg(i));
            // A different colour for each i, so no picture matches another and none is left out
            // for its content.
            QVERIFY(writePicture(files.last(), QSize(8, 8), QColor(i, 255 - i, (i * 7) % 256),
                                 Qt::white));
        }
        PhotoImport job(t.db(), t.dir(), converting());
        // The slot runs after the 50th file is done, and handled stays 50, so cancel stops before
        // any further file is started.
        connect(&job, &PhotoImport::progress, &job, [&job](int done) {
            if (done == 50)
                job.cancel();
        });
        const ImportSummary s = runToEnd(job, files);
        QVERIFY(s.cancelled);
        QCOMPARE(s.handled, 50);
        QCOMPARE(s.imported, 50);
        const QVector<Row> list = rows(t.db());
        // Rows and photo files must correspond one to one, with nothing extra in either.
        QCOMPARE(list.size(), s.imported);
        QStringList stored;
        for (const Row& r : list) {
            QVERIFY(QFile::exists(r.pzpath));
            stored << PhotoNames::FileName(r.pzpath);
        }
        stored.sort();
        QStringList photos = QDir(Paths::workFolder(t.dir(), "photo")).entryList(QDir::Files);
        photos.sort();
        QCOMPARE(photos, stored);
        QVERIFY(QDir(Paths::workFolder(t.dir(), "phototmp"))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        const QString text = ImportReport::Summarize(s).text;
        QVERIFY2(text.startsWith(QStringLiteral(
                     "导入已取消：选择了 200 个文件，取消前导入 50 张，其余 150 个文件没有处理。")),
                 qPrintable(text));
    }

    void databaseFailureStopsWithoutHalfWrittenFiles() {
        TestInstall t;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("a.jpg"), QSize(30, 20)));
        // Another picture: the same one would be left out as in the roster already.
        QVERIFY(writePicture(in.filePath("b.jpg"), QSize(30, 20), Qt::blue, Qt::blue));
        // The trigger aborts only the insert for b. a stays imported, the error is kept in the
        // summary, b.jpg is not left in the photo folder, and phototmp is emptied.
        t.exec(QStringLiteral("create trigger boom before insert on pztpb when new.xm='b' "
                              "begin select raise(abort, 'disk full'); end"));
        const ImportSummary s =
            import(t, {in.filePath("a.jpg"), in.filePath("b.jpg")}, converting());
        QCOMPARE(s.imported, 1);
        QVERIFY(s.error.contains(QStringLiteral("disk full")));
        QCOMPARE(names(t.db()), QStringList({"a"}));
        QVERIFY(!QFile::exists(photo(t, "b.jpg")));
        QVERIFY(QDir(Paths::workFolder(t.dir(), "phototmp"))
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void emptySelectionFinishes() {
        TestInstall t;
        PhotoImport job(t.db(), t.dir(), converting());
        QSignalSpy finished(&job, &PhotoImport::finished);
        // An empty list still finishes: total is 0 and finished is emitted exactly once.
        // QTRY_COMPARE lets pending events run before the count is checked.
        QCOMPARE(runToEnd(job, {}).total, 0);
        QTRY_COMPARE(finished.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRosterImport)
#include "tst_roster_import.moc"
