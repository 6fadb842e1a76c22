// Texts, size coupling, choices, the profile file and the command line's options.
#include "imaging/magickenv.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/commandline.h"
#include "qxconv/core/converterprofile.h"
#include "qxconv/core/programfiles.h"
#include "qxconv/core/sizecoupling.h"
#include "qxconv/core/targetchoices.h"
#include "tests/qxconv/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qxconv;

// Each slot named x_data fills a table with QTest::addColumn and newRow, and QTest then runs the
// slot x once per row, with QFETCH pulling that row's values. Slots without a _data partner run
// once.
class TestTexts : public QObject {
    Q_OBJECT

private slots:
    // Only the depths 1, 4, 8, 16, 24 and 32 have labels of their own. The rows for 12 and 0
    // expect "Unknown", so any other depth is expected to fall back to that text.
    void colorCountText_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "2";
        QTest::newRow("4") << 4 << "16";
        QTest::newRow("8") << 8 << "256";
        // At 16 bits the count is written in full with a thousands comma. From 24 bits on it is
        // written in millions.
        QTest::newRow("16") << 16 << "65,536";
        QTest::newRow("24") << 24 << "16 Million";
        QTest::newRow("32") << 32 << "32 Million";
        QTest::newRow("12") << 12 << "Unknown";
        QTest::newRow("0") << 0 << "Unknown";
    }

    void colorCountText() {
        QFETCH(int, bits);
        QFETCH(QString, text);
        // QCOMPARE needs the exact string, so the spelling, the comma and the capitals are all
        // part of what ColorCountText must return.
        QCOMPARE(ColorCountText(bits), text);
    }

    // The maximum is a width in display columns, not a count of characters. A text whose width
    // equals the maximum is kept whole, so the limit is inclusive.
    void shortenMiddle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short enough") << "Source Folder: /a" << 70 << "Source Folder: /a";
        // 70 characters of width 1 fill exactly 70 columns and come back unchanged.
        QTest::newRow("exactly 70") << QString(70, 'x') << 70 << QString(70, 'x');
        // 80 characters against a maximum of 70: 33 + 3 for "..." + 34 = 70 columns, with the
        // extra column going to the tail. In the wide row, 10 characters of width 2 make 20
        // columns; the result is 2 + 3 + 4 = 9 columns, one under the limit, because a wide
        // character cannot be split.
        QTest::newRow("cut in the middle") << QString(40, 'a') + QString(40, 'b') << 70
                                           << QString(33, 'a') + "..." + QString(34, 'b');
        // Chinese characters count two: 10 of them are 20 wide.
        QTest::newRow("wide characters")
            << QString(10, QChar(0x56FE)) << 10
            << QString(1, QChar(0x56FE)) + "..." + QString(2, QChar(0x56FE));
    }

    void shortenMiddle() {
        QFETCH(QString, text);
        QFETCH(int, maximum);
        QFETCH(QString, expected);
        QCOMPARE(ShortenMiddle(text, maximum), expected);
    }

    // The expected results use a forward slash. One is added only when the path does not already
    // end with it, and an empty path becomes "/" alone.
    void trailingSeparator() {
        QCOMPARE(WithTrailingBackslash("/a/b"), QString("/a/b/"));
        QCOMPARE(WithTrailingBackslash("/a/b/"), QString("/a/b/"));
        QCOMPARE(WithTrailingBackslash(""), QString("/"));
    }

    // An existing extension (".exe") is replaced by the suffix, and a name without one simply gets
    // it appended.
    void siblingFiles() {
        QCOMPARE(siblingFile("/opt/v/qxconv", ".ini"), QString("/opt/v/qxconv.ini"));
        QCOMPARE(siblingFile("/opt/v/qxconv.exe", ".log"), QString("/opt/v/qxconv.log"));
    }

    // A new SizeCoupling has syncing set, and while it is set no partner value is returned, so
    // loading both boxes does not make one rewrite the other. With the reference 1024 x 768, width
    // 512 gives 512 * 768 / 1024 = 384 and back again. When the second argument is false, nothing
    // is returned.
    void sizeCoupling() {
        SizeCoupling c;
        QVERIFY(!c.heightForWidth(100, true)); // still syncing after creation
        c.syncing = false;
        c.setReference(1024, 768);
        QCOMPARE(*c.heightForWidth(512, true), 384);
        QCOMPARE(*c.widthForHeight(384, true), 512);
        QVERIFY(!c.heightForWidth(512, false));
        // With the 640 x 480 fallback, 320 * 480 / 640 = 240.
        c.setReference(0, 0); // nothing previewed yet: 640 x 480
        QCOMPARE(*c.heightForWidth(320, true), 240);
        c.setReference(4, 1); // halves go to the even number
        // Against the reference 4 x 1, width 2 gives 0.5, which rounds to 0; width 6 gives 1.5,
        // which rounds to 2.
        QCOMPARE(*c.heightForWidth(2, true), 0);
        QCOMPARE(*c.heightForWidth(6, true), 2);
    }

    // jpegQuality is an index into the 25-item list, not a percentage: index 7 becomes quality 15,
    // and kDefaultJpegQuality indexes the "90" item.
    void choicesBecomeOptions() {
        TargetChoices c;
        QCOMPARE(jpegQualityItems().size(), 25);
        QCOMPARE(jpegQualityItems()[kDefaultJpegQuality], QString("90"));
        c.jpegQuality = 7;
        // A width that is not a number becomes 0, and the blanks around " 480 " are trimmed before
        // it is read.
        c.width = "abc";
        c.height = " 480 ";
        c.filter = -1;
        Imaging::ConvertOptions o = toConvertOptions(c);
        QCOMPARE(o.type, Imaging::OutputType::Jpeg);
        QCOMPARE(o.jpegQuality, 15);
        QCOMPARE(o.width, 0);
        QCOMPARE(o.height, 480);
        // A filter index of -1 turns resizing off whatever the sizes are, while index 5 below
        // picks Exact resizing with Lanczos3. An outputColor of -1 leaves the colour as it is.
        QCOMPARE(o.resize, Imaging::ResizeMode::Off); // no filter chosen
        QCOMPARE(o.tiffCompression, Imaging::TiffCompression::Lzw);
        c.filter = 5;
        c.outputColor = -1;
        o = toConvertOptions(c);
        QCOMPARE(o.resize, Imaging::ResizeMode::Exact);
        QCOMPARE(o.filter, Imaging::ResampleFilter::Lanczos3);
        QCOMPARE(o.color, Imaging::ColorMode::Unchanged);
    }

    // The temporary folder is empty, so the load reads a file that does not exist. Every field
    // must then come back at its default: window at 10,10, state 0, the four flags on, colour
    // index 5, size 360 x 480.
    void profileDefaults() {
        QTemporaryDir dir;
        const ConverterProfile p = ConverterProfile::load(dir.filePath("qxconv.ini"));
        QCOMPARE(p.left, 10);
        QCOMPARE(p.top, 10);
        QCOMPARE(p.windowState, 0);
        QVERIFY(p.aspectRatio && p.dither && p.quantize && p.resizeOutput);
        QCOMPARE(p.outputColor, 5);
        QCOMPARE(p.width, 360);
        QCOMPARE(p.height, 480);
        QVERIFY(p.outputFolder.endsWith("converted"));
    }

    // Top is negative and the folder holds non-ASCII characters, so both must survive a save and
    // load. quantize and aspectRatio are never set here, so they come back at their default, true.
    void profileRoundTrip() {
        QTemporaryDir dir;
        const QString file = dir.filePath("qxconv.ini");
        ConverterProfile p;
        p.left = 50;
        p.top = -20;
        p.windowState = 2;
        p.dither = false;
        p.resizeOutput = false;
        p.outputColor = 4;
        p.width = 1024;
        p.height = 768;
        p.outputFolder = "/srv/图片/out";
        QVERIFY(p.save(file));
        const ConverterProfile q = ConverterProfile::load(file);
        QCOMPARE(q.left, 50);
        QCOMPARE(q.top, -20);
        QCOMPARE(q.windowState, 2);
        QVERIFY(!q.dither && q.quantize && !q.resizeOutput && q.aspectRatio);
        QCOMPARE(q.outputColor, 4);
        QCOMPARE(q.width, 1024);
        QCOMPARE(q.height, 768);
        QCOMPARE(q.outputFolder, QString("/srv/图片/out"));
        // sections and flags as written
        const QSettings s(file, QSettings::IniFormat);
        QCOMPARE(s.value("Configure/Dither").toString(), QString("0"));
        QCOMPARE(s.value("Configure/Aspect Ratio").toString(), QString("1"));
        QCOMPARE(s.value("Form/Window State").toInt(), 2);
    }

    // The file is written by hand. Quantize=7 must read as true, so any non-zero number counts as
    // on and only 0 as off. "Dimensions%20Width" is the escaped spelling of the key and is
    // accepted; Height is absent and keeps 480.
    void profileFlagsReadAsNumbers() {
        QTemporaryDir dir;
        const QString file = dir.filePath("qxconv.ini");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Configure]\nDither=0\nQuantize=7\nDimensions%20Width=800\n");
        f.close();
        const ConverterProfile p = ConverterProfile::load(file);
        QVERIFY(!p.dither);
        QVERIFY(p.quantize);
        QCOMPARE(p.width, 800);
        QCOMPARE(p.height, 480);
    }

    // Keys are written as spelled, blanks and all; both spellings are read.
    void profileKeysAsSpelled() {
        // The file is checked as raw bytes. Lines end in CRLF, keys keep real blanks, and the
        // folder's single backslash is written unescaped.
        QTemporaryDir dir;
        const QString file = dir.filePath("qxconv.ini");
        ConverterProfile p;
        p.outputFolder = "c:\\temp";
        QVERIFY(p.save(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const char* line :
             {"[Form]\r\n", "Window State=0\r\n", "[Configure]\r\n", "Aspect Ratio=1\r\n",
              "Resize Output=1\r\n", "Dimensions Width=360\r\n", "Dimensions Height=480\r\n",
              "Output Folder=c:\\temp\r\n"})
            QVERIFY2(text.contains(line), line);
        QVERIFY(!text.contains("%20"));
        // The unescaped backslash is read back as one backslash, so the path is unchanged.
        QCOMPARE(ConverterProfile::load(file).outputFolder, QString("c:\\temp"));
        f.close();
        // Opening WriteOnly truncates the file. The new text has a lower-case section name and one
        // escaped key, and both values must still be read as off.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[configure]\r\nAspect%20Ratio=0\r\nResize Output=0\r\n");
        f.close();
        const ConverterProfile q = ConverterProfile::load(file);
        QVERIFY(!q.aspectRatio && !q.resizeOutput);
    }

    // Each message follows the form "program: reason `file' @ location". Only the reason phrase
    // picks the plain text; the program name, the quoted file and the location never matter, as
    // the differing prefixes and empty quotes show.
    void plainReasons_data() {
        QTest::addColumn<QString>("magick");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero size")
            << "qxconv: negative or zero image size `' @ error/image.c/SetImageExtent/2599"
            << "文件中图片的宽或高为零";
        QTest::newRow("header") << "tst: improper image header `x.png' @ error/png.c/ReadPNGImage/1"
                                << "文件开头不像这种类型的图片";
        QTest::newRow("memory")
            << "qxconv: cache resources exhausted `' @ error/cache.c/OpenPixelCache/1"
            << "内存不足，无法处理这么大的图片";
        // An unknown reason is kept, stripped of prefix, file and location, inside the general
        // error text.
        QTest::newRow("unknown kept") << "qxconv: something new `a.tga' @ error/tga.c/Read/9"
                                      << "图片处理出错（something new）";
        // Extra detail after the phrase "Not a JPEG file" still matches that phrase.
        QTest::newRow("not a JPEG")
            << "qxconv: Not a JPEG file: starts with 0x89 0x50 `a.jpg' @ error/jpeg.c/Read/1"
            << "文件内容不是 JPEG 图片";
    }

    void plainReasons() {
        QFETCH(QString, magick);
        QFETCH(QString, plain);
        QCOMPARE(Imaging::plainReason(magick), plain);
    }

    // Magick is initialised in the data slot because it runs before the test slot and the fixtures
    // encode pictures here. An empty reason means the file is read as a picture.
    void picturesAreKnownByContent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // empty: read as a picture
        Magick::InitializeMagick(nullptr);
        const QByteArray png = Fixtures::encode(Fixtures::colourful(30, 20), "PNG");
        const QByteArray jpeg = Fixtures::encode(Fixtures::colourful(30, 20), "JPEG");
        // The type is decided by the content, not the name: a PNG named .jpg, a JPEG named .png
        // and a PNG with no extension are all accepted.
        QTest::newRow("PNG named .jpg") << "a.jpg" << png << "";
        QTest::newRow("JPEG named .png") << "a.png" << jpeg << "";
        QTest::newRow("PNG without extension") << "photo" << png << "";
        // Text under a picture extension gets the "content is not a picture" reason. Under .txt,
        // which is no picture extension, the reason names the unsupported TXT type instead.
        QTest::newRow("text named .png") << "a.png" << QByteArray("hello\n") << "文件内容不是图片";
        QTest::newRow("text named .jpg") << "a.jpg" << QByteArray("hello\n") << "文件内容不是图片";
        QTest::newRow("text named .txt") << "a.txt" << QByteArray("hello\n") << "不支持 TXT 文件";
        // A small file claiming 30000 x 30000 pixels is refused by its stated size, and the
        // refusal quotes both dimensions.
        QTest::newRow("30000 x 30000 PNG") << "big.png" << Fixtures::pixelBomb(30000, 30000)
                                           << "图片有 30000 x 30000 像素，太大了";
    }

    void picturesAreKnownByContent() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(Fixtures::writeFile(dir.filePath(name), content));
        const Imaging::PictureProbe p = Imaging::probePicture(dir.filePath(name));
        QCOMPARE(p.reason, reason);
        // An accepted picture must report the fixtures' 30 x 20, whatever its name.
        if (reason.isEmpty())
            QCOMPARE(p.size, QSize(30, 20));
    }

    // a.png is created empty, so only its existence counts when the sources are listed. The folder
    // holds just that file, which gives two items. --keep-aspect together with --size gives Fit
    // resizing, and names such as "gray256", "TIFF_PACKBITS" and "Mitchell" map onto the enum
    // values checked below.
    void commandLineOptions() {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.png");
        QFile(a).open(QIODevice::WriteOnly);
        const CommandLine c = parseCommandLine({"--batch",
                                                "--type",
                                                "PNG",
                                                "--color",
                                                "gray256",
                                                "--size",
                                                "300x200",
                                                "--keep-aspect",
                                                "--rotate",
                                                "270",
                                                "--brightness",
                                                "-20",
                                                "--contrast",
                                                "15",
                                                "--quality",
                                                "70",
                                                "--tiff-compression",
                                                "TIFF_PACKBITS",
                                                "--png-compression",
                                                "9",
                                                "--filter",
                                                "Mitchell",
                                                "--output",
                                                dir.filePath("out"),
                                                a,
                                                dir.path()});
        // On failure, QVERIFY2 prints the parser's own error text.
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        const Imaging::ConvertOptions& o = c.request.options;
        QCOMPARE(o.type, Imaging::OutputType::Png);
        QCOMPARE(o.color, Imaging::ColorMode::Gray256);
        QCOMPARE(o.resize, Imaging::ResizeMode::Fit);
        QCOMPARE(QSize(o.width, o.height), QSize(300, 200));
        QCOMPARE(o.rotation, 270);
        QCOMPARE(o.brightness, -20);
        QCOMPARE(o.contrast, 15);
        QCOMPARE(o.jpegQuality, 70);
        QCOMPARE(o.tiffCompression, Imaging::TiffCompression::PackBits);
        QCOMPARE(o.pngCompression, 9);
        QCOMPARE(o.filter, Imaging::ResampleFilter::Mitchell);
        QCOMPARE(c.request.items.size(), 2); // the file, and the folder's one file
    }

    // Each row gives a fragment that the error must contain, not the whole message. Where there is
    // a fragment, the message lists what is accepted: the size form 640x480, the turns 90, 180 or
    // 270, and the types starting "bmp, jpg".
    void commandLineMistakes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("no --batch") << QStringList{"--output", "o", "x"} << "--batch";
        QTest::newRow("no output") << QStringList{"--batch", "x"} << "--output";
        QTest::newRow("no sources") << QStringList{"--batch", "--output", "o"} << "no files";
        QTest::newRow("bad size") << QStringList{"--batch", "--size", "big", "--output", "o", "x"}
                                  << "640x480";
        QTest::newRow("bad turn") << QStringList{"--batch", "--rotate", "45", "--output", "o", "x"}
                                  << "90, 180 or 270";
        QTest::newRow("bad type") << QStringList{"--batch", "--type", "heic", "--output", "o", "x"}
                                  << "bmp, jpg";
        QTest::newRow("unknown") << QStringList{"--batch", "--fast", "--output", "o", "x"}
                                 << "unknown option --fast";
        // "--output" is the last argument, so it has no value to take.
        QTest::newRow("missing value")
            << QStringList{"--batch", "x", "--output"} << "needs a value";
        QTest::newRow("aspect without size")
            << QStringList{"--batch", "--keep-aspect", "--output", "o", "x"} << "needs --size";
        QTest::newRow("missing source")
            << QStringList{"--batch", "--output", "o", "/no/such/file.jpg"} << "no such file";
    }

    // Only containment is checked, so the wording around each fragment can change without breaking
    // these rows.
    void commandLineMistakes() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const CommandLine c = parseCommandLine(args);
        QVERIFY2(c.error.contains(said), qPrintable(c.error));
    }

    // Anything not given on the command line comes from the profile. Colour index 5 becomes
    // TrueColor, the default Resize Output flag becomes Exact resizing at 640, and the profile's
    // folder is used because no --output is given. That folder is compared in native separators.
    void commandLineTakesAProfile() {
        QTemporaryDir dir;
        ConverterProfile p;
        p.outputColor = 5;
        p.width = 640;
        p.height = 480;
        p.outputFolder = dir.filePath("from-profile");
        QVERIFY(p.save(dir.filePath("qxconv.ini")));
        QFile(dir.filePath("a.png")).open(QIODevice::WriteOnly);
        const CommandLine c = parseCommandLine(
            {"--batch", "--profile", dir.filePath("qxconv.ini"), dir.filePath("a.png")});
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        QCOMPARE(c.request.options.color, Imaging::ColorMode::TrueColor);
        QCOMPARE(c.request.options.resize, Imaging::ResizeMode::Exact);
        QCOMPARE(c.request.options.width, 640);
        QCOMPARE(c.request.outputFolder, QDir::toNativeSeparators(dir.filePath("from-profile")));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because no widget is
// created here.
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_qxconv_texts.moc"
