// 200 registrations with 4 MB phone photos from 20 phones at once, over
// loopback, against the checkin tool of a fresh installation: each phone has
// its own address (127.0.0.2 ... 127.0.0.21) and sends 10 in a row. Prints
// uploads per second, the 50th and 99th percentile latency, the tool's peak
// resident memory, and how many were stored (all must be). Goals: p99 at
// most 2 s, peak memory at most 300 MB.
#include "bench/benchutil.h"
#include "datastore/database.h"
#include "datastore/dbsettings.h"
#include "datastore/rosterstore.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "installpaths/paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kPhones = 20;
constexpr int kEach = 10;
constexpr qint64 kPhotoBytes = 4 * 1000 * 1000;
const QSize kStored(4032, 3024); // a 12-megapixel phone camera

// A phone photo of about 4 MB: smooth light with sensor noise, as JPEG.
QByteArray phonePhoto(int seed) {
    QImage image(kStored, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed + 1)};
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int base = int(110 + 60 * std::sin(x / 300.0 + seed) * std::cos(y / 250.0));
            const int n = int(random.bounded(36)) - 18;
            line[x] = qRgb(std::clamp(base + n, 0, 255), std::clamp(base + 20 - n, 0, 255),
                           std::clamp(base - 30 + n / 2, 0, 255));
        }
    }
    QByteArray best;
    for (int quality = 95; quality >= 50; quality -= 5) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        best = jpeg;
        if (jpeg.size() <= kPhotoBytes * 11 / 10)
            break;
    }
    return best;
}

QList<QByteArray> cachedPhotos() {
    const QString folder = QDir::temp().filePath(QStringLiteral("vanteo-bench-checkin"));
    QDir().mkpath(folder);
    QList<QByteArray> photos;
    for (int i = 0; i < 4; ++i) {
        QFile f(QDir(folder).filePath(QStringLiteral("phone%1.jpg").arg(i)));
        if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
            photos << f.readAll();
            continue;
        }
        photos << phonePhoto(i);
        if (f.open(QIODevice::WriteOnly))
            f.write(photos.last());
    }
    return photos;
}

QByteArray request(const QString& token, int n, const QByteArray& photo) {
    const QByteArray boundary = "----vanteobench" + QByteArray::number(n);
    QByteArray body;
    auto field = [&](const char* name, const QByteArray& value, const char* file = nullptr) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
        if (file)
            body += QByteArray("; filename=\"") + file + "\"\r\nContent-Type: image/jpeg";
        body += "\r\n\r\n" + value + "\r\n";
    };
    field("t", token.toUtf8());
    field("name", QStringLiteral("来宾%1").arg(n).toUtf8());
    field("photo", photo, "IMG_0001.JPG");
    body += "--" + boundary + "--\r\n";
    return "POST /register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
           "boundary=" +
           boundary + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// One phone: sends its registrations one after the other from its own address.
class Phone : public QObject {
public:
    Phone(int index, quint16 port, const QString& token, const QList<QByteArray>& photos)
        : m_index(index), m_port(port), m_token(token), m_photos(photos) {}

    std::function<void()> onDone;
    QVector<double> latencies;
    int stored = 0;
    int failed = 0;

    void next() {
        if (m_sent == kEach)
            return onDone();
        const int n = m_index * kEach + m_sent++;
        m_answer.clear();
        m_socket = new QTcpSocket(this);
        m_socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(m_index + 2)));
        connect(m_socket, &QTcpSocket::connected, this,
                [this, n] { m_socket->write(request(m_token, n, m_photos[n % m_photos.size()])); });
        connect(m_socket, &QTcpSocket::readyRead, this,
                [this] { m_answer += m_socket->readAll(); });
        connect(m_socket, &QTcpSocket::disconnected, this, &Phone::finish);
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError)
                finish();
        });
        m_clock.start();
        m_socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

private:
    void finish() {
        if (!m_socket)
            return;
        m_answer += m_socket->readAll();
        latencies << m_clock.nsecsElapsed() / 1e9;
        if (m_answer.startsWith("HTTP/1.1 201"))
            ++stored;
        else {
            ++failed;
            std::fprintf(stderr, "phone %d: %s\n", m_index, m_answer.left(200).constData());
        }
        m_socket->deleteLater();
        m_socket = nullptr;
        QMetaObject::invokeMethod(this, &Phone::next, Qt::QueuedConnection);
    }

    int m_index;
    quint16 m_port;
    QString m_token;
    const QList<QByteArray>& m_photos;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_answer;
    QElapsedTimer m_clock;
    int m_sent = 0;
};

// Processor seconds the process has used (user and system).
double cpuSecondsOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(')').value(1).split(' ');
    // After "pid (name)": state is field 3, utime 14, stime 15.
    return (fields.value(12).toDouble() + fields.value(13).toDouble()) / 100.0;
}

double peakMbOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<QByteArray> photos = cachedPhotos();
    QTemporaryDir tmp;
    const QString dir = Paths::withTrailingSeparator(tmp.path());
    Schema::createDatabase(Paths::databaseFile(dir), DbSettings::databaseKey(dir));
    EnsureWorkFolders(dir);

    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/checkin"),
               {dir, QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--bind"),
                QStringLiteral("127.0.0.1")});
    if (!tool.waitForStarted(10000) || !tool.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the checkin tool did not start\n");
        return 1;
    }
    const QUrl url(QString::fromUtf8(tool.readLine()).trimmed().section(QLatin1Char(' '), 2));
    const QString token = url.query().section(QLatin1Char('='), 1);

    QVector<Phone*> phones;
    int running = kPhones;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < kPhones; ++i) {
        auto* phone = new Phone(i, quint16(url.port()), token, photos);
        phone->onDone = [&running, &app] {
            if (--running == 0)
                app.quit();
        };
        phones << phone;
        phone->next();
    }
    app.exec();
    const double seconds = all.nsecsElapsed() / 1e9;
    const double peak = peakMbOf(tool.processId());
    const double cpu = cpuSecondsOf(tool.processId());
    tool.terminate();
    tool.waitForFinished(30000);

    QVector<double> latencies;
    int stored = 0;
    for (Phone* p : phones) {
        latencies += p->latencies;
        stored += p->stored;
    }
    Database db;
    qint64 rows = -1;
    if (OpenDrawDatabase(db.session(), dir))
        rows = RosterStore(db.session()).count();

    BenchUtil::print(QStringLiteral("checkin_photo_size"), photos.first().size() / 1e6, "MB");
    BenchUtil::print(QStringLiteral("checkin_uploads_per_second"), stored / seconds, "uploads/s");
    BenchUtil::print(QStringLiteral("checkin_latency_p50"), BenchUtil::percentile(latencies, 50),
                     "s");
    BenchUtil::print(QStringLiteral("checkin_latency_p99"), BenchUtil::percentile(latencies, 99),
                     "s");
    BenchUtil::print(QStringLiteral("checkin_server_peak_rss"), peak, "MB");
    BenchUtil::print(QStringLiteral("checkin_server_cpu_per_upload"), cpu / (kPhones * kEach), "s");
    BenchUtil::print(QStringLiteral("checkin_stored"), double(rows), "uploads");
    qDeleteAll(phones);
    return rows == kPhones * kEach && stored == kPhones * kEach ? 0 : 1;
}
