/*
 * Runs QtMediaBackend and MusicPlayer on real files written into one temporary folder: generated
 * 440 Hz tone WAVs, 4096-byte files of a single repeated byte, and paths that were never created.
 * The backend tests wait up to 15 s for endOfMedia or failed. The player tests wait up to 30 s for
 * the player to reach Stopped, then check which tracks were reported as failed and which one
 * started.
 */
#include "player/musicplayer.h"
#include "player/qtmediabackend.h"
#include "tools/demoart.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The player on Qt Multimedia, with files made here. It must work (silently)
// on machines without a sound card.
class TestPlayerRealBackend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playsAGeneratedWav();
    void reportsAFileItCannotPlay();
    void playerSkipsToThePlayableFile();
    void playlistWithNothingPlayableStops();

private:
    // Helpers abort the whole run with qFatal on a write error, because they return a path rather
    // than a result the test could check.
    QString writeWav(const QString& name, int ms);
    QString writeGarbage(const QString& name);

    // One folder serves every test case, so each test uses file names of its own; QTemporaryDir
    // removes the folder when the test object is destroyed.
    QTemporaryDir m_dir;
};

// A mono 16-bit PCM WAV file with a 440 Hz tone.
QString TestPlayerRealBackend::writeWav(const QString& name, int ms) {
    const QByteArray wav = DemoArt::toneWav(ms, 440);
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TestPlayerRealBackend::writeGarbage(const QString& name) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(QByteArray(4096, '\x5a'));
    return path;
}

void TestPlayerRealBackend::initTestCase() {
    // Checked once before any test, since every helper builds its paths from m_dir.
    QVERIFY(m_dir.isValid());
}

void TestPlayerRealBackend::playsAGeneratedWav() {
    const QString tone = writeWav("tone.wav", 400);
    QtMediaBackend media;
    QSignalSpy ended(&media, &MediaBackend::endOfMedia);
    QSignalSpy failed(&media, &MediaBackend::failed);
    QString error;
    QVERIFY2(media.load(tone, &error), qPrintable(error));
    media.play();
    // Waiting on either signal lets a failure end the wait early instead of running into the 15 s
    // timeout.
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1 || failed.count() > 0, 15000);
    // On failure, the first argument of the first failed signal is shown as the message.
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0][0].toString()));
    // The reported duration may differ from the 400 ms written by at most 50 ms.
    QVERIFY(qAbs(media.duration() - 400) <= 50);
    media.stop();
    // stop() must rewind the position to 0.
    QCOMPARE(media.position(), 0);
}

void TestPlayerRealBackend::reportsAFileItCannotPlay() {
    const QString bad = writeGarbage("noise.wav");
    QtMediaBackend media;
    QSignalSpy failed(&media, &MediaBackend::failed);
    QString error;
    // load() may refuse the file outright, and that passes; only if load accepts it must play()
    // emit failed within 15 s.
    if (media.load(bad, &error)) {
        media.play();
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 15000);
    }
}

void TestPlayerRealBackend::playerSkipsToThePlayableFile() {
    const QString missing = m_dir.filePath("missing.wav");
    const QString bad = writeGarbage("bad.wav");
    const QString tone = writeWav("short.wav", 300);
    MusicPlayer player;
    QSignalSpy started(&player, &MusicPlayer::trackStarted);
    QSignalSpy failed(&player, &MusicPlayer::trackFailed);
    // Playlist order is missing file, unplayable file, tone, with looping off: the first two must
    // be reported as failed in that order, the last started track must be the tone, and the player
    // must stop once the tone ends.
    player.setPlaylist({missing, bad, tone});
    player.setLoopPlaylist(false);
    player.playFromStart();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), MusicPlayer::State::Stopped, 30000);
    QStringList failedPaths;
    for (const auto& args : failed)
        failedPaths << args.at(0).toString();
    QCOMPARE(failedPaths, (QStringList{missing, bad}));
    QCOMPARE(started.constLast().at(0).toString(), tone);
}

void TestPlayerRealBackend::playlistWithNothingPlayableStops() {
    const QString bad = writeGarbage("bad2.mp3");
    MusicPlayer player;
    player.setPlaylist({bad, m_dir.filePath("gone.wav")});
    // Looping is on, but no entry can play, so the player must still reach Stopped and leave no
    // track open instead of cycling through failures.
    player.setLoopPlaylist(true);
    player.playFromStart();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), MusicPlayer::State::Stopped, 30000);
    QVERIFY(!player.trackOpen());
}

QTEST_MAIN(TestPlayerRealBackend)
#include "tst_player_realbackend.moc"
