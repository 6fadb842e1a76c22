// The check-in server against clients that hold connections: 150 slow
// connections from one address (127.0.0.2) get their address's share and
// no more, the rest are turned away at once with 503, and meanwhile a guest
// from another address (127.0.0.1) opens the page and registers; a request
// whose headers or body trickle in is cut off at its deadline however
// steadily the bytes come.
#include "checkin/core/checkinserver.h"
#include "checkin/core/checkintexts.h"
#include "tests/checkin/checkinfixtures.h"
#include "tests/roster/rosterfixtures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

using namespace CheckinFixtures;
using namespace RosterFixtures;

namespace {

const QHostAddress kSlowAddress(QStringLiteral("127.0.0.2"));

int connectedIn(const QVector<QTcpSocket*>& sockets) {
    return int(std::count_if(sockets.begin(), sockets.end(), [](QTcpSocket* s) {
        return s->state() == QAbstractSocket::ConnectedState;
    }));
}

// Sends `line` on every connected socket each `ms`.
void trickle(QTimer& timer, const QVector<QTcpSocket*>& sockets, const QByteArray& line, int ms) {
    QObject::connect(&timer, &QTimer::timeout, [sockets, line] {
        for (QTcpSocket* s : sockets)
            if (s->state() == QAbstractSocket::ConnectedState)
                s->write(line);
    });
    timer.start(ms);
}

QByteArray photo() {
    return encode(topBottom({64, 48}, Qt::red, Qt::blue), "JPEG");
}

} // namespace

class TestCheckinCrowd : public QObject {
    Q_OBJECT

private slots:
    void oneAddressCannotStallTheOthers() {
        TestInstall t;
        CheckinServerOptions o = loopback();
        // Slow headers would hold their threads for the whole test.
        o.http.headerSeconds = 300;
        o.http.idleSeconds = 300;
        const int cap = o.http.connectionsPerAddress;
        QVERIFY(cap > 0 && cap < o.http.threads);
        CheckinServer server(t.dir());
        QVERIFY(server.start(o));
        const quint16 port = quint16(server.port());
        const QString token = tokenOf(server.url());

        QObject owner;
        QVector<QTcpSocket*> slow;
        for (int i = 0; i < 150; ++i) {
            auto* s = new QTcpSocket(&owner);
            QVERIFY(s->bind(kSlowAddress));
            s->connectToHost(QHostAddress::LocalHost, port);
            s->write("GET /?t=" + token.toLatin1() + " HTTP/1.1\r\nHost: x\r\n");
            slow << s;
        }
        QTimer lines;
        trickle(lines, slow, "X-Slow: 1\r\n", 500);
        // The address's share stays open; the rest are closed at once.
        QTRY_COMPARE_WITH_TIMEOUT(connectedIn(slow), cap, 30000);

        // One more from that address hears why before it is closed.
        QTcpSocket extra(&owner);
        QVERIFY(extra.bind(kSlowAddress));
        extra.connectToHost(QHostAddress::LocalHost, port);
        QByteArray turnedAway;
        while (extra.waitForReadyRead(20000))
            turnedAway += extra.readAll();
        turnedAway += extra.readAll();
        QVERIFY2(turnedAway.startsWith("HTTP/1.1 503"), turnedAway.constData());
        const QByteArray body = turnedAway.mid(turnedAway.indexOf("\r\n\r\n") + 4);
        QCOMPARE(QJsonDocument::fromJson(body).object().value("error").toString(),
                 CheckinTexts::kBusy);

        // A guest from another address is served while the slow ones hold on.
        Client guest;
        QCOMPARE(guest.get(server.url()).status, 200);
        const Answer a = guest.post(baseOf(server.url()) + "/register", form(token, "客", photo()));
        QCOMPARE(a.status, 201);
        QCOMPARE(names(t.db()), QStringList{"客"});
        QCOMPARE(connectedIn(slow), cap);

        // Stopping does not wait for them.
        server.stop();
        QTRY_COMPARE_WITH_TIMEOUT(connectedIn(slow), 0, 30000);
    }

    void tricklingRequestsAreCutOff_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("headers") << QByteArray("GET /?t=T HTTP/1.1\r\nHost: x\r\n")
                                 << QByteArray("X-Slow: 1\r\n");
        QTest::newRow("body") << QByteArray("POST /register HTTP/1.1\r\nHost: x\r\n"
                                            "Content-Type: multipart/form-data; boundary=b\r\n"
                                            "Content-Length: 1000000\r\n\r\n--b\r\n")
                              << QByteArray("x");
    }

    void tricklingRequestsAreCutOff() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, line);
        TestInstall t;
        CheckinServerOptions o = loopback();
        o.http.headerSeconds = 1;
        o.http.idleSeconds = 30;
        o.http.minBytesPerSecond = 1; // each byte would buy a second: the request time ends it
        o.http.requestSeconds = 2;
        CheckinServer server(t.dir());
        QVERIFY(server.start(o));
        const QString token = tokenOf(server.url());

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
        QVERIFY(client.waitForConnected(5000));
        client.write(QByteArray(start).replace("t=T", "t=" + token.toLatin1()));
        QTimer lines;
        trickle(lines, {&client}, line, 100);
        QTRY_VERIFY_WITH_TIMEOUT(client.state() != QAbstractSocket::ConnectedState, 30000);
        const QByteArray answer = client.readAll();
        QVERIFY2(answer.isEmpty() || answer.startsWith("HTTP/1.1 400"), answer.constData());

        // Others are served.
        Client c;
        QCOMPARE(c.post(baseOf(server.url()) + "/register", form(token, "快", photo())).status,
                 201);
        QCOMPARE(names(t.db()), QStringList{"快"});
    }
};

QTEST_MAIN(TestCheckinCrowd)
#include "tst_checkin_crowd.moc"
