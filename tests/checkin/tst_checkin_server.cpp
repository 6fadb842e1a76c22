// The check-in server over real HTTP on 127.0.0.1: registrations stored like
// an import (numbered, at the roster's size, upright), the token, names kept
// verbatim and escaped, one registration per phone, hostile and oversized
// uploads refused without a trace, the rate limit, slow clients cut off, and
// a database another program keeps locked waited for.
#include "checkin/core/checkinserver.h"
#include "datastore/checkinstore.h"
#include "datastore/settingsstore.h"
#include "tests/checkin/checkinfixtures.h"
#include "tests/roster/rosterfixtures.h"

#include <Magick++.h>

#include <QImageReader>
#include <QTcpSocket>
#include <QtTest>

using namespace CheckinFixtures;
using namespace RosterFixtures;

namespace {

// A running server and the base of its addresses.
struct Running {
    // Starts the server in the constructor and keeps its outcome instead of failing here, so each
    // test checks ok (and shows why) before it relies on base and token, which are cut from
    // whatever url() returns.
    explicit Running(TestInstall& t, CheckinServerOptions o = loopback()) : server(t.dir()) {
        ok = server.start(o, &why);
        base = baseOf(server.url());
        token = tokenOf(server.url());
        // Every arrival the server announces is collected here; verifyNoTrace reads the list to
        // show that a refused upload announced nothing.
        QObject::connect(&server, &CheckinServer::arrived, &receiver,
                         [this](const Arrival& a) { arrivals << a; });
    }
    // Queries such as "?t=nope" are appended to this by the token test, so it carries none of its
    // own.
    QString registerUrl() const { return base + QStringLiteral("/register"); }

    CheckinServer server;
    // Members are destroyed in reverse order, so receiver goes before server, and a signal emitted
    // while the server stops no longer reaches the lambda that captured this.
    QObject receiver;
    QVector<Arrival> arrivals;
    bool ok = false;
    QString why;
    QString base;
    QString token;
};

// With auto-transform on, an EXIF orientation is applied on reading, so size and pixel checks see
// the picture as it would be displayed. A photo that was not turned upright by the server would
// read with the wrong width and height.
QImage stored(const QString& path) {
    QImageReader r(path);
    r.setAutoTransform(true);
    return r.read();
}

// Each channel may differ by up to 39, which absorbs JPEG artefacts. For example, a red of 220
// against 255 passes (35), while 210 fails (45).
bool near(QRgb a, const QColor& b) {
    return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 &&
           std::abs(qBlue(a) - b.blue()) < 40;
}

// Nothing of a refused upload anywhere: no row, no photo, no temporary file.
void verifyNoTrace(TestInstall& t, const Running& r) {
    // No participant row may exist after a refusal.
    QCOMPARE(rows(t.db()).size(), 0);
    QCOMPARE(photoFiles(t), QStringList());
    // The run's temporary folder is named like its lock file without the extension. For example,
    // lock "checkin-deadbeef00.lock" gives folder "checkin-deadbeef00", and a refused upload must
    // leave nothing in it.
    QCOMPARE(filesIn(QDir(Paths::workFolder(t.dir(), "phototmp"))
                         .filePath(QFileInfo(SettingsStore(t.db()).text(SettingKeys::kCheckinLock))
                                       .completeBaseName())),
             QStringList());
    QVERIFY(r.arrivals.isEmpty());
}

} // namespace

class TestCheckinServer : public QObject {
    Q_OBJECT

private slots:
    // Magick++ is initialised once before any test, because the HEIC test builds its upload with
    // it.
    void initTestCase() { Magick::InitializeMagick(nullptr); }

    void registersAPhoneSelfie() {
        TestInstall t;
        QVERIFY(t.isValid());
        Running r(t);
        QVERIFY2(r.ok, qPrintable(r.why));
        QVERIFY(r.server.url().startsWith(QStringLiteral("http://127.0.0.1:")));
        Client c;
        // A portrait selfie as phones store it: landscape pixels, turned by EXIF.
        const Answer a = c.post(r.registerUrl(), form(r.token, "张三", turnedJpeg({1600, 1200})));
        QCOMPARE(a.status, 201);
        // In an empty roster the first registration takes photo number 1.
        QCOMPARE(a.tpid(), 1);
        QCOMPARE(a.json.value("name").toString(), QStringLiteral("张三"));
        // The reply gives the phone its identity cookie, which later requests send back.
        QVERIFY(a.setCookie.startsWith("vanteo_phone="));

        const QVector<Row> list = rows(t.db());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].xm, QStringLiteral("张三"));
        QCOMPARE(list[0].pdxm, QStringLiteral("N"));
        // The stored file is named after the photo number, so a later registration gets
        // checkin_2.jpg.
        QCOMPARE(list[0].pzpath, Paths::workFile(t.dir(), "photo", "checkin_1.jpg"));
        // At the roster's size (640 x 480 for an empty roster), upright, the
        // middle kept: red above, blue below.
        const QImage photo = stored(list[0].pzpath);
        QCOMPARE(photo.size(), QSize(640, 480));
        // Rows 40 and 440 lie 200 rows above and below the centre line at 240. They only match red
        // and blue if the upright picture's top and bottom halves end up at the top and bottom of
        // the stored one.
        QVERIFY(near(photo.pixel(320, 40), Qt::red));
        QVERIFY(near(photo.pixel(320, 440), Qt::blue));

        const QVector<Arrival> arrivals = CheckinStore(t.db()).list();
        QCOMPARE(arrivals.size(), 1);
        QCOMPARE(arrivals[0].tpid, 1);
        QCOMPARE(arrivals[0].address, QStringLiteral("127.0.0.1"));
        // The phone stored with the arrival is the cookie's value after its 13-character name
        // "vanteo_phone=".
        QCOMPARE(arrivals[0].phone, QString::fromLatin1(Client::cookieOf(a.setCookie).mid(13)));
        // The reply can arrive before the arrived signal is delivered, so QTRY spins the event
        // loop until the list fills.
        QTRY_COMPARE(r.arrivals.size(), 1);
        QCOMPARE(r.arrivals[0].xm, QStringLiteral("张三"));
        // The photo folder holds only the new file; nothing was left beside it.
        QCOMPARE(photoFiles(t), QStringList{"checkin_1.jpg"});
    }

    void numbersAfterTheRosterAtItsPhotoSize() {
        TestInstall t;
        t.addPhotos(3);
        // With only photo numbers 1 and 3 left, the next registration checks how the gap is
        // closed.
        t.exec("delete from pztpb where tpid=2"); // a gap the numbering closes
        SettingsStore(t.db()).setText(SettingKeys::kRosterPhotoSize, "320x240");
        Running r(t);
        QVERIFY(r.ok);
        // The size is read from the setting text "320x240" when the server starts.
        QCOMPARE(r.server.photoSize(), QSize(320, 240));
        Client c;
        const Answer a =
            c.post(r.registerUrl(),
                   form(r.token, "李四", encode(topBottom({900, 1200}, Qt::red, Qt::blue), "PNG")));
        QCOMPARE(a.status, 201);
        // An answer of 3, together with numbers running 1 to 3, means the old 3 moved down to 2
        // and the new row took 3.
        QCOMPARE(a.tpid(), 3);
        QCOMPARE(numbers(t.db()), oneToN(3));
        QCOMPARE(stored(rows(t.db()).last().pzpath).size(), QSize(320, 240));
    }

    // The stored size follows the roster's configured size, whatever the
    // newest roster photo is, and a small upload is never enlarged.
    void storedSizeFollowsTheConfiguredSize_data() {
        QTest::addColumn<QString>("configured"); // "": not stored
        QTest::addColumn<QSize>("newestPhoto");
        QTest::addColumn<QSize>("upload");
        QTest::addColumn<QSize>("expected");
        // The newest roster photo is 3024 x 4032, yet with nothing configured the default of 640 x
        // 480 applies, and an upload of exactly that size stays as it is.
        QTest::newRow("small upload, large newest photo")
            << QString() << QSize(3024, 4032) << QSize(640, 480) << QSize(640, 480);
        // At 200 x 150, the upload is below the default in both directions and is kept without
        // enlarging.
        QTest::newRow("smaller than the roster size")
            << QString() << QSize(3024, 4032) << QSize(200, 150) << QSize(200, 150);
        QTest::newRow("large upload, default size")
            << QString() << QSize(3024, 4032) << QSize(2000, 1500) << QSize(640, 480);
        QTest::newRow("large upload, configured size")
            << "800x600" << QSize(100, 80) << QSize(2000, 1500) << QSize(800, 600);
        // The width of 500 is below 800 and is not enlarged, while the height of 1000 is cut to
        // 600, which gives 500 x 600.
        QTest::newRow("narrower than the roster size")
            << "800x600" << QSize(100, 80) << QSize(500, 1000) << QSize(500, 600);
        // "big" cannot be read as a size, so the default of 640 x 480 is used, as with no setting.
        QTest::newRow("unreadable setting")
            << "big" << QSize(3024, 4032) << QSize(1600, 1200) << QSize(640, 480);
    }

    void storedSizeFollowsTheConfiguredSize() {
        QFETCH(QString, configured);
        QFETCH(QSize, newestPhoto);
        QFETCH(QSize, upload);
        QFETCH(QSize, expected);
        TestInstall t;
        t.addPhotos(2);
        // Photo 2 is the newest that addPhotos(2) made; overwriting it at newestPhoto's size shows
        // the stored size never follows it.
        QVERIFY(writePicture(Paths::workFile(t.dir(), "photo", "2.jpg"), newestPhoto));
        if (!configured.isEmpty())
            SettingsStore(t.db()).setText(SettingKeys::kRosterPhotoSize, configured);
        Running r(t);
        QVERIFY2(r.ok, qPrintable(r.why));
        Client c;
        const Answer a =
            c.post(r.registerUrl(),
                   form(r.token, "赵六", encode(topBottom(upload, Qt::red, Qt::blue), "JPEG")));
        QCOMPARE(a.status, 201);
        const QImage photo = stored(rows(t.db()).last().pzpath);
        QCOMPARE(photo.size(), expected);
        // Cut around the centre: red stays above, blue below.
        QVERIFY(near(photo.pixel(photo.width() / 2, 2), Qt::red));
        QVERIFY(near(photo.pixel(photo.width() / 2, photo.height() - 3), Qt::blue));
    }

    void token_data() {
        QTest::addColumn<QString>("query");
        // "RIGHT" keeps the server's own token in the field, while "-" removes the field entirely.
        QTest::addColumn<QByteArray>("field"); // "-": no field
        QTest::addColumn<int>("status");
        QTest::newRow("right") << QString() << QByteArray("RIGHT") << 201;
        QTest::newRow("wrong") << QString() << QByteArray("wrong-token-0000000000") << 403;
        QTest::newRow("empty") << QString() << QByteArray() << 403;
        QTest::newRow("missing") << QString() << QByteArray("-") << 403;
        // The field is correct but the query carries a wrong token, and the request is still
        // refused.
        QTest::newRow("wrong in the address") << "?t=nope" << QByteArray("RIGHT") << 403;
    }

    void token() {
        QFETCH(QString, query);
        QFETCH(QByteArray, field);
        QFETCH(int, status);
        TestInstall t;
        Running r(t);
        QVERIFY(r.ok);
        QList<Field> fields =
            form(r.token, "王五", encode(topBottom({80, 60}, Qt::red, Qt::blue), "JPEG"));
        // form() puts the token first, so removing or overwriting element 0 affects only the
        // token.
        if (field == "-")
            fields.removeFirst();
        else if (field != "RIGHT")
            fields[0].value = field;
        Client c;
        const Answer a = c.post(r.registerUrl() + query, fields);
        QCOMPARE(a.status, status);
        if (status == 403) {
            // Wrong, empty and missing tokens all get the same message.
            QCOMPARE(a.error(), QStringLiteral("二维码已失效，请重新扫描现场的签到二维码"));
            verifyNoTrace(t, r);
        }
    }

    void phonePageNeedsTheToken() {
        TestInstall t;
        // The event title contains <, >, & and quotes, so the page must escape each of them.
        t.exec("update ztb set btmc='年会 <抽奖> & \"欢乐\"'");
        Running r(t);
        QVERIFY(r.ok);
        Client c;
        const Answer page = c.get(r.server.url());
        QCOMPARE(page.status, 200);
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(html.contains("年会 &lt;抽奖&gt; &amp; &quot;欢乐&quot;"));
        QVERIFY(!html.contains("<抽奖>"));
        for (const char* needed : {"id=\"name\"", "accept=\"image/*\"", "capture=\"user\"",
                                   "拍照 / 选择照片", "id=\"preview\"", "id=\"submit\""})
            QVERIFY2(html.contains(QString::fromUtf8(needed)), needed);
        // The page itself sets the phone cookie, so a phone has its identity before it uploads.
        QVERIFY(page.setCookie.startsWith("vanteo_phone="));
        QCOMPARE(c.get(r.base + "/?t=wrong").status, 403);
        // Without a token, the page is refused just as with a wrong one.
        QCOMPARE(c.get(r.base + "/").status, 403);
        // With the right token, an unknown path is 404 rather than a file from the server's
        // folder.
        QCOMPARE(c.get(r.base + "/secret.txt?t=" + r.token).status, 404);
    }

    void namesAreStoredVerbatimAndEscaped() {
        TestInstall t;
        Running r(t);
        QVERIFY(r.ok);
        // Leading and trailing blanks must survive untrimmed, and "%1" must come back unchanged
        // rather than be substituted by a formatting call.
        const QByteArray name = " <script>alert('x')</script> & \"李\" %1 ";
        Client c;
        const Answer a =
            c.post(r.registerUrl(),
                   form(r.token, name, encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG")));
        QCOMPARE(a.status, 201);
        QCOMPARE(rows(t.db()).first().xm, QString::fromUtf8(name));
        QCOMPARE(a.json.value("name").toString(), QString::fromUtf8(name));
        // The same phone opens the page again: it is told, with the name escaped.
        const QString html =
            QString::fromUtf8(c.get(r.server.url(), Client::cookieOf(a.setCookie)).body);
        QVERIFY(html.contains("id=\"already\""));
        QVERIFY(html.contains("&lt;script&gt;alert('x')&lt;/script&gt; &amp; &quot;李&quot; %1"));
        QVERIFY(!html.contains("<script>alert"));
    }

    void badNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "请填写姓名";
        QTest::newRow("blanks") << QByteArray(" \t ") << "请填写姓名";
        // Forty-one copies of one Chinese character are one over the limit of 40.
        QTest::newRow("too long") << QString(41, QChar(0x5f20)).toUtf8()
                                  << "姓名太长了，请不要超过 40 个字";
        // A name of 5000 bytes gets the same message as one just over the limit, not a different
        // failure.
        QTest::newRow("far too long") << QByteArray(5000, 'a') << "姓名太长了，请不要超过 40 个字";
        // These bytes do not form valid UTF-8.
        QTest::newRow("not UTF-8")
            << QByteArray("\xff\xfe\xc3") << "姓名里有无法识别的字符，请重新填写";
        QTest::newRow("control") << QByteArray("张\n三") << "姓名里有无法识别的字符，请重新填写";
        // Zero-width spaces are not removed as ordinary blanks, yet they show nothing, so they get
        // their own message.
        QTest::newRow("zero-width spaces only")
            << QString::fromUtf16(u"\u200B\u200B\u200B").toUtf8()
            << "姓名里没有看得见的字，请重新填写";
        // Direction controls plus a single blank leave no visible character.
        QTest::newRow("direction overrides and a blank")
            << QString::fromUtf16(u"\u202E \u202D\u2066").toUtf8()
            << "姓名里没有看得见的字，请重新填写";
    }

    void directionControlsAreLeftOut() {
        TestInstall t;
        Running r(t);
        Client c;
        const Answer a =
            c.post(r.registerUrl(), form(r.token, QString::fromUtf16(u"\u202E张三\u202C").toUtf8(),
                                         encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG")));
        // The right-to-left override and the pop mark are dropped, and the remaining name is
        // accepted.
        QCOMPARE(a.status, 201);
        QCOMPARE(rows(t.db()).first().xm, QStringLiteral("张三"));
    }

    void badNames() {
        QFETCH(QByteArray, name);
        QFETCH(QString, error);
        TestInstall t;
        Running r(t);
        Client c;
        const Answer a =
            c.post(r.registerUrl(),
                   form(r.token, name, encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG")));
        // A bad name is refused with 422 and leaves nothing behind, even though the photo is good.
        QCOMPARE(a.status, 422);
        QCOMPARE(a.error(), error);
        verifyNoTrace(t, r);
    }

    // The kinds of file the import refuses, and a few a phone page can send.
    void hostileUploads_data() {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("status");
        // An empty error means any non-empty message is accepted.
        QTest::addColumn<QString>("error"); // empty: any
        const QByteArray good = encode(topBottom({300, 200}, Qt::red, Qt::blue), "JPEG");
        QTest::newRow("text") << QByteArray("these are notes, not a photo\n") << "a.jpg" << 422
                              << QStringLiteral(
                                     "无法识别这张照片，请换一张照片（JPG、PNG 或 HEIC）再试");
        QTest::newRow("empty") << QByteArray() << "a.jpg" << 422 << QString();
        QTest::newRow("truncated") << good.left(good.size() / 2) << "a.jpg" << 422 << QString();
        QTest::newRow("bomb") << bombGif() << "a.gif" << 422 << QString();
        // A JPEG whose frame header says 20000 x 20000: refused before decoding.
        QByteArray huge = good;
        const int sof = int(huge.indexOf("\xFF\xC0"));
        // In a baseline frame header, the marker is followed by a two-byte length and a one-byte
        // precision. Offset 5 therefore starts the two-byte height and then the two-byte width,
        // and all four bytes are replaced here.
        huge.replace(sof + 5, 4, QByteArray::fromHex("4e204e20"));
        QTest::newRow("too many pixels")
            << huge << "a.jpg" << 422 << QStringLiteral("这张照片的像素太多了，请换一张照片");
        QTest::newRow("html") << QByteArray("<html><script>alert(1)</script></html>") << "a.jpg"
                              << 422 << QString();
        // Correct JPEG start bytes alone are not enough: the rest must decode.
        QTest::newRow("jpeg head, garbage after")
            << QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(4000, 'x') << "a.jpg" << 422
            << QString();
        QTest::newRow("svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>") << "a.svg"
                             << 422 << QString();
        // This is an executable header behind a name with no extension.
        QTest::newRow("executable") << QByteArray("\x7f"
                                                  "ELF") +
                                           QByteArray(100, '\0')
                                    << "a" << 422 << QString();
    }

    void hostileUploads() {
        QFETCH(QByteArray, photo);
        QFETCH(QString, fileName);
        QFETCH(int, status);
        QFETCH(QString, error);
        TestInstall t;
        Running r(t);
        Client c;
        const Answer a = c.post(r.registerUrl(), form(r.token, "赵六", photo, fileName));
        QCOMPARE(a.status, status);
        // Each refusal carries a message for the phone, whether or not the row names it.
        QVERIFY(!a.error().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(a.error(), error);
        verifyNoTrace(t, r);
    }

    void missingPartsAndForms() {
        TestInstall t;
        Running r(t);
        Client c;
        // form() puts the photo last, so removing the last field leaves only the token and the
        // name.
        QList<Field> noPhoto = form(r.token, "钱七", {});
        noPhoto.removeLast();
        const Answer a = c.post(r.registerUrl(), noPhoto);
        QCOMPARE(a.status, 422);
        QCOMPARE(a.error(), QStringLiteral("请先拍照或选择一张照片"));
        // Not a multipart form at all.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(r.server.port()));
        QVERIFY(s.waitForConnected(5000));
        // A body that is not multipart is refused as a bad request (400), not as a bad photo
        // (422).
        s.write("POST /register HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                "Content-Length: 2\r\n\r\n{}");
        QVERIFY(readAll(s).startsWith("HTTP/1.1 400"));
        verifyNoTrace(t, r);
    }

    void anyPictureTypeWhateverItsName() {
        TestInstall t;
        Running r(t);
        Client c;
        const QImage image = topBottom({120, 90}, Qt::red, Qt::blue);
        int n = 0;
        for (const char* type : {"PNG", "BMP", "TIFF", "JPEG"}) {
            // Every upload is named "photo.dat", so the type must be found from the bytes. The
            // type is added to the name to keep the four names apart.
            const Answer a =
                c.post(r.registerUrl(), form(r.token, QByteArray("人") + type, encode(image, type),
                                             QStringLiteral("photo.dat")));
            QCOMPARE(a.status, 201);
            // Each accepted picture takes the next number, 1 to 4.
            QCOMPARE(a.tpid(), ++n);
        }
        QCOMPARE(photoFiles(t).size(), 4);
    }

    void heicWhereImageMagickWritesIt() {
        // The test is skipped, not failed, where this ImageMagick cannot write HEIC.
        if (!Magick::CoderInfo("HEIC").isWritable())
            QSKIP("this ImageMagick cannot write HEIC to make a test file");
        TestInstall t;
        Running r(t);
        Magick::Image image(Magick::Geometry(400, 300), Magick::Color("red"));
        image.magick("HEIC");
        Magick::Blob blob;
        image.write(&blob);
        Client c;
        const Answer a =
            c.post(r.registerUrl(),
                   form(r.token, "iPhone",
                        QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length())),
                        "IMG_0001.HEIC"));
        QCOMPARE(a.status, 201);
        // The upload is plain red, so any pixel of the stored photo must be red.
        QVERIFY(near(stored(rows(t.db()).first().pzpath).pixel(10, 10), Qt::red));
    }

    void onePhoneOneRegistration() {
        TestInstall t;
        Running r(t);
        Client c;
        const QByteArray photo = encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG");
        const Answer first = c.post(r.registerUrl(), form(r.token, "甲", photo));
        QCOMPARE(first.status, 201);
        const QByteArray phone = Client::cookieOf(first.setCookie);
        // The cookie from the first registration is sent back, marking the same phone.
        const Answer again = c.post(r.registerUrl(), form(r.token, "乙", photo), phone);
        QCOMPARE(again.status, 409);
        QCOMPARE(again.error(), QStringLiteral("这部手机已经签到过了（照片号 1）"));
        // The refusal names the photo number the phone already holds.
        QCOMPARE(again.tpid(), 1);
        QVERIFY(again.setCookie.isEmpty()); // the phone keeps its cookie
        QCOMPARE(names(t.db()), QStringList{"甲"});
        // Another phone (no cookie yet) is welcome.
        QCOMPARE(c.post(r.registerUrl(), form(r.token, "丙", photo)).status, 201);
        // The organiser allows more per phone.
        r.server.setAllowRepeat(true);
        QCOMPARE(c.post(r.registerUrl(), form(r.token, "乙", photo), phone).status, 201);
        QCOMPARE(names(t.db()), (QStringList{"甲", "丙", "乙"}));
        // Once its participant is deleted, the phone may register again.
        r.server.setAllowRepeat(false);
        // Every arrival of this phone is removed, here 甲 and the earlier 乙, and the names that
        // remain show their participants went with them.
        for (const Arrival& a : CheckinStore(t.db()).list())
            if (a.phone.toLatin1() == phone.mid(13)) // after "vanteo_phone="
                CheckinStore(t.db()).remove(a.iid);
        QCOMPARE(c.post(r.registerUrl(), form(r.token, "乙", photo), phone).status, 201);
        QCOMPARE(names(t.db()), (QStringList{"丙", "乙"}));
        // After the removals, the numbers are 1 and 2 again, with no gap.
        QCOMPARE(numbers(t.db()), oneToN(2));
    }

    void tooLarge() {
        TestInstall t;
        Running r(t);
        // Announced far larger than the limit: refused before a byte of the body is read.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(r.server.port()));
        QVERIFY(s.waitForConnected(5000));
        // Content-Length of 300000000 is declared while only the boundary follows, so the refusal
        // comes from the header alone.
        s.write("POST /register HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                "boundary=b\r\nContent-Length: 300000000\r\n\r\n--b\r\n");
        const QByteArray reply = readAll(s);
        QVERIFY2(reply.startsWith("HTTP/1.1 413"), reply.constData());
        QVERIFY(reply.contains("照片太大了"));
        // A real photo of 21 MB, sent in full.
        Client c;
        QByteArray huge = encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG");
        // Padding of 21 MiB is appended after a valid JPEG, which takes the file past the 20 MB
        // limit named in the message.
        huge.append(QByteArray(21 * 1024 * 1024, 'x'));
        const Answer a = c.post(r.registerUrl(), form(r.token, "大", huge));
        QCOMPARE(a.status, 413);
        QCOMPARE(a.error(), QStringLiteral("照片太大了（不能超过 20 MB），请换一张照片"));
        // Sent in chunks, without a length: cut off at the limit.
        QTcpSocket chunked;
        chunked.connectToHost(QHostAddress::LocalHost, quint16(r.server.port()));
        QVERIFY(chunked.waitForConnected(5000));
        chunked.write("POST /register HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                      "boundary=b\r\nTransfer-Encoding: chunked\r\n\r\n");
        QByteArray head = "--b\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\n" +
                          r.token.toLatin1() +
                          "\r\n--b\r\nContent-Disposition: form-data; name=\"photo\"; "
                          "filename=\"a.jpg\"\r\n\r\n";
        // Chunked coding gives each chunk's size in hexadecimal before its data.
        chunked.write(QByteArray::number(head.size(), 16) + "\r\n" + head + "\r\n");
        const QByteArray block(1024 * 1024, 'y');
        // Up to 22 blocks of 1 MiB are sent, stopping once the server has closed. Waiting for each
        // write pushes the bytes to the server instead of letting them pile up in the socket's
        // buffer.
        for (int i = 0; i < 22 && chunked.state() == QAbstractSocket::ConnectedState; ++i) {
            chunked.write(QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n");
            chunked.waitForBytesWritten(10000);
        }
        chunked.write("8\r\n\r\n--b--\r\n\r\n0\r\n\r\n");
        const QByteArray cut = readAll(chunked);
        QVERIFY2(cut.startsWith("HTTP/1.1 413"), cut.left(200).constData());
        verifyNoTrace(t, r);
    }

    void ambiguousBodiesAreRefused_data() {
        QTest::addColumn<QString>("framing");
        QTest::newRow("two different lengths") << "lengths";
        QTest::newRow("length and chunked") << "both";
        QTest::newRow("unknown coding") << "gzip";
    }

    void ambiguousBodiesAreRefused() {
        // A whole, good registration, framed so that two ends could read it
        // differently: refused, nothing stored.
        QFETCH(QString, framing);
        TestInstall t;
        Running r(t);
        const QByteArray body =
            "--b\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\n" + r.token.toLatin1() +
            "\r\n--b\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n" +
            QStringLiteral("张三").toUtf8() +
            "\r\n--b\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a.jpg\"\r\n"
            "Content-Type: image/jpeg\r\n\r\n" +
            encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG") + "\r\n--b--\r\n";
        // The body goes in one chunk followed by the zero-size last chunk.
        const QByteArray chunked =
            QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
        const QByteArray length = QByteArray::number(body.size());
        QByteArray request = "POST /register HTTP/1.1\r\nHost: x\r\nContent-Type: "
                             "multipart/form-data; boundary=b\r\n";
        if (framing == "lengths")
            request += "Content-Length: " + length +
                       "\r\nContent-Length: " + QByteArray::number(body.size() + 5) + "\r\n\r\n" +
                       body;
        else if (framing == "both")
            request +=
                "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked;
        else
            request += "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked;
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(r.server.port()));
        QVERIFY(s.waitForConnected(5000));
        s.write(request);
        const QByteArray reply = readAll(s);
        // All three framings are refused as bad requests before any registration is processed.
        QVERIFY2(reply.startsWith("HTTP/1.1 400"), reply.left(200).constData());
        QCOMPARE(rows(t.db()).size(), 0);
        verifyNoTrace(t, r);
    }

    void rateLimitPerAddress() {
        TestInstall t;
        CheckinServerOptions o = loopback();
        // Two uploads are allowed, and refilling takes an hour, so a third within the test cannot
        // be covered.
        o.service.uploadBurst = 2;
        o.service.uploadRefillMs = 3600 * 1000;
        Running r(t, o);
        Client c;
        const QByteArray photo = encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG");
        QCOMPARE(c.post(r.registerUrl(), form(r.token, "一", photo)).status, 201);
        QCOMPARE(c.post(r.registerUrl(), form(r.token, "二", photo)).status, 201);
        const Answer third = c.post(r.registerUrl(), form(r.token, "三", photo));
        QCOMPARE(third.status, 429);
        QCOMPARE(third.error(), QStringLiteral("提交太频繁了，请稍后再试"));
        QCOMPARE(rows(t.db()).size(), 2);
        // Opening the page draws nothing from the upload allowance.
        QCOMPARE(c.get(r.server.url()).status, 200); // the page itself is not an upload
    }

    void slowClientsAreCutOff() {
        TestInstall t;
        CheckinServerOptions o = loopback();
        // The header deadline ends the first connection, whose headers never finish.
        o.http.headerSeconds = 1;
        o.http.idleSeconds = 1;
        // The body connection sends a few bytes of the declared 100000, so at 64 KiB a second it
        // falls behind at once and idles after one second.
        o.http.minBytesPerSecond = 64 * 1024;
        Running r(t, o);
        // Headers that never end.
        QTcpSocket headers;
        headers.connectToHost(QHostAddress::LocalHost, quint16(r.server.port()));
        QVERIFY(headers.waitForConnected(5000));
        headers.write("GET /?t=" + r.token.toLatin1() + " HTTP/1.1\r\nHost: x\r\n");
        QVERIFY(headers.waitForDisconnected(20000));
        // A body that trickles: a few bytes, then silence.
        QTcpSocket body;
        body.connectToHost(QHostAddress::LocalHost, quint16(r.server.port()));
        QVERIFY(body.waitForConnected(5000));
        body.write("POST /register HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                   "boundary=b\r\nContent-Length: 100000\r\n\r\n--b\r\n");
        const QByteArray answer = readAll(body);
        // The server may close with a 400 or without writing anything.
        QVERIFY2(answer.isEmpty() || answer.startsWith("HTTP/1.1 400"), answer.constData());
        QVERIFY(body.state() != QAbstractSocket::ConnectedState);
        // Meanwhile and afterwards, others are served.
        Client c;
        QCOMPARE(c.post(r.registerUrl(),
                        form(r.token, "快", encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG")))
                     .status,
                 201);
        QCOMPARE(rows(t.db()).size(), 1);
    }

    void waitsForALockedDatabase() {
        TestInstall t;
        CheckinServerOptions o = loopback();
        o.busyTimeoutMs = 50; // give up each try soon, so the waiting shows
        Running r(t, o);
        QVERIFY(r.ok);
        // The settings program (or the draw screen) holds the write lock.
        t.exec("begin immediate");
        Client c;
        QNetworkReply* pending = c.startPost(
            r.registerUrl(),
            form(r.token, "等", encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG")));
        // At least two retries show that the server waited instead of failing on the first busy
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(r.server.busyRetries() >= 2, 30000);
        QVERIFY(!pending->isFinished());
        // Releasing the lock lets the waiting registration finish with 201.
        t.exec("commit");
        const Answer a = Client::wait(pending);
        QCOMPARE(a.status, 201);
        QCOMPARE(names(t.db()), QStringList{"等"});
    }

    void concurrentUploadsAreNumberedOnce() {
        TestInstall t;
        CheckinServerOptions o = loopback();
        // All twelve uploads come from one address and must still be accepted with a burst of 0.
        o.service.uploadBurst = 0;
        Running r(t, o);
        Client c;
        QVector<QNetworkReply*> pending;
        // All twelve requests are started before any is awaited, so they overlap on the server.
        for (int i = 0; i < 12; ++i)
            pending << c.startPost(r.registerUrl(),
                                   form(r.token, QByteArray::number(i + 100),
                                        encode(topBottom({800, 600}, Qt::red, Qt::blue), "JPEG")));
        QSet<qint64> numbers;
        for (QNetworkReply* p : pending) {
            const Answer a = Client::wait(p);
            QCOMPARE(a.status, 201);
            numbers.insert(a.tpid());
        }
        // Twelve distinct numbers means no two uploads took the same one.
        QCOMPARE(numbers.size(), 12);
        // The name is qualified because the local set called numbers hides the fixture function.
        QCOMPARE(RosterFixtures::numbers(t.db()), oneToN(12));
        QCOMPARE(photoFiles(t).size(), 12);
        for (const Row& row : rows(t.db()))
            QVERIFY(QFileInfo::exists(row.pzpath));
    }

    void publishesItsAddressWhileRunning() {
        TestInstall t;
        {
            Running r(t);
            QCOMPARE(SettingsStore(t.db()).text(SettingKeys::kCheckinUrl), r.server.url());
            // While running, the server keeps entries in the temporary folder: its lock and its
            // folder.
            QVERIFY(!tempEntries(t).isEmpty());
            // The token stays for the event: a second run has the same one.
            CheckinServer second(t.dir());
            QVERIFY(second.start(loopback()));
            QCOMPARE(second.token(), r.token);
        }
        // Once both servers are destroyed, the published address is cleared and their temporary
        // entries are gone.
        QCOMPARE(SettingsStore(t.db()).text(SettingKeys::kCheckinUrl), QString());
        QCOMPARE(tempEntries(t), QStringList());
        CheckinServerOptions renew = loopback();
        // renewToken replaces the stored token, so the address shared earlier stops working.
        renew.renewToken = true;
        const QString old = SettingsStore(t.db()).text(SettingKeys::kCheckinToken);
        Running fresh(t, renew);
        QVERIFY(fresh.token != old);
        QCOMPARE(Client().get(fresh.base + "/?t=" + old).status, 403);
    }

    void clearsWhatAKilledRunLeft() {
        TestInstall t;
        const QString photo = Paths::workFolder(t.dir(), "photo");
        const QString tmp = Paths::workFolder(t.dir(), "phototmp");
        // A participant stored through the check-in, one taken with the camera
        // and deleted (its file stays), and a check-in photo nobody names.
        {
            Running r(t);
            QCOMPARE(Client()
                         .post(r.registerUrl(),
                               form(r.token, "留",
                                    encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG")))
                         .status,
                     201);
        }
        // The folder path is joined by plain concatenation and photoFiles later lists "7.jpg", so
        // the path carries its trailing separator.
        QVERIFY(writePicture(photo + "7.jpg", QSize(20, 20)));
        // No row names this check-in photo, so starting the server should remove it.
        QVERIFY(writePicture(photo + "checkin_9.jpg", QSize(20, 20)));
        // A killed run's folder and lock: the lock names a process that is gone.
        QDir().mkpath(tmp + "checkin-deadbeef00");
        QVERIFY(writeBytes(tmp + "checkin-deadbeef00/upload-1.part", "half an upload"));
        QVERIFY(writeBytes(tmp + "checkin-deadbeef00.lock", "999999999\ncheckin\n\n"));
        QVERIFY(writeBytes(tmp + "unrelated.bmp", "the capture's own file"));

        Running r(t);
        QVERIFY(r.ok);
        // checkin_1.jpg stays because its row names it, and 7.jpg stays because it is not a
        // check-in file. checkin_9.jpg goes.
        QCOMPARE(photoFiles(t), (QStringList{"7.jpg", "checkin_1.jpg"}));
        const QString live =
            QFileInfo(SettingsStore(t.db()).text(SettingKeys::kCheckinLock)).completeBaseName();
        // The killed run's folder and lock are removed, the live run's own folder and lock are
        // present, and an unrelated file is left alone.
        QCOMPARE(tempEntries(t), (QStringList{live, live + ".lock", "unrelated.bmp"}));
    }

private:
    // What the server says before it closes the connection.
    static QByteArray readAll(QTcpSocket& s) {
        // The loop reads while the connection stays open and data arrives within 20 seconds. The
        // last readAll picks up bytes that came with the close.
        QByteArray all;
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(20000))
            all += s.readAll();
        return all + s.readAll();
    }
};

// Creates the application the socket and network code need, then runs every private slot as a
// test.
QTEST_MAIN(TestCheckinServer)
#include "tst_checkin_server.moc"
