// The command line, run as a user runs it: qxconv --batch ... in a process
// of its own, without a display; its exit statuses, its standard output and
// error, a full disk, and a batch of hostile files.
#include "tests/qxconv/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one child run. Status stays -1 when the process did not finish within the wait or did
// not exit normally, so a comparison against 0, 1 or 2 then fails.
struct Run {
    int status = -1;
    QString out;
    // Standard error split on newlines with empty pieces dropped, so a trailing newline adds no
    // entry and value(i) past the end gives an empty string.
    QStringList errLines;
};

// Copies this process's environment without the variables that point Qt at a display or pick a
// platform plugin, so the child has to work with no window system.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Starts the program, waits up to 120000 ms (two minutes) for it, and only then reads both output
// streams whole, decoding them with the local 8-bit codec.
Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(withoutDisplay());
    p.start(program, args);
    Run r;
    // A timeout, a crash or a failed start returns the default Run, with status -1 and empty
    // output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.errLines = QString::fromLocal8Bit(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return r;
}

Run qxconv(const QStringList& args) {
    // QXCONV_PROGRAM is a build-time macro holding the path of the program under test.
    return run(QStringLiteral(QXCONV_PROGRAM), args);
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString in, out;

private slots:
    // Runs before every test. removeRecursively deletes the temporary directory itself as well,
    // and mkpath recreates it along with "in". "out" is left absent, so the program has to make
    // it.
    void init() {
        QDir(tmp.path()).removeRecursively();
        in = tmp.filePath("in");
        out = tmp.filePath("out");
        QVERIFY(QDir().mkpath(in));
    }

    void help() {
        const Run r = qxconv({"--help"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Usage: qxconv --batch [options] --output DIR SOURCE..."));
        QVERIFY(r.out.contains("--tiff-compression NAME"));
    }

    void badUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("no output") << QStringList{"--batch", "x.jpg"} << "--output DIR is needed";
        // A zero width is refused, and the message must quote the size as given.
        QTest::newRow("bad size") << QStringList{"--batch", "--size", "0x10", "--output", "o", "x"}
                                  << "--size 0x10";
        QTest::newRow("unknown option")
            << QStringList{"--batch", "--colour", "bw"} << "unknown option --colour";
    }

    void badUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const Run r = qxconv(args);
        // Status 2 is a usage error. The first error line carries the reason, the second points to
        // help, and nothing goes to standard output.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.errLines.value(0).contains(said), qPrintable(r.errLines.join('\n')));
        QCOMPARE(r.errLines.value(1), QString("Try qxconv --help."));
        QVERIFY(r.out.isEmpty());
    }

    void sameFolderIsBadUsage() {
        QVERIFY(Fixtures::writePicture(in + "/a.png", 20, 10));
        // An output folder that is the source folder is refused as bad usage before any file is
        // converted.
        const Run r = qxconv({"--batch", "--output", in, in});
        QCOMPARE(r.status, 2);
        QVERIFY(r.errLines.value(0).contains("Output files will overwrite input files!"));
    }

    void everyFileConverted() {
        QVERIFY(Fixtures::writePicture(in + "/a.png", 40, 30));
        QVERIFY(Fixtures::writePicture(in + "/b.bmp", 30, 40, "BMP3"));
        const QString log = tmp.filePath("run.log");
        // 40 x 30 fitted into 20 x 20 with the aspect kept scales by 1/2 to 20 x 15, and 30 x 40
        // gives 15 x 20. b.bmp is stored as BMP3 and still comes out as PNG.
        const Run r = qxconv({"--batch", "--type", "png", "--color", "256", "--size", "20x20",
                              "--keep-aspect", "--log", log, "--output", out, in});
        QCOMPARE(r.status, 0);
        QVERIFY(r.errLines.isEmpty()); // no terminal: no progress line
        QVERIFY(r.out.contains("Reading " + in +
                               "/a.png ...\nConverting to 256 colors ...\n"
                               "Resizing output file ...\n"));
        QVERIFY(r.out.contains("Dimensions: 20 x 15 pixels ..."));
        QVERIFY(r.out.contains("Dimensions: 15 x 20 pixels ..."));
        // The log path is announced on the last line of standard output.
        QVERIFY(r.out.endsWith("Saving Log File as " + log + "\n"));
        QVERIFY(QFile::exists(out + "/a.png") && QFile::exists(out + "/b.png"));
        QVERIFY(QFile::exists(log));
    }

    // Each file not converted: one line on standard error naming it and why.
    void failuresAreCountedAndNamed() {
        QVERIFY(Fixtures::writePicture(in + "/1.png", 40, 30));
        QVERIFY(Fixtures::writeFile(in + "/2.jpg", Fixtures::damagedJpeg("cut in half")));
        QVERIFY(Fixtures::writeFile(in + "/3.txt", "notes"));
        QVERIFY(Fixtures::writePicture(in + "/4.png", 30, 40));
        // No --type is given, so the readable pictures come out as JPEG, as the final check shows.
        // Status 1 means some files were not converted.
        const Run r = qxconv({"--batch", "--output", out, in});
        QCOMPARE(r.status, 1);
        // Exactly these two error lines, in this order, with paths in native separators. The good
        // files 1 and 4 add none.
        QCOMPARE(r.errLines,
                 QStringList({QDir::toNativeSeparators(in + "/2.jpg") +
                                  ": 图片已损坏：文件在图片结束前被截断",
                              QDir::toNativeSeparators(in + "/3.txt") + ": 不支持 TXT 文件"}));
        // Standard output also reports the damaged file, by its bare name.
        QVERIFY(r.out.contains("Error reading 2.jpg ...\nDamaged picture: "));
        QVERIFY(QFile::exists(out + "/1.jpg") && QFile::exists(out + "/4.jpg"));
    }

    // A full disk: the system's reason, and the batch stops at the first file
    // it cannot write instead of decoding the rest.
    void fullDiskStopsWithTheReason() {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty())
            QSKIP("unshare is not available to make a small file system");
        for (int i = 0; i < 8; ++i)
            QVERIFY(Fixtures::writeFile(in + QString("/%1.jpg").arg(i), Fixtures::denseJpeg()));
        // The mount point must exist before the script mounts onto it.
        QVERIFY(QDir().mkpath(out));
        // A 96 KB file system of its own, in a mount namespace that ends with the run.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=96k tmpfs \"$1\" || exit 77; shift; exec \"$@\"");
        // unshare -r maps the caller to root and -m gives a private mount namespace. "sh" fills
        // $0, so $1 is the output folder the script mounts onto. After shift, the rest is the
        // qxconv command line it execs.
        const Run r = run(unshare, {"-rm", "sh", "-c", script, "sh", out, QXCONV_PROGRAM, "--batch",
                                    "--type", "bmp", "--output", out, in});
        // Exit 77 from a failed mount, or a message from unshare itself, means the small file
        // system could not be made, so the test is skipped rather than failed.
        if (r.status == 77 || r.errLines.value(0).startsWith("unshare:"))
            QSKIP("no permission to mount a small file system here");
        QCOMPARE(r.status, 1);
        QVERIFY2(r.errLines.join('\n').contains("No space left on device"),
                 qPrintable(r.errLines.join('\n')));
        QVERIFY(r.out.contains("Conversion stopped: "));
        // Fewer than eight "Reading " lines shows the batch stopped instead of decoding every
        // file.
        QVERIFY(r.out.count("Reading ") < 8);
        // The last error line is the summary of files not converted.
        QVERIFY(r.errLines.last().contains("files not converted"));
    }

    // Bombs and damaged files among good photos: refused or failed with their
    // reasons, the rest converted. (bench_convert measures the memory this
    // batch takes.)
    void hostileBatchRefusesOnlyTheBadFiles() {
        QVERIFY(Fixtures::writeFile(in + "/a-claims.jpg", Fixtures::jpegClaiming(65500, 65500)));
        QVERIFY(Fixtures::writeFile(in + "/b-bomb.png", Fixtures::pixelBomb(12000, 12000)));
        QVERIFY(Fixtures::writeFile(in + "/d-big.png", Fixtures::pixelBomb(4500, 4500)));
        QVERIFY(Fixtures::writeFile(in + "/e-cut.jpg", Fixtures::damagedJpeg("cut in half")));
        for (int i = 0; i < 3; ++i)
            QVERIFY(
                Fixtures::writePicture(in + QString("/f-photo%1.jpg").arg(i), 2000, 1500, "JPEG"));
        // The output type defaults to JPEG; every picture is fitted to 360 x 480.
        const Run r = qxconv({"--batch", "--size", "360x480", "--output", out, in});
        QCOMPARE(r.status, 1);
        const QString errors = r.errLines.join('\n');
        // Only three refusals. The 65500 x 65500 claim fails on its memory estimate, the 12000 x
        // 12000 bomb on its pixel count, and the cut JPEG as damaged. The 4500 x 4500 picture
        // stays under the limit and is converted.
        QCOMPARE(r.errLines.size(), 3);
        QVERIFY2(errors.contains("a-claims.jpg: 转换这张图片约需"), qPrintable(errors));
        QVERIFY(errors.contains("b-bomb.png: 图片有 12000 x 12000 像素，超过了"));
        QVERIFY(errors.contains("e-cut.jpg: 图片已损坏："));
        QVERIFY(QFile::exists(out + "/d-big.jpg"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(QFile::exists(out + QString("/f-photo%1.jpg").arg(i)));
    }
};

// A main without a GUI application, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_qxconv_cli.moc"
