// The checkin tool of a fresh installation under three loads, over loopback,
// each phone from an address of its own (127.0.0.x):
// - 200 registrations with 4 MB photos (what a browser that cannot shrink
//   sends) from 20 phones at once, 10 each in a row; goals: p99 at most 2 s,
//   peak memory at most 300 MB;
// - 100 phones at once, each sending one photo shrunk by the page (about
//   1600x1200, 300 KB); goals: p99 at most 3 s, peak memory at most 300 MB;
// - 150 connections from one address that each send a header line every 2 s
//   while 20 other guests open the page and register; goals: the page's p99
//   at most 1 s, the registration's at most 3 s.
// Every registration must be stored. `--tool PATH` runs another build's tool.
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
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

QString g_tool;

// A phone photo: smooth light with sensor noise, as JPEG of about `bytes`.
QByteArray phonePhoto(const QSize& size, qint64 bytes, int seed) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed + 1)};
    const double scale = size.width() / 4032.0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int base = int(110 + 60 * std::sin(x / (300.0 * scale) + seed) *
                                           std::cos(y / (250.0 * scale)));
            const int n = int(random.bounded(36)) - 18;
            line[x] = qRgb(std::clamp(base + n, 0, 255), std::clamp(base + 20 - n, 0, 255),
                           std::clamp(base - 30 + n / 2, 0, 255));
        }
    }
    QByteArray best;
    for (int quality = 95; quality >= 20; quality -= 5) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        best = jpeg;
        if (jpeg.size() <= bytes * 11 / 10)
            break;
    }
    return best;
}

QList<QByteArray> cachedPhotos(const QString& kind, const QSize& size, qint64 bytes) {
    const QString folder = QDir::temp().filePath(QStringLiteral("vanteo-bench-checkin"));
    QDir().mkpath(folder);
    QList<QByteArray> photos;
    for (int i = 0; i < 4; ++i) {
        QFile f(QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(kind).arg(i)));
        if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
            photos << f.readAll();
            continue;
        }
        photos << phonePhoto(size, bytes, i);
        if (f.open(QIODevice::WriteOnly))
            f.write(photos.last());
    }
    return photos;
}

QByteArray registration(const QString& token, int n, const QByteArray& photo) {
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
    field("photo", photo, "photo.jpg");
    body += "--" + boundary + "--\r\n";
    return "POST /register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
           "boundary=" +
           boundary + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray pageRequest(const QString& token) {
    return "GET /?t=" + token.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// One phone: sends its requests one after the other from its own address,
// each on a connection of its own, and keeps each one's time and answer.
class Phone : public QObject {
public:
    Phone(const QString& address, quint16 port, QList<QByteArray> requests)
        : m_address(address), m_port(port), m_requests(std::move(requests)) {}

    std::function<void()> onDone;
    QVector<double> seconds;   // per request
    QVector<QByteArray> heads; // the start of each answer

    void next() {
        if (m_sent == m_requests.size())
            return onDone();
        const QByteArray request = m_requests[m_sent++];
        m_answer.clear();
        m_socket = new QTcpSocket(this);
        m_socket->bind(QHostAddress(m_address));
        connect(m_socket, &QTcpSocket::connected, this,
                [this, request] { m_socket->write(request); });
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
        seconds << m_clock.nsecsElapsed() / 1e9;
        heads << m_answer.left(200);
        m_socket->deleteLater();
        m_socket = nullptr;
        QMetaObject::invokeMethod(this, &Phone::next, Qt::QueuedConnection);
    }

    QString m_address;
    quint16 m_port;
    QList<QByteArray> m_requests;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_answer;
    QElapsedTimer m_clock;
    int m_sent = 0;
};

// Connections from one address that send their headers a line every 2 s and
// never end them; one that is closed is opened again at the next line.
class SlowCrowd : public QObject {
public:
    SlowCrowd(const QString& address, quint16 port, const QString& token, int count)
        : m_address(address), m_port(port), m_token(token), m_sockets(count, nullptr) {
        connect(&m_tick, &QTimer::timeout, this, &SlowCrowd::tick);
        tick();
        m_tick.start(2000);
    }
    int reopened = 0;

private:
    void tick() {
        for (QTcpSocket*& s : m_sockets) {
            if (s && s->state() == QAbstractSocket::ConnectedState) {
                s->write("X-Slow: " + QByteArray::number(++m_lines) + "\r\n");
                continue;
            }
            if (s) {
                s->deleteLater();
                ++reopened;
            }
            s = new QTcpSocket(this);
            s->bind(QHostAddress(m_address));
            QTcpSocket* socket = s;
            connect(socket, &QTcpSocket::connected, socket, [socket, this] {
                socket->write("GET /?t=" + m_token.toLatin1() + " HTTP/1.1\r\nHost: x\r\n");
            });
            socket->connectToHost(QHostAddress::LocalHost, m_port);
        }
    }

    QString m_address;
    quint16 m_port;
    QString m_token;
    QVector<QTcpSocket*> m_sockets;
    QTimer m_tick;
    qint64 m_lines = 0;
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

// The checkin tool on a fresh installation of its own.
class Tool {
public:
    bool start() {
        dir = Paths::withTrailingSeparator(m_tmp.path());
        Schema::createDatabase(Paths::databaseFile(dir), DbSettings::databaseKey(dir));
        EnsureWorkFolders(dir);
        process.start(g_tool, {dir, QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        if (!process.waitForStarted(10000) || !process.waitForReadyRead(30000)) {
            std::fprintf(stderr, "the checkin tool did not start\n");
            return false;
        }
        const QUrl url(
            QString::fromUtf8(process.readLine()).trimmed().section(QLatin1Char(' '), 2));
        token = url.query().section(QLatin1Char('='), 1);
        port = quint16(url.port());
        return true;
    }
    // Stops the tool; the peak memory and processor time it used.
    void finish() {
        peakMb = peakMbOf(process.processId());
        cpuSeconds = cpuSecondsOf(process.processId());
        process.terminate();
        process.waitForFinished(30000);
        Database db;
        if (OpenDrawDatabase(db.session(), dir))
            rows = RosterStore(db.session()).count();
    }

    QProcess process;
    QString dir;
    QString token;
    quint16 port = 0;
    double peakMb = 0;
    double cpuSeconds = 0;
    qint64 rows = -1;

private:
    QTemporaryDir m_tmp;
};

// Runs the phones at once until each has sent all it has.
void runAll(const QVector<Phone*>& phones) {
    QEventLoop loop;
    int running = int(phones.size());
    for (Phone* phone : phones) {
        phone->onDone = [&running, &loop] {
            if (--running == 0)
                loop.quit();
        };
        phone->next();
    }
    loop.exec();
}

// Latencies of the requests (all, or each phone's `index`th) answered with
// `status`; those that were not are counted in `failed`.
QVector<double> answered(const QVector<Phone*>& phones, int index, const QByteArray& status,
                         int* failed) {
    QVector<double> all;
    for (Phone* p : phones) {
        for (int k = 0; k < p->heads.size(); ++k) {
            if (index >= 0 && k != index)
                continue;
            if (p->heads[k].startsWith("HTTP/1.1 " + status)) {
                all << p->seconds[k];
            } else {
                ++*failed;
                std::fprintf(stderr, "answer: %s\n", p->heads[k].left(120).constData());
            }
        }
    }
    return all;
}

QString phoneAddress(int i) {
    return QStringLiteral("127.0.0.%1").arg(i + 2);
}

// 200 full-size photos from 20 phones, 10 each.
bool fullSize() {
    const QList<QByteArray> photos = cachedPhotos("phone", {4032, 3024}, 4 * 1000 * 1000);
    Tool tool;
    if (!tool.start())
        return false;
    QVector<Phone*> phones;
    for (int i = 0; i < 20; ++i) {
        QList<QByteArray> requests;
        for (int k = 0; k < 10; ++k)
            requests << registration(tool.token, i * 10 + k, photos[(i * 10 + k) % 4]);
        phones << new Phone(phoneAddress(i), tool.port, requests);
    }
    QElapsedTimer all;
    all.start();
    runAll(phones);
    const double seconds = all.nsecsElapsed() / 1e9;
    tool.finish();
    int failed = 0;
    const QVector<double> latencies = answered(phones, -1, "201", &failed);
    BenchUtil::print(QStringLiteral("checkin_photo_size"), photos.first().size() / 1e6, "MB");
    BenchUtil::print(QStringLiteral("checkin_uploads_per_second"), latencies.size() / seconds,
                     "uploads/s");
    BenchUtil::print(QStringLiteral("checkin_latency_p50"), BenchUtil::percentile(latencies, 50),
                     "s");
    BenchUtil::print(QStringLiteral("checkin_latency_p99"), BenchUtil::percentile(latencies, 99),
                     "s");
    BenchUtil::print(QStringLiteral("checkin_server_peak_rss"), tool.peakMb, "MB");
    BenchUtil::print(QStringLiteral("checkin_server_cpu_per_upload"), tool.cpuSeconds / 200, "s");
    BenchUtil::print(QStringLiteral("checkin_stored"), double(tool.rows), "uploads");
    qDeleteAll(phones);
    return failed == 0 && tool.rows == 200;
}

// 100 phones at once, each with one photo the page has shrunk.
bool shrunk() {
    const QList<QByteArray> photos = cachedPhotos("shrunk", {1600, 1200}, 300 * 1000);
    Tool tool;
    if (!tool.start())
        return false;
    QVector<Phone*> phones;
    for (int i = 0; i < 100; ++i)
        phones << new Phone(phoneAddress(i), tool.port,
                            {registration(tool.token, i, photos[i % 4])});
    runAll(phones);
    tool.finish();
    int failed = 0;
    const QVector<double> latencies = answered(phones, -1, "201", &failed);
    BenchUtil::print(QStringLiteral("checkin_shrunk_photo_size"), photos.first().size() / 1e3,
                     "KB");
    BenchUtil::print(QStringLiteral("checkin_100_phones_shrunk_p99"),
                     BenchUtil::percentile(latencies, 99), "s");
    BenchUtil::print(QStringLiteral("checkin_100_phones_shrunk_peak_rss"), tool.peakMb, "MB");
    BenchUtil::print(QStringLiteral("checkin_100_phones_shrunk_stored"), double(tool.rows),
                     "uploads");
    qDeleteAll(phones);
    return failed == 0 && tool.rows == 100;
}

// 150 slow connections from 127.0.0.250 while 20 guests open the page and
// register, one after the other.
bool slowLoris() {
    const QList<QByteArray> photos = cachedPhotos("shrunk", {1600, 1200}, 300 * 1000);
    Tool tool;
    if (!tool.start())
        return false;
    SlowCrowd crowd(QStringLiteral("127.0.0.250"), tool.port, tool.token, 150);
    QEventLoop settle;
    QTimer::singleShot(3000, &settle, &QEventLoop::quit); // the crowd is in
    settle.exec();
    QVector<Phone*> guests;
    for (int i = 0; i < 20; ++i)
        guests << new Phone(phoneAddress(i), tool.port,
                            {pageRequest(tool.token), registration(tool.token, i, photos[i % 4])});
    runAll(guests);
    tool.finish();
    int failed = 0;
    const QVector<double> pages = answered(guests, 0, "200", &failed);
    const QVector<double> registrations = answered(guests, 1, "201", &failed);
    BenchUtil::print(QStringLiteral("checkin_page_under_slowloris_p99"),
                     BenchUtil::percentile(pages, 99) * 1000, "ms");
    BenchUtil::print(QStringLiteral("checkin_register_under_slowloris_p99"),
                     BenchUtil::percentile(registrations, 99) * 1000, "ms");
    BenchUtil::print(QStringLiteral("checkin_slowloris_reconnects"), crowd.reopened, "connections");
    qDeleteAll(guests);
    return failed == 0 && tool.rows == 20;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_tool = QCoreApplication::applicationDirPath() + QStringLiteral("/checkin");
    const QStringList args = app.arguments();
    if (args.indexOf(QStringLiteral("--tool")) > 0)
        g_tool = args.value(args.indexOf(QStringLiteral("--tool")) + 1);
    bool ok = slowLoris();
    ok = shrunk() && ok;
    ok = fullSize() && ok;
    return ok ? 0 : 1;
}
