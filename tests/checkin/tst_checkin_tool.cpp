// The checkin tool as a user runs it: its first line, a SIGTERM that takes
// its address off the draw screen, and kill -9 in the middle of uploads,
// after which no roster row lacks its photo, no answered registration is
// lost, and the next start leaves no orphan file behind.
#include "datastore/checkinstore.h"
#include "datastore/settingsstore.h"
#include "tests/checkin/checkinfixtures.h"
#include "tests/roster/rosterfixtures.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace CheckinFixtures;
using namespace RosterFixtures;

namespace {

// The tool on 127.0.0.1; its first line read.
struct Tool {
    explicit Tool(TestInstall& t) {
        process.setProgram(QStringLiteral(CHECKIN_TOOL));
        process.setArguments(
            {t.dir(), "--port", "0", "--bind", "127.0.0.1", "--uploads-per-address", "0"});
        process.start();
        if (process.waitForStarted(10000)) {
            while (!process.canReadLine() && process.waitForReadyRead(20000)) {
            }
            firstLine = QString::fromUtf8(process.readLine()).trimmed();
        }
        url = firstLine.section(QLatin1Char(' '), 2);
    }
    ~Tool() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    // "checkin arrival" lines so far.
    int arrivals() {
        output += process.readAllStandardOutput();
        return int(output.count("checkin arrival"));
    }

    QProcess process;
    QString firstLine;
    QString url;
    QByteArray output;
};

// A phone photo: noise, so that it stays large as a JPEG.
QByteArray noisyJpeg(int seed) {
    QImage image(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return encode(image, "JPEG", 95);
}

} // namespace

class TestCheckinTool : public QObject {
    Q_OBJECT

private slots:
    void printsItsAddressFirstAndStopsOnSigterm() {
        TestInstall t;
        Tool tool(t);
        static const QRegularExpression line(
            QStringLiteral("^checkin url http://127\\.0\\.0\\.1:\\d+/\\?t=[A-Za-z0-9_-]{22}$"));
        QVERIFY2(line.match(tool.firstLine).hasMatch(), qPrintable(tool.firstLine));
        QCOMPARE(SettingsStore(t.db()).text(SettingKeys::kCheckinUrl), tool.url);
        Client c;
        QCOMPARE(c.get(tool.url).status, 200);
        tool.process.terminate();
        QVERIFY(tool.process.waitForFinished(20000));
        QCOMPARE(tool.process.exitStatus(), QProcess::NormalExit);
        QVERIFY(tool.process.readAllStandardOutput().contains("checkin stopped"));
        QCOMPARE(SettingsStore(t.db()).text(SettingKeys::kCheckinUrl), QString());
        QCOMPARE(tempEntries(t), QStringList());
    }

    void refusesWhatItCannotServe() {
        QTemporaryDir empty;
        QProcess p;
        p.start(QStringLiteral(CHECKIN_TOOL), {empty.path()});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("database"));
        p.start(QStringLiteral(CHECKIN_TOOL), {empty.path(), "--port", "x"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 2);
    }

    void killedDuringUploadsLeavesNoOrphan() {
        TestInstall t;
        QList<QByteArray> photos;
        for (int i = 0; i < 4; ++i)
            photos << noisyJpeg(i);
        QVector<qint64> answered; // numbers the tool answered 201 with
        {
            Tool tool(t);
            QVERIFY2(tool.url.startsWith("http://127.0.0.1:"), qPrintable(tool.firstLine));
            const QString post = baseOf(tool.url) + QStringLiteral("/register");
            const QString token = tokenOf(tool.url);
            Client clients[3];
            QVector<QNetworkReply*> pending;
            for (int i = 0; i < 36; ++i)
                pending << clients[i % 3].startPost(
                    post, form(token, QByteArray("来宾") + QByteArray::number(i), photos[i % 4]));
            // Some are stored, more are on their way: now it dies.
            QTRY_VERIFY_WITH_TIMEOUT(tool.arrivals() >= 4, 60000);
            tool.process.kill();
            QVERIFY(tool.process.waitForFinished(10000));
            for (QNetworkReply* p : pending) {
                const Answer a = Client::wait(p);
                // Answered: the whole reply arrived (the kill may cut one
                // after its status line).
                if (a.status == 201 && a.network == QNetworkReply::NoError)
                    answered << a.tpid();
            }
        }
        // Straight after the kill: what it announced is stored, every row has
        // its photo, every answered registration is there, the numbers run 1..n.
        const QVector<Row> list = rows(t.db());
        QVERIFY(list.size() >= 4);
        QVERIFY(list.size() < 36);
        for (qint64 n : answered)
            QVERIFY2(n >= 1 && n <= list.size(),
                     qPrintable(QStringLiteral("answered %1, %2 rows").arg(n).arg(list.size())));
        QCOMPARE(numbers(t.db()), oneToN(int(list.size())));
        for (const Row& r : list)
            QVERIFY2(QFileInfo::exists(r.pzpath), qPrintable(r.pzpath));
        QCOMPARE(CheckinStore(t.db()).list().size(), list.size());

        // The next start clears what the killed run left: only photos that
        // rows name, and only the new run's own folder in phototmp.
        Tool again(t);
        QVERIFY2(again.url.startsWith("http://127.0.0.1:"), qPrintable(again.firstLine));
        QStringList named;
        for (const Row& r : rows(t.db()))
            named << QFileInfo(r.pzpath).fileName();
        named.sort();
        QCOMPARE(photoFiles(t), named);
        const QString live =
            QFileInfo(SettingsStore(t.db()).text(SettingKeys::kCheckinLock)).completeBaseName();
        QCOMPARE(tempEntries(t), (QStringList{live, live + ".lock"}));
        // And it goes on numbering after them.
        const Answer next = Client().post(baseOf(again.url) + QStringLiteral("/register"),
                                          form(tokenOf(again.url), "后来者", photos[0]));
        QCOMPARE(next.status, 201);
        QCOMPARE(next.tpid(), list.size() + 1);
    }
};

QTEST_MAIN(TestCheckinTool)
#include "tst_checkin_tool.moc"
