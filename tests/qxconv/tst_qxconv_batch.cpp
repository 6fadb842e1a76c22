// Batch runs: log lines, order, the same-folder guard, failures mid-batch, the log file.
#include "imaging/pictureinfo.h"
#include "qxconv/core/batchconverter.h"
#include "qxconv/core/targetchoices.h"
#include "tests/qxconv/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qxconv;

// Each test gets fresh src (with an empty sub folder) and out folders inside one QTemporaryDir. It
// builds a BatchRequest through request() and checks the BatchResult counts, the log lines and the
// files on disk.
class TestBatch : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Kept without a trailing separator so inSource's "/" join and the paths expected in log lines
    // match exactly.
    QString src, out; // source and output folders, without closing separator

    QString inSource(const QString& name) const { return src + "/" + name; }

    // Every named item is selected and the output goes to out; of the options only the type is
    // set, and it defaults to JPEG.
    BatchRequest request(const QStringList& names,
                         Imaging::OutputType type = Imaging::OutputType::Jpeg) const {
        BatchRequest r;
        for (const QString& n : names)
            r.items.push_back({inSource(n), true});
        r.outputFolder = out;
        r.options.type = type;
        return r;
    }

private slots:
    void init() {
        QVERIFY(tmp.isValid());
        // removeRecursively deletes the temporary folder itself and mkpath recreates it, so files,
        // links and logs from one test or data row never reach the next.
        QDir(tmp.path()).removeRecursively();
        QVERIFY(QDir().mkpath(tmp.path() + "/src/sub"));
        QVERIFY(QDir().mkpath(tmp.path() + "/out"));
        src = tmp.path() + "/src";
        out = tmp.path() + "/out";
    }

    // Converts one 40 x 30 BMP to JPEG at 360 x 480. The expected log has the reading, colour,
    // resize and writing steps, then the properties read back from the written file, a blank line
    // and the line naming the log file.
    void logOfOneFile() {
        QVERIFY(Fixtures::writePicture(inSource("photo.bmp"), 40, 30, "BMP3"));
        BatchRequest r = request({"photo.bmp"});
        TargetChoices c;
        c.outputType = 1;  // JPEG
        c.outputColor = 5; // true colour
        c.width = "360";
        c.height = "480";
        r.options = toConvertOptions(c);
        // With logFile set, the same lines must also be saved to that file.
        r.logFile = tmp.filePath("qxconv.log");
        const BatchResult result = BatchConverter().run(r);
        QVERIFY(result.started);
        QCOMPARE(result.converted, 1);
        const QStringList expected{
            "Reading " + inSource("photo.bmp") + " ...",
            "Converting to 24 bit  ...",
            "Resizing output file ...",
            "Image resized sucessfully ...",
            "Writing " + out + "/photo.jpg ...",
            "File written sucessfully ...",
            "FileType: Joint Photographic Experts Group JFIF format (JPG) ...",
            "Dimensions: 360 x 480 pixels ...",
            "DPI: 0 ...",
            "Color: 16 Million colors ...",
            "BitsPerSample: 8 ...",
            "SamplesPerPixel: 3 ...",
            "ColorMapCount: 0 ...",
            "JPEG Quality: 90 ...",
            "",
            "Saving Log File as " + tmp.filePath("qxconv.log"),
        };
        QCOMPARE(result.log, expected);
        QFile log(tmp.filePath("qxconv.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // In the file each line, the last one included, ends with CRLF.
        QCOMPARE(log.readAll(), expected.join("\r\n").toUtf8() + "\r\n");
    }

    // Each row holds the choice indices and lines that must appear in the log in the given order,
    // though not necessarily next to each other.
    void stepLinesFollowTheChoices_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("color");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<QStringList>("lines"); // lines that must appear, in order
        // Brightness and contrast 0 produce "Increasing" lines and 1 produce "Decreasing" lines,
        // as rows "png tone" and "black and white gif" show; rows with 2 require neither line.
        QTest::newRow("tiff lzw") << 3 << 3 << false << 2 << 2
                                  << QStringList{"Converting to 16 colors ...",
                                                 "Color: 16 colors ...", "BitsPerSample: 4 ...",
                                                 "TIFF Compression: LZW compression ...",
                                                 "TIFF JPEGQuality: 0 ..."};
        QTest::newRow("bmp 16 colours")
            << 0 << 3 << false << 2 << 2
            << QStringList{"Color: 16 colors ...", "BitsPerSample: 4 ...", "ColorMapCount: 16 ..."};
        // With rotate90 set, the requested 360 x 480 is read back as 480 x 360.
        QTest::newRow("png tone") << 2 << -1 << true << 0 << 1
                                  << QStringList{"Image rotated 90 degrees ...",
                                                 "Increasing image brightness ...",
                                                 "Decreasing image contrast ...",
                                                 "Dimensions: 480 x 360 pixels ...",
                                                 "PNG Compression: 5 ..."};
        QTest::newRow("black and white gif")
            << 4 << 0 << false << 1 << 0
            << QStringList{"Converting to black & white ordered ...",
                           "Decreasing image brightness ...", "Increasing image contrast ...",
                           "Color: 2 colors ..."};
    }

    void stepLinesFollowTheChoices() {
        QFETCH(int, type);
        QFETCH(int, color);
        QFETCH(bool, rotate);
        QFETCH(int, brightness);
        QFETCH(int, contrast);
        QFETCH(QStringList, lines);
        QVERIFY(Fixtures::writePicture(inSource("a.png"), 40, 30));
        TargetChoices c;
        c.outputType = type;
        c.outputColor = color;
        c.width = "360";
        c.height = "480";
        c.rotate90 = rotate;
        c.brightness = brightness;
        c.contrast = contrast;
        c.amount = 10;
        BatchRequest r = request({"a.png"});
        r.options = toConvertOptions(c);
        const BatchResult result = BatchConverter().run(r);
        QCOMPARE(result.converted, 1);
        // Each search starts one past the previous match, so the lines must come in order; a miss
        // prints the wanted line and the whole log.
        qsizetype at = 0;
        for (const QString& line : lines) {
            const qsizetype found = result.log.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line + "\n" + result.log.join('\n')));
            at = found + 1;
        }
    }

    // Four spellings of the source folder: a trailing separator, none, dot segments that resolve
    // back to src, and a symbolic link to src. Each must be recognised as the source folder.
    void sameFolderStops_data() {
        QTest::addColumn<QString>("output");
        QTest::newRow("with separator") << "%1/src/";
        QTest::newRow("without separator") << "%1/src";
        QTest::newRow("dot segments") << "%1/src/sub/../.";
        QTest::newRow("symbolic link") << "%1/link";
    }

    void sameFolderStops() {
        QFETCH(QString, output);
        // The link is made per row, which works because init wiped the previous row's link.
        QVERIFY(QFile::link(src, tmp.filePath("link")));
        QVERIFY(Fixtures::writePicture(inSource("a.jpg"), 20, 10, "JPEG"));
        // The source bytes are kept so the test can prove the refused batch left the file
        // untouched.
        const QByteArray before = [&] {
            QFile f(inSource("a.jpg"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        BatchRequest r = request({"a.jpg"});
        r.outputFolder = output.arg(tmp.path());
        r.logFile = tmp.filePath("qxconv.log");
        const BatchResult result = BatchConverter().run(r);
        // The refusal comes before the batch starts: no log lines, no log file and no change to
        // the source.
        QVERIFY(result.sameFolder);
        QVERIFY(!result.started);
        QVERIFY(result.log.isEmpty());
        QVERIFY(!QFile::exists(tmp.filePath("qxconv.log")));
        QFile f(inSource("a.jpg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // Three files convert (1.png, 4.png, the extensionless 6) and three fail: 2.jpg is text, 3.txt
    // has an unsupported type, and 5.png cannot be written. The unselected "sub" folder is neither
    // converted nor counted as failed.
    void failuresInTheMiddleAreLoggedAndSkipped() {
        QVERIFY(Fixtures::writePicture(inSource("1.png"), 30, 20));
        QVERIFY(Fixtures::writeFile(inSource("2.jpg"), "not a picture"));
        QVERIFY(Fixtures::writeFile(inSource("3.txt"), "notes"));
        QVERIFY(Fixtures::writePicture(inSource("4.png"), 20, 30));
        QVERIFY(Fixtures::writePicture(inSource("5.png"), 10, 10));
        // A folder already named 5.jpg occupies 5.png's output path, so only the write fails.
        QVERIFY(QDir().mkdir(out + "/5.jpg")); // a folder where 5's output should go
        QVERIFY(Fixtures::writePicture(inSource("6"), 10, 10)); // a picture by its content
        BatchRequest r = request({"1.png", "sub", "2.jpg", "3.txt", "4.png", "5.png", "6"});
        r.items[1].selected = false;
        r.logFile = tmp.filePath("qxconv.log");
        QList<int> positions;
        const BatchResult result =
            BatchConverter().run(r, [&](int p, const QStringList&) { positions << p; });
        QCOMPARE(result.converted, 3);
        QCOMPARE(result.failed, 3);
        // The callback gets the list index of each selected item (index 1, unselected, is
        // skipped), then -1 once at the end.
        QCOMPARE(positions, (QList<int>{0, 2, 3, 4, 5, 6, -1}));

        QVERIFY(QFile::exists(out + "/1.jpg"));
        QVERIFY(!QFile::exists(out + "/2.jpg")); // nothing written under a broken file's name
        QVERIFY(QFile::exists(out + "/4.jpg"));
        const QStringList& log = result.log;
        const qsizetype broken = log.indexOf("Reading " + inSource("2.jpg") + " ...");
        QVERIFY(broken > 0);
        // Each file's entry ends with a blank line, here two lines after the read error.
        QCOMPARE(log[broken + 1], QString("Error reading 2.jpg ..."));
        QCOMPARE(log[broken + 3], QString());
        const qsizetype text = log.indexOf("Error reading 3.txt ...");
        // An unsupported file is named in the error line and followed by a line giving its
        // extension in upper case.
        QCOMPARE(log[text + 1], QString(".TXT files are not supported ..."));
        QVERIFY(QFile::exists(out + "/6.jpg"));
        const qsizetype unwritable = log.indexOf("Writing " + out + "/5.jpg ...");
        QCOMPARE(log[unwritable + 1], QString("Error writing file ..."));
        QVERIFY(QFile::exists(tmp.filePath("qxconv.log")));
        // files logged in list order
        QVERIFY(log.indexOf("Reading " + inSource("1.png") + " ...") < broken);
        QVERIFY(broken < log.indexOf("Reading " + inSource("4.png") + " ..."));
    }

    void manyFilesKeepListOrder() {
        QStringList names;
        // Twelve zero-padded names (p00 to p11) with widths cycling through 40, 60 and 80,
        // converted with threads set to 3.
        for (int i = 0; i < 12; ++i) {
            names << QString("p%1.png").arg(i, 2, 10, QChar('0'));
            QVERIFY(Fixtures::writePicture(inSource(names.last()), 40 + 20 * (i % 3), 30));
        }
        BatchRequest r = request(names, Imaging::OutputType::Png);
        r.threads = 3;
        const BatchResult result = BatchConverter().run(r);
        QCOMPARE(result.converted, 12);
        QStringList reads;
        for (const QString& line : result.log)
            if (line.startsWith("Reading "))
                reads << line;
        QStringList expected;
        for (const QString& n : names)
            expected << "Reading " + inSource(n) + " ...";
        // The "Reading" lines still follow list order, and lastSource is the last item in the
        // list.
        QCOMPARE(reads, expected);
        QCOMPARE(result.lastSource, inSource(names.last()));
    }

    void outputNames_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        // outputPathFor replaces only the last extension, adds one when there is none, and a
        // trailing slash on the folder gives no doubled separator.
        QTest::newRow("extension replaced") << "/a/photo.png"
                                            << "/o"
                                            << "/o/photo.jpg";
        QTest::newRow("last extension only") << "/a/a.b.png"
                                             << "/o/"
                                             << "/o/a.b.jpg";
        QTest::newRow("no extension") << "/a/photo"
                                      << "/o"
                                      << "/o/photo.jpg";
    }

    void outputNames() {
        QFETCH(QString, source);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(outputPathFor(source, folder, Imaging::OutputType::Jpeg), expected);
    }

    void damagedFilesFail_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cut in half") << "cut in half";
        QTest::newRow("no end marker") << "no end marker";
        QTest::newRow("garbage after the header") << "garbage";
    }

    // Each kind of damage from Fixtures::damagedJpeg must fail that file alone: the whole JPEG
    // beside it still converts.
    void damagedFilesFail() {
        QFETCH(QString, how);
        QVERIFY(Fixtures::writeFile(inSource("damaged.jpg"), Fixtures::damagedJpeg(how)));
        QVERIFY(Fixtures::writeFile(inSource("whole.jpg"), Fixtures::denseJpeg()));
        const BatchResult result =
            BatchConverter().run(request({"damaged.jpg", "whole.jpg"}, Imaging::OutputType::Png));
        QCOMPARE(result.converted, 1);
        QCOMPARE(result.failed, 1);
        QCOMPARE(result.failures[0].source, inSource("damaged.jpg"));
        // The failure reason has its own fixed prefix, separate from the "Damaged picture: " line
        // that follows the read error in the log.
        QVERIFY(result.failures[0].reason.startsWith("图片已损坏："));
        const qsizetype at = result.log.indexOf("Error reading damaged.jpg ...");
        QVERIFY(at > 0);
        QVERIFY2(result.log[at + 1].startsWith("Damaged picture: "),
                 qPrintable(result.log[at + 1]));
        // A damaged file gets no "Writing" line and no output file.
        QVERIFY(!result.log.contains("Writing " + out + "/damaged.png ..."));
        QVERIFY(!QFile::exists(out + "/damaged.png"));
    }

    // Within one batch no output overwrites another; earlier runs' files are
    // overwritten as always.
    void sameNameInOneBatch() {
        // a.jpg claims a.gif and overwrites the earlier run's file (width 30). a.png gets a
        // (2).gif. a.tif fails and claims no name. A.bmp's A.gif clashes with a.gif despite the
        // case difference and gets (3), the number after a (2).
        QVERIFY(Fixtures::writePicture(inSource("a.jpg"), 30, 20, "JPEG"));
        QVERIFY(Fixtures::writePicture(inSource("a.png"), 20, 30));
        QVERIFY(Fixtures::writeFile(inSource("a.tif"), "broken")); // fails: takes no name
        QVERIFY(Fixtures::writePicture(inSource("A.bmp"), 10, 10, "BMP3"));
        QVERIFY(Fixtures::writeFile(out + "/a.gif", "from an earlier run"));
        const BatchResult result = BatchConverter().run(
            request({"a.jpg", "a.png", "a.tif", "A.bmp"}, Imaging::OutputType::Gif));
        QCOMPARE(result.converted, 3);
        // QDir::Name sorts case-sensitively here, which puts "A (3).gif" first.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 QStringList({"A (3).gif", "a (2).gif", "a.gif"}));
        QCOMPARE(Imaging::readPictureInfo(out + "/a.gif").width, 30);
        QCOMPARE(Imaging::readPictureInfo(out + "/a (2).gif").width, 20);
        QCOMPARE(Imaging::readPictureInfo(out + "/A (3).gif").width, 10);
        const QStringList& log = result.log;
        QVERIFY(log.contains("a.gif is already an output of this batch: writing a (2).gif "
                             "instead ..."));
        QVERIFY(log.contains("Writing " + out + "/a (2).gif ..."));
        QVERIFY(log.contains("A.gif is already an output of this batch: writing A (3).gif "
                             "instead ..."));
    }

    void everyTypeReadsBackRight_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("lines");
        // Rows are keyed by output-type index; index 7 has no row. With true colour, most types
        // read back as 8 bits per sample with 3 samples, while GIF reports 256 colours and ICO
        // reports its own colour line.
        const QStringList common{"Dimensions: 40 x 30 pixels ...", "Color: 16 Million colors ...",
                                 "BitsPerSample: 8 ...", "SamplesPerPixel: 3 ..."};
        QTest::newRow("bmp") << 0 << common;
        QTest::newRow("jpeg") << 1 << common + QStringList{"JPEG Quality: 90 ..."};
        QTest::newRow("png") << 2 << common + QStringList{"PNG Compression: 5 ..."};
        QTest::newRow("tiff") << 3 << common + QStringList{"TIFF Compression: LZW compression ..."};
        QTest::newRow("gif") << 4
                             << QStringList{"Dimensions: 40 x 30 pixels ...",
                                            "Color: 256 colors ...", "ColorMapCount: 256 ..."};
        QTest::newRow("pcx") << 5 << common;
        QTest::newRow("tga") << 6 << common;
        QTest::newRow("ico") << 8
                             << QStringList{"Dimensions: 40 x 30 pixels ...",
                                            "Color: 32 Million colors ..."};
    }

    // Each type offered is read back with its own reader: sizes and depths as written.
    void everyTypeReadsBackRight() {
        QFETCH(int, type);
        QFETCH(QStringList, lines);
        QVERIFY(Fixtures::writePicture(inSource("p.png"), 40, 30));
        TargetChoices c;
        c.outputType = type;
        c.outputColor = 5; // true colour
        // With resizing off, the written file must read back at the source's 40 x 30.
        c.resize = false;
        BatchRequest r = request({"p.png"});
        r.options = toConvertOptions(c);
        const BatchResult result = BatchConverter().run(r);
        QCOMPARE(result.converted, 1);
        for (const QString& line : lines)
            QVERIFY2(result.log.contains(line), qPrintable(line + "\n" + result.log.join('\n')));
    }

    // Requesting 360 x 480 for an icon scales by 256 / 480 to keep the aspect ratio: 480 becomes
    // 256 and 360 becomes 360 * 256 / 480 = 192.
    void iconsAreHeldTo256() {
        QVERIFY(Fixtures::writePicture(inSource("p.png"), 40, 30));
        TargetChoices c;
        c.outputType = 8; // ICO at the window's 360 x 480
        c.width = "360";
        c.height = "480";
        BatchRequest r = request({"p.png"});
        r.options = toConvertOptions(c);
        const BatchResult result = BatchConverter().run(r);
        QCOMPARE(result.converted, 1);
        QVERIFY(
            result.log.contains("Icons are at most 256 x 256 pixels: size held to 192 x 256 ..."));
        QVERIFY(result.log.contains("Dimensions: 192 x 256 pixels ..."));
    }

    // WMF can be chosen but fails at the writing step, which logs an error line followed by a line
    // giving the reason.
    void wmfIsNotWritten() {
        QVERIFY(Fixtures::writePicture(inSource("p.png"), 40, 30));
        const BatchResult result =
            BatchConverter().run(request({"p.png"}, Imaging::OutputType::Wmf));
        QCOMPARE(result.failed, 1);
        const qsizetype at = result.log.indexOf("Error writing file ...");
        QCOMPARE(result.log[at + 1], QString("无法写入 WMF 文件 ..."));
    }

    void outputFolderIsMadeWhole() {
        QVERIFY(Fixtures::writePicture(inSource("p.png"), 40, 30));
        BatchRequest r = request({"p.png"});
        // None of these nested folders exist yet; all of them must be created so the output can be
        // written.
        r.outputFolder = tmp.filePath("Pictures/converted/deeper");
        QCOMPARE(BatchConverter().run(r).converted, 1);
        QVERIFY(QFile::exists(tmp.filePath("Pictures/converted/deeper/p.jpg")));
    }

    // An empty or blank output folder is refused before the batch starts.
    void emptyOutputFolderIsRefused_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }

    void emptyOutputFolderIsRefused() {
        QFETCH(QString, folder);
        QVERIFY(Fixtures::writePicture(inSource("p.png"), 40, 30));
        BatchRequest r = request({"p.png"});
        r.outputFolder = folder;
        r.logFile = tmp.filePath("qxconv.log");
        const BatchResult result = BatchConverter().run(r);
        QVERIFY(!result.started);
        QVERIFY(!result.error.isEmpty());
        // An empty folder joined to the file name would point at /p.jpg, so that path is checked
        // as well as the missing log.
        QVERIFY(!QFile::exists("/p.jpg"));
        QVERIFY(!QFile::exists(tmp.filePath("qxconv.log")));
    }

    // A missing folder fails every later file the same way: the batch stops
    // at the first, with the system's reason, without decoding the rest.
    void missingFolderStopsTheBatch() {
        for (int i = 0; i < 4; ++i)
            QVERIFY(Fixtures::writePicture(inSource(QString("%1.png").arg(i)), 40, 30));
        BatchRequest r = request({"0.png", "1.png", "2.png", "3.png"});
        // A single thread keeps the files strictly in turn, so the callback after file 0 removes
        // out before file 1 is written.
        r.threads = 1;
        r.logFile = tmp.filePath("qxconv.log");
        const BatchResult result = BatchConverter().run(r, [&](int position, const QStringList&) {
            if (position == 0)
                QDir(out).removeRecursively(); // the folder goes away after the first file
        });
        // File 1 fails on the missing folder and stops the batch; files 2 and 3 are counted as not
        // visited and never read.
        QCOMPARE(result.converted, 1);
        QCOMPARE(result.failed, 1);
        QCOMPARE(result.notVisited, 2);
        QVERIFY(result.stopReason.contains("不存在"));
        QVERIFY(result.log.contains("Conversion stopped: " + result.stopReason + " ..."));
        QVERIFY(!result.log.contains("Reading " + inSource("2.png") + " ..."));
        // The log file sits in tmp, not in out, so it is still written after the stop.
        QVERIFY(QFile::exists(tmp.filePath("qxconv.log"))); // the log lies elsewhere
    }

    void cancelLeavesTheRest() {
        for (int i = 0; i < 5; ++i)
            QVERIFY(Fixtures::writePicture(inSource(QString("%1.png").arg(i)), 40, 30));
        BatchConverter converter;
        // Cancelling in the callback for position 1 keeps files 0 and 1 converted; the other three
        // are counted as left out, logged with their number, and have no output.
        const BatchResult result = converter.run(
            request({"0.png", "1.png", "2.png", "3.png", "4.png"}), [&](int position, auto&) {
                if (position == 1)
                    converter.cancel();
            });
        QVERIFY(result.cancelled);
        QCOMPARE(result.converted, 2);
        QCOMPARE(result.notVisited, 3);
        QVERIFY(result.log.contains("Conversion cancelled: 3 files left out ..."));
        QVERIFY(!QFile::exists(out + "/2.jpg"));
    }

    void nothingSelectedDoesNothing() {
        // The only item is an unselected folder, so nothing starts and no log file is written.
        BatchRequest r = request({"sub"});
        r.items[0].selected = false;
        r.logFile = tmp.filePath("qxconv.log");
        const BatchResult result = BatchConverter().run(r);
        QVERIFY(!result.started);
        QVERIFY(!QFile::exists(tmp.filePath("qxconv.log")));
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_qxconv_batch.moc"
