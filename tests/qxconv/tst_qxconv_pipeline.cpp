// Converting single pictures: formats, colour modes, sizes, tone, failures.
#include "imaging/magickenv.h"
#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"
#include "imaging/pixelbudget.h"
#include "tests/qxconv/fixtures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Imaging;
using Status = ConvertResult::Status;

// Registers the enums with the meta-type system so QTest data columns can carry them.
Q_DECLARE_METATYPE(Imaging::OutputType)
Q_DECLARE_METATYPE(Imaging::ColorMode)
Q_DECLARE_METATYPE(Imaging::TiffCompression)

class TestPipeline : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString source; // 64 x 48 colourful PNG

    QString path(const QString& name) const { return dir.filePath(name); }

    // Reads a pixel of a PNG output with Qt's own reader.
    static QColor pixelOf(const QString& file, int x, int y) {
        return QImage(file).pixelColor(x, y);
    }

private slots:
    // Runs once before all tests. The 64 x 48 source is shared, and tests write their outputs
    // under other names in the same directory.
    void initTestCase() {
        QVERIFY(dir.isValid());
        source = path("source.png");
        QVERIFY(Fixtures::writePicture(source, 64, 48));
    }

    void typesAndColourModes_data() {
        QTest::addColumn<OutputType>("type");
        QTest::addColumn<ColorMode>("mode");
        QTest::addColumn<QByteArray>("magick");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("samples");
        // Expected values read back from the written header: bits per sample, samples per pixel
        // and palette entries. Rows whose output has no palette expect 0.
        QTest::addColumn<int>("palette");

        QTest::newRow("bmp black and white")
            << OutputType::Bmp << ColorMode::BlackWhite << QByteArray("BMP") << 1 << 1 << 2;
        QTest::newRow("bmp 16 grey")
            << OutputType::Bmp << ColorMode::Gray16 << QByteArray("BMP") << 4 << 1 << 16;
        QTest::newRow("bmp 256 grey")
            << OutputType::Bmp << ColorMode::Gray256 << QByteArray("BMP") << 8 << 1 << 256;
        QTest::newRow("bmp 16 colours")
            << OutputType::Bmp << ColorMode::Colors16 << QByteArray("BMP") << 4 << 1 << 16;
        QTest::newRow("bmp 256 colours")
            << OutputType::Bmp << ColorMode::Colors256 << QByteArray("BMP") << 8 << 1 << 256;
        QTest::newRow("bmp true colour")
            << OutputType::Bmp << ColorMode::TrueColor << QByteArray("BMP") << 8 << 3 << 0;
        QTest::newRow("bmp 32 bit")
            << OutputType::Bmp << ColorMode::Bit32 << QByteArray("BMP") << 8 << 4 << 0;
        QTest::newRow("jpeg 256 grey")
            << OutputType::Jpeg << ColorMode::Gray256 << QByteArray("JPEG") << 8 << 1 << 0;
        QTest::newRow("jpeg true colour")
            << OutputType::Jpeg << ColorMode::TrueColor << QByteArray("JPEG") << 8 << 3 << 0;
        // JPEG stores no alpha, so a 32-bit request comes back with three samples.
        QTest::newRow("jpeg 32 bit")
            << OutputType::Jpeg << ColorMode::Bit32 << QByteArray("JPEG") << 8 << 3 << 0;
        // Black-and-white PNG is expected as 1-bit grey with no palette, unlike the 2-entry
        // palettes of the BMP, GIF and PCX rows.
        QTest::newRow("png black and white")
            << OutputType::Png << ColorMode::BlackWhite << QByteArray("PNG") << 1 << 1 << 0;
        QTest::newRow("png 16 grey")
            << OutputType::Png << ColorMode::Gray16 << QByteArray("PNG") << 4 << 1 << 0;
        QTest::newRow("png 16 colours")
            << OutputType::Png << ColorMode::Colors16 << QByteArray("PNG") << 4 << 1 << 16;
        QTest::newRow("png true colour")
            << OutputType::Png << ColorMode::TrueColor << QByteArray("PNG") << 8 << 3 << 0;
        QTest::newRow("png 32 bit")
            << OutputType::Png << ColorMode::Bit32 << QByteArray("PNG") << 8 << 4 << 0;
        QTest::newRow("tiff black and white")
            << OutputType::Tiff << ColorMode::BlackWhite << QByteArray("TIFF") << 1 << 1 << 0;
        QTest::newRow("tiff 16 grey")
            << OutputType::Tiff << ColorMode::Gray16 << QByteArray("TIFF") << 4 << 1 << 0;
        QTest::newRow("tiff 256 colours")
            << OutputType::Tiff << ColorMode::Colors256 << QByteArray("TIFF") << 8 << 1 << 256;
        QTest::newRow("tiff 32 bit")
            << OutputType::Tiff << ColorMode::Bit32 << QByteArray("TIFF") << 8 << 4 << 0;
        QTest::newRow("gif black and white")
            << OutputType::Gif << ColorMode::BlackWhite << QByteArray("GIF") << 1 << 1 << 2;
        QTest::newRow("gif 16 colours")
            << OutputType::Gif << ColorMode::Colors16 << QByteArray("GIF") << 4 << 1 << 16;
        // GIF holds only palette images, so true colour is written as 8-bit indices into 256
        // entries.
        QTest::newRow("gif true colour")
            << OutputType::Gif << ColorMode::TrueColor << QByteArray("GIF") << 8 << 1 << 256;
        QTest::newRow("pcx black and white")
            << OutputType::Pcx << ColorMode::BlackWhite << QByteArray("PCX") << 1 << 1 << 2;
        QTest::newRow("pcx 256 colours")
            << OutputType::Pcx << ColorMode::Colors256 << QByteArray("PCX") << 8 << 1 << 256;
        QTest::newRow("pcx true colour")
            << OutputType::Pcx << ColorMode::TrueColor << QByteArray("PCX") << 8 << 3 << 0;
        QTest::newRow("tga 256 grey")
            << OutputType::Tga << ColorMode::Gray256 << QByteArray("TGA") << 8 << 1 << 0;
        QTest::newRow("tga true colour")
            << OutputType::Tga << ColorMode::TrueColor << QByteArray("TGA") << 8 << 3 << 0;
        QTest::newRow("ico 16 colours")
            << OutputType::Ico << ColorMode::Colors16 << QByteArray("ICO") << 4 << 1 << 16;
        QTest::newRow("ico 256 grey")
            << OutputType::Ico << ColorMode::Gray256 << QByteArray("ICO") << 8 << 1 << 256;
    }

    void typesAndColourModes() {
        QFETCH(OutputType, type);
        QFETCH(ColorMode, mode);
        QFETCH(QByteArray, magick);
        QFETCH(int, bits);
        QFETCH(int, samples);
        QFETCH(int, palette);

        ConvertOptions o;
        o.type = type;
        o.color = mode;
        const QString out = path("typed" + outputExtension(type));
        const ConvertResult r = convertPicture(source, out, o);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        const PictureInfo info = readPictureInfo(out);
        QVERIFY2(info.valid, qPrintable(info.error));
        // Only a prefix of the reported format name is compared, so a variant such as BMP3 still
        // matches "BMP".
        QCOMPARE(info.magick.left(magick.size()), magick);
        // No resize is set, so the 64 x 48 size must survive every type and mode.
        QCOMPARE(info.width, 64);
        QCOMPARE(info.height, 48);
        QCOMPARE(info.header.bitsPerSample, bits);
        QCOMPARE(info.header.samplesPerPixel, samples);
        QCOMPARE(info.header.paletteEntries, palette);
    }

    void blackAndWhiteHasTwoColours() {
        ConvertOptions o;
        o.type = OutputType::Png;
        o.color = ColorMode::BlackWhite;
        QVERIFY(convertPicture(source, path("bw.png"), o).ok());
        Magick::Image image(path("bw.png").toStdString());
        // totalColors counts distinct colours. At most two shows the pixels themselves were
        // reduced, not only the header.
        QVERIFY(image.totalColors() <= 2);
    }

    void sizes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QSize>("expected");
        // ResizeMode is carried as an int and cast back in sizes(), because it has no
        // Q_DECLARE_METATYPE here.
        QTest::newRow("exact ignores proportions")
            << int(ResizeMode::Exact) << false << QSize(36, 48) << QSize(36, 48);
        // Exact makes 36 x 48 first, and the quarter turn then swaps it to 48 x 36, so rotation is
        // applied after resizing.
        QTest::newRow("exact then rotated swaps")
            << int(ResizeMode::Exact) << true << QSize(36, 48) << QSize(48, 36);
        // Fit scales 64 x 48 by min(32/64, 32/48) = 1/2, giving 32 x 24.
        QTest::newRow("fit keeps proportions")
            << int(ResizeMode::Fit) << false << QSize(32, 32) << QSize(32, 24);
        // min(128/64, 128/96) = 2 gives 128 x 96: Fit enlarges as well as shrinks.
        QTest::newRow("fit may enlarge")
            << int(ResizeMode::Fit) << false << QSize(128, 128) << QSize(128, 96);
        // A zero width leaves the picture at its own size, even in Exact mode.
        QTest::newRow("zero size leaves it")
            << int(ResizeMode::Exact) << false << QSize(0, 48) << QSize(64, 48);
        // An empty QSize gives -1 for both sides, which goes unused since resizing is off. The
        // turn alone makes 48 x 64.
        QTest::newRow("rotation alone") << int(ResizeMode::Off) << true << QSize() << QSize(48, 64);
    }

    void sizes() {
        QFETCH(int, mode);
        QFETCH(bool, rotate);
        QFETCH(QSize, target);
        QFETCH(QSize, expected);
        ConvertOptions o;
        o.type = OutputType::Png;
        o.resize = ResizeMode(mode);
        o.width = target.width();
        o.height = target.height();
        o.rotation = rotate ? 90 : 0;
        QVERIFY(convertPicture(source, path("sized.png"), o).ok());
        const PictureInfo info = readPictureInfo(path("sized.png"));
        QCOMPARE(QSize(info.width, info.height), expected);
    }

    void uprightSizes_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<OutputType>("type"); // JPEG written straight, PNG through ImageMagick
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<QPoint>("red"); // where the stored left half ends up, upright
        // Stored 400 x 300, left half red.
        for (OutputType t : {OutputType::Jpeg, OutputType::Png}) {
            const char* kind = t == OutputType::Jpeg ? "jpeg" : "png";
            // Orientation 1 keeps the stored layout, so the red left half is sampled at (100,
            // 150).
            QTest::addRow("%s as stored", kind) << 1 << t << QSize(400, 300) << QPoint(100, 150);
            // Orientation 3 is a half turn, so red moves to the right half, sampled at (300, 150).
            QTest::addRow("%s upside down", kind) << 3 << t << QSize(400, 300) << QPoint(300, 150);
            // Orientation 6 shows the stored 400 x 300 picture upright as 300 x 400, with the
            // stored left half on top, sampled at (150, 100).
            QTest::addRow("%s turned clockwise", kind)
                << 6 << t << QSize(300, 400) << QPoint(150, 100);
            // Orientation 8 puts the stored left half at the bottom, sampled at (150, 300).
            QTest::addRow("%s turned counter-clockwise", kind)
                << 8 << t << QSize(300, 400) << QPoint(150, 300);
        }
    }

    // Sizes everywhere are the upright size: the description, the resize
    // target and the written picture; nothing is stretched across.
    void uprightSizes() {
        QFETCH(int, orientation);
        QFETCH(OutputType, type);
        QFETCH(QSize, upright);
        QFETCH(QPoint, red);
        const QString in = path(QStringLiteral("turned%1.jpg").arg(orientation));
        QVERIFY(Fixtures::writeFile(
            in, Fixtures::withExifOrientation(Fixtures::halvesJpeg(400, 300), orientation)));
        const PictureInfo info = readPictureInfo(in);
        // readPictureInfo must already report the upright size, before any conversion.
        QCOMPARE(QSize(info.width, info.height), upright);
        ConvertOptions o;
        o.type = type;
        o.resize = ResizeMode::Exact; // the size boxes hold the upright size
        o.width = upright.width();
        o.height = upright.height();
        const QString out = path("upright" + outputExtension(type));
        const ConvertResult r = convertPicture(in, out, o);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        const QImage written(out);
        // An Exact resize to the upright size changes nothing. A picture stretched across would
        // show as a wrong size or a wrong colour at the sample point.
        QCOMPARE(written.size(), upright);
        const QColor c = written.pixelColor(red);
        // The thresholds allow for JPEG loss: more than 200 red and less than 60 blue count as
        // red.
        QVERIFY2(c.red() > 200 && c.blue() < 60, qPrintable(c.name()));
        // The preview must be upright too. Only the landscape or portrait shape of the 80 x 80
        // preview is compared.
        const QSize shown = previewOf(in, QSize(80, 80)).image.size();
        QCOMPARE(shown.width() > shown.height(), upright.width() > upright.height());
    }

    void fillAndDensity_data() {
        QTest::addColumn<OutputType>("type");
        QTest::addColumn<int>("dpi");
        QTest::newRow("jpeg") << OutputType::Jpeg << 200;
        QTest::newRow("png") << OutputType::Png << 150;
    }

    // Fill covers the target and cuts around the centre; the resolution asked
    // for is written into the file.
    void fillAndDensity() {
        QFETCH(OutputType, type);
        QFETCH(int, dpi);
        const QString in = path("wide.jpg");
        // 400 x 100, with the left half red and the right half blue.
        QVERIFY(Fixtures::writeFile(in, Fixtures::halvesJpeg(400, 100)));
        ConvertOptions o;
        o.type = type;
        // Fill scales 400 x 100 by max(50/400, 50/100) = 1/2 to 200 x 50, then cuts the central 50
        // x 50, columns 75 to 124.
        o.resize = ResizeMode::Fill;
        o.width = 50;
        o.height = 50;
        o.dpi = dpi;
        const QString out = path("filled" + outputExtension(type));
        QVERIFY(convertPicture(in, out, o).ok());
        const PictureInfo info = readPictureInfo(out);
        QCOMPARE(QSize(info.width, info.height), QSize(50, 50));
        // The requested dots per inch must be read back from the written file.
        QCOMPARE(info.dpi, dpi);
        const QImage written(out); // the middle of 200 x 50: red left, blue right
        // Output column 5 is column 80 of the scaled picture, inside the red half (columns 0 to
        // 99). Column 45 is column 120, inside the blue half.
        QVERIFY(written.pixelColor(5, 25).red() > 200);
        QVERIFY(written.pixelColor(45, 25).blue() > 200);
    }

    void damagedJpegs_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("named"); // a word of the reason
        QTest::newRow("cut in half") << "cut in half"
                                     << "截断";
        QTest::newRow("no end marker") << "no end marker"
                                       << "结束标记";
        QTest::newRow("garbage after the header") << "garbage"
                                                  << "错乱";
    }

    // A damaged picture is never a success, whichever way it is converted.
    void damagedJpegs() {
        QFETCH(QString, how);
        QFETCH(QString, named);
        const QString in = path("damaged.jpg");
        QVERIFY(Fixtures::writeFile(in, Fixtures::damagedJpeg(how)));
        // A JPEG target and a GIF target must both report the damage as Damaged.
        for (OutputType type : {OutputType::Jpeg, OutputType::Gif}) {
            ConvertOptions o;
            o.type = type;
            // encodePicture is given no output path. Only its status and reason are checked.
            const ConvertResult r = encodePicture(in, o);
            QCOMPARE(r.status, Status::Damaged);
            QVERIFY2(r.reason.contains(named), qPrintable(r.reason));
        }
        // A whole, dense JPEG must still pass, so the damage check does not refuse sound files.
        QVERIFY(Fixtures::writeFile(path("whole.jpg"), Fixtures::denseJpeg()));
        QVERIFY(encodePicture(path("whole.jpg"), ConvertOptions()).ok());
    }

    void damagedPngIsDamaged() {
        const QByteArray png = Fixtures::encode(Fixtures::colourful(200, 150), "PNG");
        // Only the first half of a 200 x 150 PNG is written.
        QVERIFY(Fixtures::writeFile(path("cut.png"), png.left(png.size() / 2)));
        ConvertOptions o;
        o.type = OutputType::Bmp;
        const ConvertResult r = encodePicture(path("cut.png"), o);
        QCOMPARE(r.status, Status::Damaged);
        QVERIFY(!r.reason.isEmpty());
    }

    // Every conversion reserves what it will need from one budget before it
    // decodes: a picture that would need more than all of it is refused at
    // once, while the same picture shrunk while reading passes.
    void pixelBudget() {
        PixelBudget& budget = PixelBudget::shared();
        // Saved so the shared budget can be put back after the capacity is lowered.
        const quint64 capacity = budget.capacity();
        // Starts the peak afresh, so the later peak check covers only this test's conversions.
        budget.resetPeak();
        QVERIFY(Fixtures::writeFile(path("claims.jpg"), Fixtures::jpegClaiming(65500, 65500)));
        ConvertOptions o;
        o.resize = ResizeMode::Fit;
        o.width = 360;
        o.height = 480;
        const ConvertResult huge = encodePicture(path("claims.jpg"), o);
        // The 65500 x 65500 claim needs more than the whole budget. It is refused as TooLarge even
        // with a small Fit target, and the reason states the need in MB.
        QCOMPARE(huge.status, Status::TooLarge);
        QVERIFY2(huge.reason.contains("MB"), qPrintable(huge.reason));
        // A preview of the same file is refused too, giving a null image.
        QVERIFY(previewOf(path("claims.jpg"), QSize(236, 176)).image.isNull());

        budget.setCapacity(6 << 20); // 6 MB
        QVERIFY(Fixtures::writePicture(path("photo.jpg"), 1600, 1200, "JPEG"));
        o.width = 160;
        o.height = 120;
        // Fitting to 160 x 120 lets the 1600 x 1200 JPEG be decoded shrunk, which fits in 6 MB.
        const ConvertResult small = encodePicture(path("photo.jpg"), o);
        o.type = OutputType::Png;
        o.resize = ResizeMode::Off;
        // PNG output with no resize needs the full picture, which the 6 MB budget refuses.
        const ConvertResult whole = encodePicture(path("photo.jpg"), o);
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // shared budget small for later tests.
        budget.setCapacity(capacity);
        QVERIFY2(small.ok(), qPrintable(small.reason));
        QCOMPARE(whole.status, Status::TooLarge);
        // The peak never went past the lowered capacity. inUse of 0 shows every reservation was
        // given back.
        QVERIFY2(budget.peak() <= 6u << 20, qPrintable(QString::number(budget.peak())));
        QCOMPARE(budget.inUse(), quint64(0));
    }

    void budgetServesInOrder() {
        // A budget of its own, with capacity 100, apart from the shared one.
        PixelBudget budget(100);
        PixelBudget::Reservation a = budget.reserve(60);
        QVERIFY(a.ok());
        // 101 is more than the whole capacity, so it can never be granted and fails without
        // waiting.
        QVERIFY(!budget.reserve(101).ok()); // never fits: refused at once
        std::atomic<int> order{0};
        int bigAt = 0, smallAt = 0;
        std::thread big([&] {
            PixelBudget::Reservation r = budget.reserve(90); // waits for a
            bigAt = ++order;
        });
        // The small request starts only after the big one is queued, which fixes their order in
        // the queue.
        QTRY_COMPARE(budget.waiting(), 1); // the big one queues first
        std::thread small([&] {
            PixelBudget::Reservation r = budget.reserve(20); // would fit now, but queues behind
            smallAt = ++order;
        });
        // Releasing a frees all 100, so big's 90 is granted. Small's 20 would bring the total to
        // 110, so it waits until big's reservation ends with its lambda.
        a.release();
        big.join();
        small.join();
        // The counter shows the requests were served in the order they queued.
        QCOMPARE(bigAt, 1);
        QCOMPARE(smallAt, 2);
        QCOMPARE(budget.inUse(), quint64(0));
        QVERIFY(budget.peak() <= 100);
    }

    void rotationIsCounterClockwise() {
        // The top-right corner (red 255, green 0) comes to the top-left
        // after a quarter turn counter-clockwise.
        ConvertOptions o;
        o.type = OutputType::Png;
        o.color = ColorMode::TrueColor;
        o.rotation = 90;
        // A quarter turn counter-clockwise moves the source's top-right corner to (0, 0) of the
        // output.
        QVERIFY(convertPicture(source, path("turned.png"), o).ok());
        const QColor c = pixelOf(path("turned.png"), 0, 0);
        QVERIFY(c.red() > 240);
        QVERIFY(c.green() < 15);
    }

    void exifOrientationIsApplied() {
        Magick::Image image = Fixtures::colourful(40, 20);
        // RightTop orientation stored on a 40 x 20 TIFF. Applying it during conversion must give
        // 20 x 40.
        image.orientation(MagickCore::RightTopOrientation);
        QVERIFY(Fixtures::writeFile(path("oriented.tif"), Fixtures::encode(image, "TIFF")));
        ConvertOptions o;
        o.type = OutputType::Png;
        QVERIFY(convertPicture(path("oriented.tif"), path("upright.png"), o).ok());
        const PictureInfo info = readPictureInfo(path("upright.png"));
        QCOMPARE(QSize(info.width, info.height), QSize(20, 40));
    }

    void tone_data() {
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<int>("dark"); // the two grey levels after the step
        QTest::addColumn<int>("light");
        // Flat picture: left half 100, right half 150; mean 125.
        QTest::newRow("brighter") << 20 << 0 << 120 << 170;
        QTest::newRow("darker") << -20 << 0 << 80 << 130;
        QTest::newRow("more contrast") << 0 << 10 << 75 << 175;             // f = 2
        QTest::newRow("contrast held to the range") << 0 << 50 << 0 << 255; // f = 6
        QTest::newRow("less contrast") << 0 << -25 << 112 << 138;           // f = 1 - 5/10
    }

    void tone() {
        QFETCH(int, brightness);
        QFETCH(int, contrast);
        QFETCH(int, dark);
        QFETCH(int, light);
        // A 20 x 10 picture filled with grey level 100.
        Magick::Image image(Magick::Geometry(20, 10),
                            Magick::ColorRGB(100 / 255.0, 100 / 255.0, 100 / 255.0));
        image.fillColor(Magick::ColorRGB(150 / 255.0, 150 / 255.0, 150 / 255.0));
        // Paints columns 10 to 19, the right half, with grey level 150.
        image.draw(Magick::DrawableRectangle(10, 0, 19, 9));
        // PNG24 stores the grey levels as full RGB.
        QVERIFY(Fixtures::writeFile(path("flat.png"), Fixtures::encode(image, "PNG24")));
        ConvertOptions o;
        o.type = OutputType::Png;
        o.brightness = brightness;
        o.contrast = contrast;
        QVERIFY(convertPicture(path("flat.png"), path("toned.png"), o).ok());
        // The picture is grey, so the red of one side and the green of the other each give that
        // side's level. One level of slack allows for rounding.
        const int left = pixelOf(path("toned.png"), 2, 2).red();
        const int right = pixelOf(path("toned.png"), 17, 2).green();
        QVERIFY2(qAbs(left - dark) <= 1, qPrintable(QString::number(left)));
        QVERIFY2(qAbs(right - light) <= 1, qPrintable(QString::number(right)));
    }

    void writeParameters_data() {
        QTest::addColumn<TiffCompression>("compression");
        QTest::addColumn<int>("tag");
        // The tag is the TIFF Compression field value expected in the written header.
        QTest::newRow("none") << TiffCompression::None << 1;
        QTest::newRow("group 3") << TiffCompression::G3Fax1D << 3;
        QTest::newRow("group 4") << TiffCompression::G4Fax << 4;
        QTest::newRow("lzw") << TiffCompression::Lzw << 5;
        // 32773 is the TIFF Compression code for PackBits.
        QTest::newRow("packbits") << TiffCompression::PackBits << 32773;
    }

    void writeParameters() {
        QFETCH(TiffCompression, compression);
        QFETCH(int, tag);
        ConvertOptions o;
        o.type = OutputType::Tiff;
        o.tiffCompression = compression;
        QVERIFY(convertPicture(source, path("packed.tif"), o).ok());
        QCOMPARE(readPictureInfo(path("packed.tif")).header.tiffCompression, tag);
    }

    void jpegQualityIsKept() {
        // The same file is overwritten for each quality, and readPictureInfo must report the
        // quality that was asked for.
        for (int q : {40, 90}) {
            ConvertOptions o;
            o.jpegQuality = q;
            QVERIFY(convertPicture(source, path("q.jpg"), o).ok());
            QCOMPARE(readPictureInfo(path("q.jpg")).jpegQuality, q);
        }
    }

    void largeJpegShrinksWhileReading() {
        QVERIFY(Fixtures::writePicture(path("big.jpg"), 1600, 1200, "JPEG"));
        ConvertOptions o;
        o.resize = ResizeMode::Fit;
        o.width = 200;
        o.height = 200;
        o.pixelLimit = 400'000; // the whole picture would not pass, an eighth does
        const ConvertResult r = convertPicture(path("big.jpg"), path("small.jpg"), o);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        const PictureInfo info = readPictureInfo(path("small.jpg"));
        // 1600 x 1200 fitted into 200 x 200 scales by 1/8, giving 200 x 150.
        QCOMPARE(QSize(info.width, info.height), QSize(200, 150));
    }

    void failures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        // Rows with a non-picture name, or no extension, expect Unsupported. Rows named like
        // pictures whose content cannot be read expect ReadFailed.
        QTest::newRow("text file")
            << "notes.txt" << QByteArray("hello") << int(Status::Unsupported);
        QTest::newRow("no extension")
            << "README" << QByteArray("hello") << int(Status::Unsupported);
        QTest::newRow("not a jpeg")
            << "broken.jpg" << QByteArray("this is no picture") << int(Status::ReadFailed);
        QTest::newRow("empty png") << "empty.png" << QByteArray() << int(Status::ReadFailed);
        // Drawing-script text under a .png name must fail as a read rather than be interpreted by
        // its content.
        QTest::newRow("script named png")
            << "evil.png" << QByteArray("push graphic-context\nviewbox 0 0 1 1\n")
            << int(Status::ReadFailed);
    }

    void failures() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QVERIFY(Fixtures::writeFile(path(name), content));
        const QString out = path("failed.png");
        // Removes any earlier output, so the final existence check concerns only this conversion.
        QFile::remove(out);
        ConvertOptions o;
        o.type = OutputType::Png;
        const ConvertResult r = convertPicture(path(name), out, o);
        QCOMPARE(int(r.status), status);
        QVERIFY(!r.reason.isEmpty());
        // A failed conversion leaves no output file behind.
        QVERIFY(!QFile::exists(out));
    }

    void pixelBombIsRefused() {
        const QByteArray bomb = Fixtures::pixelBomb(12000, 12000);
        // The file is under 100,000 bytes on disk while claiming 12000 x 12000 = 144,000,000
        // pixels.
        QVERIFY(bomb.size() < 100'000);
        QVERIFY(Fixtures::writeFile(path("bomb.png"), bomb));
        ConvertOptions o;
        o.type = OutputType::Png;
        const ConvertResult r = convertPicture(path("bomb.png"), path("bomb-out.png"), o);
        QCOMPARE(r.status, Status::TooLarge);
        // The reason quotes the claimed dimensions.
        QVERIFY(r.reason.contains("12000 x 12000"));
        QVERIFY(!QFile::exists(path("bomb-out.png")));
    }

    void wmfCannotBeWritten() {
        ConvertOptions o;
        o.type = OutputType::Wmf;
        const ConvertResult r = convertPicture(source, path("out.wmf"), o);
        // WMF output fails as a write and leaves no file.
        QCOMPARE(r.status, Status::WriteFailed);
        QVERIFY(!QFile::exists(path("out.wmf")));
    }

    void sourceIsNeverOverwritten() {
        const QString copy = path("self.png");
        QFile::remove(copy);
        QVERIFY(QFile::copy(source, copy));
        // Reads the copy's bytes before the conversion, so they can be compared afterwards.
        const QByteArray before = [&] {
            QFile f(copy);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        ConvertOptions o;
        o.type = OutputType::Png;
        // A quarter turn means any write would change the bytes, so unchanged bytes show nothing
        // was written.
        o.rotation = 90;
        // Using one path for source and target must come back as WriteFailed.
        QCOMPARE(convertPicture(copy, copy, o).status, Status::WriteFailed);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void replacingLeavesNoTemporaryFiles() {
        QTemporaryDir out;
        const QString target = out.filePath("photo.jpg");
        QVERIFY(Fixtures::writeFile(target, "old content"));
        ConvertOptions o;
        QVERIFY(convertPicture(source, target, o).ok());
        // Hidden is included so dot-named temporary files would also be listed. Only the target
        // may remain.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});
        // The old text content was replaced by a JPEG, the default output type.
        QCOMPARE(readPictureInfo(target).magick, QByteArray("JPEG"));
    }

    void unwritableTargetIsReported() {
        ConvertOptions o;
        // The parent folders do not exist. That must come back as WriteFailed with a reason.
        const ConvertResult r = convertPicture(source, path("missing/sub/out.jpg"), o);
        QCOMPARE(r.status, Status::WriteFailed);
        QVERIFY(!r.reason.isEmpty());
    }
};

// A main without a GUI application, as in the command-line tests.
QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_qxconv_pipeline.moc"
