// The editor's adjustments on a small picture: each moves the pixels the way it should.
#include "imaging/pictureedit.h"
#include "tests/editor/editfixtures.h"

#include <QTest>

using namespace Imaging::Edit;

// Each private slot is a test. A slot ending in _data supplies the named rows that its partner
// fetches with QFETCH.
class TestEditorOperations : public QObject {
    Q_OBJECT
private slots:
    void grayWorldEqualisesTheChannelAverages();
    void autoWhiteMakesNearlyWhitePixelsWhite();
    void autoWhiteLeavesAPictureWithoutWhiteAlone();
    void lumSatRaisesSaturationAndValueKeepingHue_data();
    void lumSatRaisesSaturationAndValueKeepingHue();
    void clarityWidensTheValueSpread();
    void fullRangePictureStaysAtFactorZero();
    void channelOffsetsAddAndHold_data();
    void channelOffsetsAddAndHold();
    void rotationSwapsTheSize_data();
    void rotationSwapsTheSize();
    void cutOutKeepsTheSelectedPart_data();
    void cutOutKeepsTheSelectedPart();
    void percentBoxes_data();
    void percentBoxes();
    void progressReachesTheEnd();
};

void TestEditorOperations::grayWorldEqualisesTheChannelAverages() {
    // Offsets of -30 on red and +20 on blue put a blue cast on the sample picture.
    const QImage before = applyChannelOffsets(samplePicture(), {-30, 0, 20}); // a blue cast
    const ChannelMeans m0 = channelMeans(before);
    QVERIFY(m0.blue > m0.red); // the fixture has a colour cast to remove
    const ChannelMeans m1 = channelMeans(whiteBalanceGrayWorld(before));
    // Gray world is expected to lift each channel's mean to the largest mean before the change,
    // within 1.5.
    const double top = std::max({m0.red, m0.green, m0.blue});
    QVERIFY(std::abs(m1.red - top) < 1.5);
    QVERIFY(std::abs(m1.green - top) < 1.5);
    QVERIFY(std::abs(m1.blue - top) < 1.5);
    QVERIFY(m1.red > m0.red);
}

void TestEditorOperations::autoWhiteMakesNearlyWhitePixelsWhite() {
    const QImage after = whiteBalanceAutoWhite(samplePicture());
    // Pixel (5, 2) is in the top band at 200, 210, 230, the whitest part of the sample, and comes
    // out pure white.
    QCOMPARE(after.pixel(5, 2), qRgb(255, 255, 255));
    // Red was furthest from white, so it rose most in the coloured parts too.
    const QRgb orange0 = samplePicture().pixel(2, 15), orange1 = after.pixel(2, 15);
    // In that band red is 55 short of 255 and blue only 25. So pixel (2, 15), at 152, 110, 90 in
    // the orange block, gains more red than blue, and its blue does not fall.
    QVERIFY(qRed(orange1) - qRed(orange0) > qBlue(orange1) - qBlue(orange0));
    QVERIFY(qBlue(orange1) >= qBlue(orange0));
}

void TestEditorOperations::autoWhiteLeavesAPictureWithoutWhiteAlone() {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(qRgb(200, 20, 10));
    // With no nearly white pixel, such as a flat 200, 20, 10, auto white returns the picture
    // unchanged.
    QCOMPARE(whiteBalanceAutoWhite(red), red);
}

void TestEditorOperations::lumSatRaisesSaturationAndValueKeepingHue_data() {
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("value");
    // 0.10 and 0.30 are the factors that the editor's default boxes of 10 and 30 percent give.
    QTest::newRow("the boxes' defaults") << 0.10 << 0.30;
    QTest::newRow("strong") << 0.8 << 0.8;
}

void TestEditorOperations::lumSatRaisesSaturationAndValueKeepingHue() {
    QFETCH(double, saturation);
    QFETCH(double, value);
    const QImage before = samplePicture();
    const QImage after = adjustLumSatHistogram(before, saturation, value);
    const HsvStats s0 = hsvStats(before), s1 = hsvStats(after);
    // The means, on the 0..255 scale, must rise by more than 5.
    QVERIFY2(s1.saturation > s0.saturation + 5, qPrintable(QString::number(s1.saturation)));
    QVERIFY2(s1.value > s0.value + 5, qPrintable(QString::number(s1.value)));
    // The hue at an orange pixel and at a green one may move by at most 2.
    for (const QPoint p : {QPoint(2, 15), QPoint(30, 15)})
        QVERIFY(std::abs(QColor(after.pixel(p)).hsvHue() - QColor(before.pixel(p)).hsvHue()) <= 2);
    // A stronger factor goes further.
    const HsvStats weaker = hsvStats(adjustLumSatHistogram(before, saturation / 2, value / 2));
    // Half the factors must not give more saturation or value than the full ones.
    QVERIFY(s1.saturation >= weaker.saturation && s1.value >= weaker.value);
}

void TestEditorOperations::clarityWidensTheValueSpread() {
    const QImage before = samplePicture();
    const QImage after = contrastHistogram(before, 0.3);
    // A factor of 0.3 must widen the spread of HSV value by more than 5.
    QVERIFY(hsvStats(after).valueSpread > hsvStats(before).valueSpread + 5);
    // Pixel (35, 29) is in the dark bottom strip; (5, 2) is in the top band, whose value of 230
    // must reach 255.
    QVERIFY(QColor(after.pixel(35, 29)).value() <
            QColor(before.pixel(35, 29)).value());    // dark darker
    QCOMPARE(QColor(after.pixel(5, 2)).value(), 255); // light lighter
    QVERIFY(std::abs(QColor(after.pixel(2, 15)).hsvHue() - QColor(before.pixel(2, 15)).hsvHue()) <=
            2);
}

void TestEditorOperations::fullRangePictureStaysAtFactorZero() {
    // These pixels already span 0 to 255 in both saturation and value, so a factor of 0 must leave
    // every pixel as it was.
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 0));
    img.setPixel(2, 0, qRgb(255, 255, 255));
    img.setPixel(3, 0, qRgb(0, 255, 0));
    QCOMPARE(adjustLumSatHistogram(img, 0, 0), img);
    QCOMPARE(contrastHistogram(img, 0), img);
}

void TestEditorOperations::channelOffsetsAddAndHold_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("brighter") << 64;
    QTest::newRow("darker") << -64;
    QTest::newRow("none") << 0;
}

void TestEditorOperations::channelOffsetsAddAndHold() {
    QFETCH(int, offset);
    const QImage before = samplePicture();
    const QImage after = applyChannelOffsets(before, {offset, offset, offset});
    for (const QPoint p : {QPoint(5, 2), QPoint(2, 15), QPoint(35, 29)}) {
        const QRgb a = before.pixel(p), b = after.pixel(p);
        // Each channel takes the offset and is held to 0..255. For example, +64 turns the top
        // band's 200 into 255, and -64 turns the dark strip's 30 into 0.
        QCOMPARE(qRed(b), std::clamp(qRed(a) + offset, 0, 255));
        QCOMPARE(qGreen(b), std::clamp(qGreen(a) + offset, 0, 255));
        QCOMPARE(qBlue(b), std::clamp(qBlue(a) + offset, 0, 255));
    }
}

void TestEditorOperations::rotationSwapsTheSize_data() {
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<QPoint>("cornerAfter"); // where the top-left pixel goes, in a 30 x 40 result
    // A quarter turn of the 40 x 30 sample gives 30 x 40. Turning clockwise moves the top-left
    // pixel to the top-right corner; anticlockwise moves it to the bottom-left.
    QTest::newRow("clockwise") << true << QPoint(29, 0);
    QTest::newRow("anticlockwise") << false << QPoint(0, 39);
}

void TestEditorOperations::rotationSwapsTheSize() {
    QFETCH(bool, clockwise);
    QFETCH(QPoint, cornerAfter);
    QImage before = samplePicture();
    // Marks the top-left pixel red so its new place can be found.
    before.setPixel(0, 0, qRgb(255, 0, 0));
    const QImage after = rotateQuarter(before, clockwise);
    QCOMPARE(after.size(), QSize(30, 40));
    QCOMPARE(after.pixel(cornerAfter), qRgb(255, 0, 0));
}

void TestEditorOperations::cutOutKeepsTheSelectedPart_data() {
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QSize>("size");
    QTest::newRow("inside") << QRect(5, 6, 10, 8) << QSize(10, 8);
    // The selection is clipped to the 40 x 30 picture: (30, 20, 50, 50) keeps only columns 30..39
    // and rows 20..29, a 10 x 10 part. A selection wholly outside, or no selection, gives a null
    // image.
    QTest::newRow("beyond the edge") << QRect(30, 20, 50, 50) << QSize(10, 10);
    QTest::newRow("outside") << QRect(100, 100, 5, 5) << QSize();
    QTest::newRow("no selection") << QRect() << QSize();
}

void TestEditorOperations::cutOutKeepsTheSelectedPart() {
    QFETCH(QRect, selection);
    QFETCH(QSize, size);
    const QImage before = samplePicture();
    const QImage part = cutOut(before, selection);
    // An empty expected size means a null result.
    QCOMPARE(part.isNull(), size.isEmpty());
    if (part.isNull())
        return;
    QCOMPARE(part.size(), size);
    // The clipped selection's top-left maps to the part's (0, 0), and its far corner to the part's
    // last pixel.
    const QPoint origin = (selection & before.rect()).topLeft();
    QCOMPARE(part.pixel(0, 0), before.pixel(origin));
    QCOMPARE(part.pixel(size.width() - 1, size.height() - 1),
             before.pixel(origin + QPoint(size.width() - 1, size.height() - 1)));
}

void TestEditorOperations::percentBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    // The text is read as a whole percentage, with spaces trimmed and a sign allowed. Empty text,
    // words or a fraction give 0.
    QTest::newRow("number") << "10" << 0.10;
    QTest::newRow("spaces") << " 30 " << 0.30;
    QTest::newRow("negative") << "-20" << -0.20;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("words") << "abc" << 0.0;
    QTest::newRow("fraction") << "1.5" << 0.0;
}

void TestEditorOperations::percentBoxes() {
    QFETCH(QString, text);
    QFETCH(double, factor);
    QCOMPARE(factorFromPercentText(text), factor);
}

void TestEditorOperations::progressReachesTheEnd() {
    QList<int> seen;
    // The progress callback gets percentages that must never go down and must end at 100.
    whiteBalanceGrayWorld(samplePicture(), [&](int p) { seen << p; });
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), 100);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

// Runs the tests without a widget application.
QTEST_GUILESS_MAIN(TestEditorOperations)
#include "tst_editor_operations.moc"
