/*
 * Tests MusicPlayer's playlist logic against FakeMediaBackend, with no real timers or audio. init
 * builds a fresh temporary folder, backend and player before each test, and cleanup deletes the
 * player and the folder after it. The test stands in for time by calling tick and poll itself, and
 * stands in for the media through finish, fail, setPosition and reportDuration on the backend.
 * State is then read from both sides: the player's index, state and elapsed counters, and the
 * backend's current source and its list of loads. Files made by file() exist and hold a few bytes,
 * so whether a track plays depends on its name, its permissions or what the backend is told to do.
 */
#include "player/fakemediabackend.h"
#include "player/musicplayer.h"
#include "player/trackname.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The player's logic with a silent backend. The test plays the part of the
// tick timer (tick), the poll timer (poll) and the media (finish, fail).
class TestPlayerLogic : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void trackNames_data();
    void trackNames();
    void emptyPlaylistDoesNothing();
    void playStartsAtTheFirstItem();
    void playsInOrderAndLoops_data();
    void playsInOrderAndLoops();
    void oneItemPlaylistRepeats();
    void skipsBrokenFiles_data();
    void skipsBrokenFiles();
    void stopsWhenNothingPlays_data();
    void stopsWhenNothingPlays();
    void silenceMarkerSilencesForOneTick();
    void endSeenFromPositionOrEndOfMedia();
    void elapsedText_data();
    void elapsedText();
    void elapsedRunsAcrossTracksAndStopResets();
    void pauseAndResume();
    void nextAndPrevious_data();
    void nextAndPrevious();
    void auditionThenPlaylistGoesOn();

private:
    // Creates any parent folders first and writes four bytes. If the file cannot be created,
    // qFatal stops the whole run and not just the current test.
    QString file(const QString& name); // creates a small file in the fixture folder

    QTemporaryDir* m_dir = nullptr;
    FakeMediaBackend* m_media = nullptr;
    MusicPlayer* m_player = nullptr;
};

void TestPlayerLogic::init() {
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_media = new FakeMediaBackend;
    m_player = new MusicPlayer(m_media);
}

void TestPlayerLogic::cleanup() {
    delete m_player;
    delete m_dir;
}

QString TestPlayerLogic::file(const QString& name) {
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    f.write("RIFF");
    return path;
}

// Extensions match only in all lower or all upper case, so ".Mp3" is refused. The folder row shows
// a path whose folder part ends in .wav counts as playable even though the file is .txt. ".mp9"
// marks silence and is never playable.
void TestPlayerLogic::trackNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<bool>("marker");
    QTest::newRow("lower case") << "/m/song.mp3" << true << false;
    QTest::newRow("upper case") << "/m/SONG.MP3" << true << false;
    QTest::newRow("mixed case refused") << "/m/song.Mp3" << false << false;
    QTest::newRow("wma and mid") << "/m/a.wma" << true << false;
    QTest::newRow("folder name counts") << "/m/x.wav/readme.txt" << true << false;
    QTest::newRow("ogg, m4a, flac") << "/m/song.ogg" << true << false;
    QTest::newRow("flac upper case") << "/m/SONG.FLAC" << true << false;
    QTest::newRow("other format") << "/m/song.aac" << false << false;
    QTest::newRow("marker") << "/m/pause.mp9" << false << true;
    QTest::newRow("upper-case marker") << "/m/PAUSE.MP9" << false << true;
}

void TestPlayerLogic::trackNames() {
    QFETCH(QString, path);
    QFETCH(bool, playable);
    QFETCH(bool, marker);
    QCOMPARE(IsPlayableName(path), playable);
    QCOMPARE(IsSilenceMarker(path), marker);
}

// An empty playlist starts nothing: no timer, no load, and the state stays Stopped.
void TestPlayerLogic::emptyPlaylistDoesNothing() {
    m_player->playFromStart();
    QCOMPARE(m_player->state(), MusicPlayer::State::Stopped);
    QVERIFY(!m_player->tickTimer()->isActive());
    QVERIFY(m_media->loads().isEmpty());
}

// playFromStart ignores the index set before it, going from 2 back to 0, and starts both the tick
// and poll timers.
void TestPlayerLogic::playStartsAtTheFirstItem() {
    const QStringList list{file("a.wav"), file("b.wav"), file("c.wav")};
    m_player->setPlaylist(list);
    m_player->setCurrentIndex(2);
    m_player->playFromStart();
    QCOMPARE(m_player->currentIndex(), 0);
    QCOMPARE(m_media->source(), list[0]);
    QVERIFY(m_media->isPlaying());
    QVERIFY(m_player->tickTimer()->isActive());
    QVERIFY(m_player->pollTimer()->isActive());
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
}

void TestPlayerLogic::playsInOrderAndLoops_data() {
    QTest::addColumn<bool>("loop");
    QTest::newRow("loop") << true;
    QTest::newRow("no loop") << false;
}

// For each item, one tick while the media plays counts a second and keeps the source. finish
// followed by a tick moves on. After the third item, loop returns to index 0. Without loop the
// player stops and clears the source, the file name and the elapsed text. The first three loads
// match the list in both cases.
void TestPlayerLogic::playsInOrderAndLoops() {
    QFETCH(bool, loop);
    const QStringList list{file("a.wav"), file("b.mp3"), file("c.mid")};
    m_player->setPlaylist(list);
    m_player->setLoopPlaylist(loop);
    m_player->playFromStart();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_player->currentIndex(), i);
        QCOMPARE(m_media->source(), list[i]);
        m_player->tick(); // still playing: counts a second
        QCOMPARE(m_media->source(), list[i]);
        m_media->finish();
        m_player->tick(); // end seen: next item
    }
    if (loop) {
        QCOMPARE(m_player->currentIndex(), 0);
        QCOMPARE(m_media->source(), list[0]);
        QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
    } else {
        QCOMPARE(m_player->state(), MusicPlayer::State::Stopped);
        QVERIFY(m_media->source().isEmpty());
        QVERIFY(m_player->fileName().isEmpty());
        QCOMPARE(m_player->elapsedText(), QStringLiteral("00:00:00"));
    }
    QCOMPARE(m_media->loads().mid(0, 3), list);
}

// With one looping item, the first load plus three reloads after three finishes gives four loads
// of the same file.
void TestPlayerLogic::oneItemPlaylistRepeats() {
    const QString a = file("a.wav");
    m_player->setPlaylist({a});
    m_player->setLoopPlaylist(true);
    m_player->playFromStart();
    for (int i = 0; i < 3; ++i) {
        m_media->finish();
        m_player->tick();
    }
    QCOMPARE(m_media->loads(), QStringList(4, a));
    QVERIFY(m_media->isPlaying());
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
}

void TestPlayerLogic::skipsBrokenFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("unreadable file") << "unreadable";
    QTest::newRow("folder with a music name") << "folder";
    QTest::newRow("not a music file name") << "aac";
    QTest::newRow("mixed-case extension") << "Mp3";
    QTest::newRow("backend refuses to load") << "refused";
    QTest::newRow("fails when played") << "failOnPlay";
    QTest::newRow("fails after loading") << "failLater";
}

// The middle item is broken in the row's way. After a finishes, a single tick skips past it to c,
// except for failLater, where the broken file loads and only the fail and the next tick move on.
// trackFailed fires exactly once, with the broken path, for name-based refusals too.
void TestPlayerLogic::skipsBrokenFiles() {
    QFETCH(QString, kind);
    QString broken;
    if (kind == "missing") {
        broken = m_dir->filePath("gone.wav");
    } else if (kind == "unreadable") {
        // Permissions do not stop the root user from reading, so the unreadable case cannot be
        // made.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        broken = file("locked.wav");
        QFile::setPermissions(broken, QFileDevice::Permissions());
    } else if (kind == "folder") {
        broken = m_dir->filePath("album.wav");
        QDir().mkpath(broken);
    } else if (kind == "aac" || kind == "Mp3") {
        broken = file(kind == "aac" ? "song.aac" : "song.Mp3");
    } else {
        broken = file("broken.wav");
        if (kind == "refused")
            m_media->refuseLoading(broken);
        else if (kind == "failOnPlay")
            m_media->failWhenPlayed(broken);
    }
    const QString a = file("a.wav");
    const QString c = file("c.wav");
    QSignalSpy failed(m_player, &MusicPlayer::trackFailed);
    m_player->setPlaylist({a, broken, c});
    m_player->playFromStart();
    m_media->finish();
    m_player->tick();
    if (kind == "failLater") {
        QCOMPARE(m_media->source(), broken);
        m_media->fail("decoder error");
        m_player->tick();
    }
    QCOMPARE(m_player->currentIndex(), 2);
    QCOMPARE(m_media->source(), c);
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), broken);
}

void TestPlayerLogic::stopsWhenNothingPlays_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("failLater");
    QTest::addColumn<int>("loads");
    QTest::newRow("missing files") << QStringList{"-a.wav", "-b.mp3"} << false << 0;
    QTest::newRow("no music names") << QStringList{"a.aac", "b.txt"} << false << 0;
    QTest::newRow("every file fails after loading")
        << QStringList{"a.wav", "b.wav", "c.wav"} << true << 3;
    QTest::newRow("markers only") << QStringList{"a.mp9", "b.MP9"} << false << 0;
    QTest::newRow("a marker and a missing file") << QStringList{"a.mp9", "-b.wav"} << false << 0;
}

// Names starting with '-' become paths that are never created. Looping is on, and the ticks stop
// at 20 so that a player which never stops ends the test with a failure rather than a hang. loads
// is 0 when nothing could be loaded, and 3 when each file loads and then fails. A list of markers
// alone also stops the player.
void TestPlayerLogic::stopsWhenNothingPlays() {
    QFETCH(QStringList, names);
    QFETCH(bool, failLater);
    QFETCH(int, loads);
    QStringList list;
    for (const QString& n : names)
        list << (n.startsWith('-') ? m_dir->filePath(n.mid(1)) : file(n));
    m_player->setPlaylist(list);
    m_player->setLoopPlaylist(true);
    m_player->playFromStart();
    for (int i = 0; i < 20 && m_player->state() != MusicPlayer::State::Stopped; ++i) {
        if (failLater && !m_media->source().isEmpty())
            m_media->fail("decoder error");
        m_player->tick();
    }
    QCOMPARE(m_player->state(), MusicPlayer::State::Stopped);
    QVERIFY(!m_player->tickTimer()->isActive());
    QVERIFY(!m_player->pollTimer()->isActive());
    QCOMPARE(m_media->loads().size(), loads);

    // The next play starts again at the first item.
    const QString good = file("good.wav");
    // Appending one good file and playing again shows that a stop leaves no state that blocks the
    // next start.
    m_player->setPlaylist(list + QStringList{good});
    m_player->playFromStart();
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
}

// Stepping onto a marker closes the music and keeps the state Playing for that tick. The next tick
// moves on to c and clears the marker.
void TestPlayerLogic::silenceMarkerSilencesForOneTick() {
    const QStringList list{file("a.wav"), file("hush.mp9"), file("c.wav")};
    m_player->setPlaylist(list);
    m_player->playFromStart();
    m_media->finish();
    m_player->tick();
    QCOMPARE(m_player->currentIndex(), 1);
    QVERIFY(m_player->silenceMarker());
    QVERIFY(m_media->source().isEmpty()); // the music is closed
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
    m_player->tick();
    QCOMPARE(m_player->currentIndex(), 2);
    QCOMPARE(m_media->source(), list[2]);
    QVERIFY(!m_player->silenceMarker());
}

// A length of 0 at load means unknown, so the first tick counts a second and does not end the
// track. Position 1200 of 2000 is not an end. At 2000, poll sets trackEnded and the next tick
// loads b without counting, leaving elapsed at 2 (one second before the length was known, one at
// 1200).
void TestPlayerLogic::endSeenFromPositionOrEndOfMedia() {
    const QString a = file("a.mp3");
    const QString b = file("b.wav");
    m_media->setDurationOf(a, 0); // length known only after playing starts
    m_player->setPlaylist({a, b});
    m_player->playFromStart();
    m_player->poll();
    m_player->tick();
    QCOMPARE(m_player->elapsedSeconds(), 1); // unknown length is not an end
    m_media->reportDuration(2000);
    QCOMPARE(m_player->trackLength(), 2000);
    m_media->setPosition(1200);
    m_player->poll();
    m_player->tick();
    QCOMPARE(m_media->source(), a);
    m_media->setPosition(2000);
    m_player->poll(); // the position reached the length
    QVERIFY(m_player->trackEnded());
    m_player->tick();
    QCOMPARE(m_media->source(), b);
    QCOMPARE(m_player->elapsedSeconds(), 2);
}

// 3661 ticks = 3600 + 60 + 1, giving 01:01:01.
void TestPlayerLogic::elapsedText_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("one second") << 1 << "00:00:01";
    QTest::newRow("59 seconds") << 59 << "00:00:59";
    QTest::newRow("a minute") << 60 << "00:01:00";
    QTest::newRow("an hour, a minute, a second") << 3661 << "01:01:01";
}

void TestPlayerLogic::elapsedText() {
    QFETCH(int, ticks);
    QFETCH(QString, text);
    const QString a = file("long.wav");
    // A track a day long cannot end during the up to 3661 ticks.
    m_media->setDurationOf(a, 24 * 3600 * 1000);
    QSignalSpy shown(m_player, &MusicPlayer::elapsedChanged);
    m_player->setPlaylist({a});
    m_player->playFromStart();
    for (int i = 0; i < ticks; ++i)
        m_player->tick();
    QCOMPARE(m_player->elapsedText(), text);
    // The last elapsedChanged carries both the seconds and the formatted text.
    QCOMPARE(shown.constLast().at(0).toInt(), ticks);
    QCOMPARE(shown.constLast().at(1).toString(), m_player->elapsedText());
}

// Two counted ticks, then a tick that only moves on, then one more, gives 3. stop resets the
// count, closes the track and clears the names. A later tick neither restarts play nor loads
// anything, so loads stays at 2.
void TestPlayerLogic::elapsedRunsAcrossTracksAndStopResets() {
    m_player->setPlaylist({file("a.wav"), file("b.wav")});
    m_player->playFromStart();
    m_player->tick();
    m_player->tick();
    m_media->finish();
    m_player->tick(); // moves on without counting
    m_player->tick();
    QCOMPARE(m_player->elapsedSeconds(), 3);
    QCOMPARE(m_player->elapsedText(), QStringLiteral("00:00:03"));
    m_player->stop();
    QCOMPARE(m_player->elapsedSeconds(), 0);
    QCOMPARE(m_player->elapsedText(), QStringLiteral("00:00:00"));
    QCOMPARE(m_player->state(), MusicPlayer::State::Stopped);
    QVERIFY(!m_player->trackOpen());
    QVERIFY(m_media->source().isEmpty());
    QVERIFY(m_player->fileName().isEmpty());
    m_player->tick(); // a late tick after the stop changes nothing
    QCOMPARE(m_player->state(), MusicPlayer::State::Stopped);
    QCOMPARE(m_media->loads().size(), 2);
}

// pause stops the tick timer, and a tick that arrives anyway does not count, leaving 1. play
// resumes the loaded track without loading it again. stateChanged fires three times: Playing,
// Paused, Playing.
void TestPlayerLogic::pauseAndResume() {
    const QString a = file("a.wav");
    QSignalSpy states(m_player, &MusicPlayer::stateChanged);
    m_player->setPlaylist({a, file("b.wav")});
    m_player->playFromStart();
    m_player->tick();
    m_player->pause();
    QCOMPARE(m_player->state(), MusicPlayer::State::Paused);
    QVERIFY(!m_media->isPlaying());
    QVERIFY(!m_player->tickTimer()->isActive());
    m_player->tick();
    QCOMPARE(m_player->elapsedSeconds(), 1);
    m_player->play();
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
    QVERIFY(m_media->isPlaying());
    QCOMPARE(m_media->loads(), QStringList{a}); // resumed, not restarted
    m_player->tick();
    QCOMPARE(m_player->elapsedSeconds(), 2);
    QCOMPARE(states.size(), 3);
}

void TestPlayerLogic::nextAndPrevious_data() {
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("expected"); // -1: stopped
    QTest::newRow("next") << false << 0 << true << 1;
    QTest::newRow("next after the last, looping") << true << 2 << true << 0;
    QTest::newRow("next after the last, no loop") << false << 2 << true << -1;
    QTest::newRow("previous") << false << 2 << false << 1;
    QTest::newRow("previous before the first, looping") << true << 0 << false << 2;
    QTest::newRow("previous before the first, no loop") << false << 0 << false << 0;
}

// next is called from index 0 up to the row's from, then one step forward or back. An expected
// value of -1 means the player stopped. Previous before the first item without loop stays at 0.
void TestPlayerLogic::nextAndPrevious() {
    QFETCH(bool, loop);
    QFETCH(int, from);
    QFETCH(bool, forward);
    QFETCH(int, expected);
    const QStringList list{file("a.wav"), file("b.wav"), file("c.wav")};
    m_player->setPlaylist(list);
    m_player->setLoopPlaylist(loop);
    m_player->playFromStart();
    for (int i = 0; i < from; ++i)
        m_player->next();
    QCOMPARE(m_player->currentIndex(), from);
    if (forward)
        m_player->next();
    else
        m_player->previous();
    if (expected < 0) {
        QCOMPARE(m_player->state(), MusicPlayer::State::Stopped);
        QVERIFY(m_media->source().isEmpty());
    } else {
        QCOMPARE(m_player->currentIndex(), expected);
        QCOMPARE(m_media->source(), list[expected]);
        QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
    }
}

// playFile plays a file outside the playlist. When it finishes, the playlist goes on from the item
// after the current index, 0 becoming 1.
void TestPlayerLogic::auditionThenPlaylistGoesOn() {
    const QStringList list{file("a.wav"), file("b.wav"), file("c.wav")};
    const QString win = file("win.wav");
    m_player->setPlaylist(list);
    m_player->setCurrentIndex(0);
    m_player->playFile(win);
    QCOMPARE(m_media->source(), win);
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
    m_media->finish();
    m_player->tick();
    QCOMPARE(m_player->currentIndex(), 1);
    QCOMPARE(m_media->source(), list[1]);

    // A file the player refuses by name leaves the playing music alone.
    m_player->playFile(file("win.aac"));
    QCOMPARE(m_media->source(), list[1]);
    QCOMPARE(m_player->state(), MusicPlayer::State::Playing);
}

QTEST_GUILESS_MAIN(TestPlayerLogic)
#include "tst_player_logic.moc"
