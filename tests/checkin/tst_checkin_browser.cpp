// A phone's browser (headless Chromium, phone-sized) opens the check-in
// page, picks a file that is no photo and is told what to fix, then a photo:
// sees its preview, submits, and is welcomed with its photo number; the
// roster has the row with the photo. Opened again, the page says it is in.
#include "checkin/core/checkinserver.h"
#include "tests/checkin/checkinfixtures.h"
#include "tests/checkin/webdriver.h"
#include "tests/roster/rosterfixtures.h"

#include <QImageReader>
#include <QtTest>

using namespace CheckinFixtures;
using namespace RosterFixtures;

namespace {

void keepShot(const QByteArray& png, const QString& name) {
    const QString folder = qEnvironmentVariable("CHECKIN_SHOTS");
    if (!folder.isEmpty())
        writeBytes(QDir(folder).filePath(name), png);
}

} // namespace

class TestCheckinBrowser : public QObject {
    Q_OBJECT

private slots:
    void aPhoneChecksIn() {
        if (!WebDriver::available())
            QSKIP("chromium and chromedriver are not installed");
        TestInstall t;
        QVERIFY(t.isValid());
        CheckinServer server(t.dir());
        QVERIFY(server.start(loopback()));
        QTemporaryDir files;
        const QString notes = files.filePath("notes.jpg");
        const QString selfie = files.filePath("自拍.jpg");
        QVERIFY(writeBytes(notes, "not a photo at all"));
        QVERIFY(writeBytes(selfie, turnedJpeg({1200, 900})));

        WebDriver browser;
        QVERIFY2(browser.open(), qPrintable(browser.error()));
        browser.go(server.url());
        QVERIFY2(!browser.find("#photo").isEmpty(),
                 qPrintable(browser
                                .run("return location.href + ' ' + "
                                     "document.body.innerText.slice(0, 400)")
                                .toString()));
        browser.type(browser.find("#name"), QStringLiteral("王小明"));
        // No photo chosen yet: no picture at all (not a broken-image icon).
        QCOMPARE(browser.run("return getComputedStyle(document.getElementById('preview')).display")
                     .toString(),
                 QStringLiteral("none"));

        // A file that is no photo: the answer says what to fix.
        browser.type(browser.find("#photo"), notes);
        browser.click(browser.find("#submit"));
        QVERIFY(browser.waitFor("return document.getElementById('result').className === 'bad' "
                                "&& !document.getElementById('submit').disabled"));
        QCOMPARE(browser.text("#result"),
                 QStringLiteral("无法识别这张照片，请换一张照片（JPG、PNG 或 HEIC）再试"));
        QCOMPARE(rows(t.db()).size(), 0);

        // The selfie: previewed, sent, welcomed.
        browser.type(browser.find("#photo"), selfie);
        QVERIFY(browser.waitFor("var p = document.getElementById('preview'); "
                                "return !p.hidden && p.complete && p.naturalWidth > 0"));
        keepShot(browser.screenshot(), "checkin-phone-preview.png");
        browser.click(browser.find("#submit"));
        QVERIFY(browser.waitFor("return document.getElementById('result').className === 'done'"));
        QCOMPARE(browser.text("#result"),
                 QStringLiteral("签到成功！欢迎你，王小明。你的照片号是 1。"));
        keepShot(browser.screenshot(), "checkin-phone-done.png");

        const QVector<Row> list = rows(t.db());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].xm, QStringLiteral("王小明"));
        QImageReader photo(list[0].pzpath);
        QCOMPARE(photo.size(), QSize(640, 480));

        // The same phone comes back: it is in already, and the form is gone.
        browser.go(server.url());
        QVERIFY(browser.waitFor("return document.getElementById('already') !== null"));
        QCOMPARE(browser.text("#already"), QStringLiteral("你已经签到过了：王小明，照片号 1。"));
        QVERIFY(browser.run("return document.getElementById('form').hidden").toBool());
    }
};

QTEST_MAIN(TestCheckinBrowser)
#include "tst_checkin_browser.moc"
