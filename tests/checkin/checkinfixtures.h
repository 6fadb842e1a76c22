/*
 * Helpers for tests that speak HTTP to a check-in server on loopback: server options, parts of its
 * URL, test pictures and their bytes, a registration form, and a blocking client. Client::post and
 * get build a request with cookies handled by hand, send it, run an event loop until the reply
 * finishes and copy the result into an Answer. The file helpers list what the installation's photo
 * folders hold.
 */
#pragma once

#include "checkin/core/checkinserver.h"
#include "installpaths/paths.h"
#include "tests/common/testinstall.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QUrl>

#include <memory>

// Real HTTP against a check-in server on 127.0.0.1, and the pictures phones send.
namespace CheckinFixtures {

// A server of the installation on 127.0.0.1, any free port.
inline CheckinServerOptions loopback() {
    CheckinServerOptions o;
    o.bindAddress = QStringLiteral("127.0.0.1");
    o.port = 0;
    return o;
}

inline QString baseOf(const QString& url) {
    const QUrl u(url);
    return QStringLiteral("http://%1:%2").arg(u.host()).arg(u.port());
}

inline QString tokenOf(const QString& url) {
    // The text between the first and the second '=' of the query: for "t=abc" it is "abc".
    return QUrl(url).query().section(QLatin1Char('='), 1);
}

// A picture whose top half is `top` and bottom half `bottom`, so a turn shows.
inline QImage topBottom(const QSize& size, const QColor& top, const QColor& bottom) {
    QImage image(size, QImage::Format_RGB32);
    // Fills the whole image with bottom and then paints top over the upper half; with a height of
    // 5, top gets 2 rows and bottom gets 3.
    image.fill(bottom);
    QPainter p(&image);
    p.fillRect(0, 0, size.width(), size.height() / 2, top);
    return image;
}

inline QByteArray encode(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A JPEG stored with its left half red and right half blue and marked (EXIF
// orientation 6) to be shown turned a quarter clockwise: upright, red on top.
inline QByteArray turnedJpeg(const QSize& stored) {
    QImage image(stored, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A temporary painter that ends at the semicolon, before the image is encoded.
    QPainter(&image).fillRect(0, 0, stored.width() / 2, stored.height(), Qt::red);
    const QByteArray jpeg = encode(image, "JPEG", 92);
    const QByteArray exif = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                            QByteArray::fromHex("4d4d002a00000008"
                                                "0001"
                                                "011200030000000100060000"
                                                "00000000");
    // Splices the EXIF segment in right after the JPEG's two-byte start-of-image marker, ahead of
    // the encoder's own segments.
    return jpeg.left(2) + exif + jpeg.mid(2);
}

struct Field {
    QString name;
    QByteArray value;
    QString fileName; // set: a file part
};

inline QList<Field> form(const QString& token, const QByteArray& name, const QByteArray& photo,
                         const QString& fileName = QStringLiteral("IMG_0001.JPG")) {
    // The token goes as t, and the photo as a file part; the null file names on the other two keep
    // them plain fields.
    return {{QStringLiteral("t"), token.toUtf8(), {}},
            {QStringLiteral("name"), name, {}},
            {QStringLiteral("photo"), photo, fileName}};
}

struct Answer {
    int status = 0;
    QJsonObject json;
    QByteArray body;
    QByteArray setCookie;
    QNetworkReply::NetworkError network = QNetworkReply::NoError;
    QString error() const { return json.value(QStringLiteral("error")).toString(); }
    qint64 tpid() const { return json.value(QStringLiteral("tpid")).toInteger(); }
};

// One HTTP client that keeps no cookies of its own and uses no proxy: only
// loopback traffic, and a phone's cookie only where a test gives one.
class Client {
public:
    Client() { m_nam.setProxy(QNetworkProxy::NoProxy); }

    QNetworkReply* startPost(const QString& url, const QList<Field>& fields,
                             const QByteArray& cookie = {}) {
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const Field& f : fields) {
            QHttpPart part;
            QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(f.name);
            // isNull rather than isEmpty, so a file name given as an empty string still makes a
            // file part.
            if (!f.fileName.isNull()) {
                disposition += QStringLiteral("; filename=\"%1\"").arg(f.fileName);
                part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
            }
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            part.setBody(f.value);
            multi->append(part);
        }
        QNetworkReply* reply = m_nam.post(request(url, cookie), multi);
        // The multipart body must outlive the upload; parented to the reply, it is deleted along
        // with it.
        multi->setParent(reply);
        return reply;
    }

    Answer post(const QString& url, const QList<Field>& fields, const QByteArray& cookie = {}) {
        return wait(startPost(url, fields, cookie));
    }

    Answer get(const QString& url, const QByteArray& cookie = {}) {
        return wait(m_nam.get(request(url, cookie)));
    }

    static Answer wait(QNetworkReply* reply) {
        // A reply that has already finished will not emit the signal again, so the loop runs only
        // when the reply has not finished.
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return answerOf(reply);
    }

    static Answer answerOf(QNetworkReply* reply) {
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        // A body that is not a JSON object leaves json empty, so error() gives an empty string and
        // tpid() gives 0.
        a.json = QJsonDocument::fromJson(a.body).object();
        a.setCookie = reply->rawHeader("Set-Cookie");
        a.network = reply->error();
        // The reply is freed once control returns to an event loop, so the Answer keeps copies of
        // everything a test reads.
        reply->deleteLater();
        return a;
    }

    // "vanteo_phone=..." out of a Set-Cookie header.
    static QByteArray cookieOf(const QByteArray& setCookie) { return setCookie.split(';').first(); }

private:
    static QNetworkRequest request(const QString& url, const QByteArray& cookie) {
        QNetworkRequest r{QUrl(url)};
        // With manual load and save, the manager's cookie jar takes no part: a cookie set by one
        // answer reaches a later request only when a test passes it in.
        r.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (!cookie.isEmpty())
            r.setRawHeader("Cookie", cookie);
        return r;
    }

    QNetworkAccessManager m_nam;
};

inline QStringList filesIn(const QString& folder) {
    // Hidden files are listed too, sorted by name, so the lists a test compares do not depend on
    // directory order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline QStringList photoFiles(TestInstall& t) {
    return filesIn(Paths::workFolder(t.dir(), QStringLiteral("photo")));
}

// Everything under phototmp, folders and files, at any depth.
inline QStringList tempEntries(TestInstall& t) {
    QStringList all;
    const QString root = Paths::workFolder(t.dir(), QStringLiteral("phototmp"));
    QDir dir(root);
    for (const QFileInfo& e :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        all << e.fileName();
        if (e.isDir())
            for (const QString& inner : filesIn(e.absoluteFilePath()))
                all << e.fileName() + QLatin1Char('/') + inner;
    }
    return all;
}

} // namespace CheckinFixtures
