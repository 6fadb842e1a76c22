// A phone's browser (headless Chromium, phone-sized) opens the check-in
// page, picks a file that is no photo and is told what to fix, then a photo:
// sees its preview, submits, and is welcomed with its photo number; the
// roster has the row with the photo. Opened again, the page says it is in.
// A camera-sized photo reaches the server shrunk (at most 1600 px on its long
// side, under 1 MB, JPEG) and upright when its EXIF says it is turned.
#include "checkin/core/checkinserver.h"
#include "tests/checkin/checkinfixtures.h"
#include "tests/checkin/webdriver.h"
#include "tests/roster/rosterfixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace CheckinFixtures;
using namespace RosterFixtures;

namespace {

void keepShot(const QByteArray& png, const QString& name) {
    const QString folder = qEnvironmentVariable("CHECKIN_SHOTS");
    if (!folder.isEmpty())
        writeBytes(QDir(folder).filePath(name), png);
}

// Passes the browser's connections on to the check-in server and keeps what
// each one sent: what arrives at the server.
class Recorder : public QObject {
public:
    explicit Recorder(quint16 target) : m_target(target) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* in = m_server.nextPendingConnection()) {
                const int index = int(sent.size());
                sent << QByteArray();
                auto* out = new QTcpSocket(in);
                connect(out, &QTcpSocket::connected, in, [this, in, out, index] {
                    auto pass = [this, in, out, index] {
                        const QByteArray bytes = in->readAll();
                        sent[index] += bytes;
                        out->write(bytes);
                    };
                    connect(in, &QTcpSocket::readyRead, out, pass);
                    pass();
                });
                connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
                connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
                connect(in, &QTcpSocket::disconnected, in, &QObject::deleteLater);
                out->connectToHost(QHostAddress::LocalHost, m_target);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    // The file part of the registration that was sent, and its file name.
    QByteArray uploadedPhoto(QString* fileName) const {
        for (const QByteArray& request : sent) {
            if (!request.startsWith("POST /register"))
                continue;
            const qsizetype headEnd = request.indexOf("\r\n\r\n");
            const QByteArray head = request.left(headEnd);
            QByteArray boundary = head.mid(head.indexOf("boundary=") + 9);
            boundary = boundary.left(boundary.indexOf("\r\n")).trimmed();
            const qsizetype part = request.indexOf("name=\"photo\"", headEnd);
            const qsizetype start = request.indexOf("\r\n\r\n", part) + 4;
            const QByteArray partHead = request.mid(part, start - part);
            const qsizetype named = partHead.indexOf("filename=\"") + 10;
            *fileName =
                QString::fromUtf8(partHead.mid(named, partHead.indexOf('"', named) - named));
            return request.mid(start, request.indexOf("\r\n--" + boundary, start) - start);
        }
        return {};
    }

    QList<QByteArray> sent;

private:
    QTcpServer m_server;
    quint16 m_target;
};

// A 12-megapixel camera photo: smooth light with sensor noise, several MB.
QByteArray cameraPhoto() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(40));
            line[x] = qRgb(90 + x / 40 + n, 120 + n, 200 - y / 30 + n / 2);
        }
    }
    return encode(image, "JPEG", 92);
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

    void photosAreShrunkBeforeSending_data() {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QSize>("arrives");
        QTest::addColumn<bool>("redOnTop");
        QTest::addColumn<bool>("withoutBitmaps"); // a browser without createImageBitmap
        QTest::newRow("camera") << cameraPhoto() << QSize(1600, 1200) << false << false;
        // Stored 4000x3000 with its left half red, marked to be turned a
        // quarter clockwise: upright it stands, red on top.
        QTest::newRow("turned") << turnedJpeg({4000, 3000}) << QSize(1200, 1600) << true << false;
        QTest::newRow("turned, drawn from an img element")
            << turnedJpeg({4000, 3000}) << QSize(1200, 1600) << true << true;
    }

    void photosAreShrunkBeforeSending() {
        QFETCH(QByteArray, photo);
        QFETCH(QSize, arrives);
        QFETCH(bool, redOnTop);
        QFETCH(bool, withoutBitmaps);
        if (!WebDriver::available())
            QSKIP("chromium and chromedriver are not installed");
        TestInstall t;
        CheckinServer server(t.dir());
        QVERIFY(server.start(loopback()));
        Recorder recorder(quint16(server.port()));
        QTemporaryDir files;
        const QString path = files.filePath("IMG_2041.JPG");
        QVERIFY(writeBytes(path, photo));

        WebDriver browser;
        QVERIFY2(browser.open(), qPrintable(browser.error()));
        browser.go(QStringLiteral("http://127.0.0.1:%1/?t=%2")
                       .arg(recorder.port())
                       .arg(tokenOf(server.url())));
        QVERIFY(!browser.find("#photo").isEmpty());
        browser.type(browser.find("#name"), QStringLiteral("李四"));
        browser.type(browser.find("#photo"), path);
        if (withoutBitmaps)
            browser.run("window.createImageBitmap = undefined");
        browser.click(browser.find("#submit"));
        QVERIFY(browser.waitFor("return document.getElementById('result').className === 'done'"));
        QCOMPARE(names(t.db()), QStringList{"李四"});

        QString fileName;
        const QByteArray sent = recorder.uploadedPhoto(&fileName);
        QVERIFY2(sent.size() > 0 && sent.size() < 1000 * 1000,
                 qPrintable(QString::number(sent.size())));
        QVERIFY(sent.size() < photo.size());
        QVERIFY(fileName.endsWith(QLatin1String(".jpg")));
        QBuffer buffer;
        buffer.setData(sent);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoTransform(false); // the pixels as they are, whatever a tag says
        const QImage image = reader.read();
        QCOMPARE(image.size(), arrives);
        if (redOnTop) {
            QVERIFY(qRed(image.pixel(600, 200)) > 200 && qBlue(image.pixel(600, 200)) < 60);
            QVERIFY(qBlue(image.pixel(600, 1400)) > 200 && qRed(image.pixel(600, 1400)) < 60);
        }
    }
};

QTEST_MAIN(TestCheckinBrowser)
#include "tst_checkin_browser.moc"
