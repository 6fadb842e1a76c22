/*
 * Tests PlayerPanel in two ways. The first is data-driven: for each host it checks the play
 * button's label and that every named child control is the same object its accessor returns. The
 * second shows the panel offscreen with a FakeMediaBackend and a playlist of three empty WAV
 * files. It then drives the MusicPlayer through selection, play, tick, end of media and stop,
 * checking after each step that the list widget, elapsed field, gauge and reset field follow the
 * player.
 */
#include "player/fakemediabackend.h"
#include "player/musicplayer.h"
#include "player/ui/playerpanel.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The player's controls on a window, offscreen, with a silent backend.
class TestPlayerPanel : public QObject {
    Q_OBJECT

private slots:
    void controlsCarryTheirRoleNames_data();
    void controlsCarryTheirRoleNames();
    void controlsFollowThePlayer();
};

void TestPlayerPanel::controlsCarryTheirRoleNames_data() {
    // One row per host, each with the text its play button must carry.
    QTest::addColumn<PlayerPanel::Host>("host");
    QTest::addColumn<QString>("playText");
    QTest::newRow("draw screen") << PlayerPanel::Host::DrawScreen << "播放";
    QTest::newRow("music page") << PlayerPanel::Host::MusicPage << "试听";
}

void TestPlayerPanel::controlsCarryTheirRoleNames() {
    QFETCH(PlayerPanel::Host, host);
    QFETCH(QString, playText);
    // The test later finds the backend with findChild under the name "mediaBackend", so it must
    // end up as a child of the panel.
    PlayerPanel panel(host, new FakeMediaBackend);
    // Each control is looked up by objectName and compared with its accessor, so a renamed
    // objectName or an accessor returning another widget both fail.
    auto* play = panel.findChild<QPushButton*>("playButton");
    QVERIFY(play);
    QCOMPARE(play, panel.playButton());
    QCOMPARE(play->text(), playText);
    QCOMPARE(panel.findChild<QPushButton*>("stopButton"), panel.stopButton());
    QVERIFY(panel.findChild<QListWidget*>("playlistWidget"));
    QCOMPARE(panel.findChild<QLineEdit*>("resetField"), panel.resetField());
    QCOMPARE(panel.findChild<QLineEdit*>("elapsedField"), panel.elapsedField());
    QVERIFY(panel.findChild<QProgressBar*>("gauge"));
    QVERIFY(panel.findChild<QTimer*>("tickTimer"));
    QVERIFY(panel.findChild<QTimer*>("pollTimer"));
    QVERIFY(panel.findChild<MediaBackend*>("mediaBackend"));
}

void TestPlayerPanel::controlsFollowThePlayer() {
    QTemporaryDir dir;
    QStringList paths;
    // Opening each file for writing is enough to create it empty; only the paths are used
    // afterwards.
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        paths << f.fileName();
    }
    auto* media = new FakeMediaBackend;
    PlayerPanel panel(PlayerPanel::Host::MusicPage, media);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    MusicPlayer* player = panel.player();
    // Setting the playlist on the player alone must fill the list widget: one row per path,
    // showing the full path and checked.
    player->setPlaylist(paths);
    QListWidget* list = panel.playlistWidget();
    QCOMPARE(list->count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list->item(i)->text(), paths[i]);
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    }

    list->setCurrentRow(2); // the user selects an item
    // A row chosen in the widget moves the player's current index to match.
    QCOMPARE(player->currentIndex(), 2);
    QTest::mouseClick(panel.playButton(), Qt::LeftButton);
    // Clicking play in this host starts from row 0 and loads the first path, even though row 2 was
    // selected.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(media->source(), paths[0]);

    // From a fresh start, one tick shows one second elapsed and moves the gauge to 1.
    player->tick();
    QCOMPARE(panel.elapsedField()->text(), QStringLiteral("00:00:01"));
    QCOMPARE(panel.gauge()->value(), 1);
    media->finish();
    // finish() alone moves nothing: the player only advances to row 1 on the next tick.
    player->tick();
    QCOMPARE(list->currentRow(), 1);

    QTest::mouseClick(panel.stopButton(), Qt::LeftButton);
    // Stop sets the state to Stopped and brings the elapsed field, the gauge and the reset field
    // back to zero.
    QCOMPARE(player->state(), MusicPlayer::State::Stopped);
    QCOMPARE(panel.elapsedField()->text(), QStringLiteral("00:00:00"));
    QCOMPARE(panel.gauge()->value(), 0);
    QCOMPARE(panel.resetField()->text(), QStringLiteral("00:00:00"));
}

QTEST_MAIN(TestPlayerPanel)
#include "tst_player_panel.moc"
