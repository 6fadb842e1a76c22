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
    void controlsCarryTheHostsNames_data();
    void controlsCarryTheHostsNames();
    void controlsFollowThePlayer();
};

void TestPlayerPanel::controlsCarryTheHostsNames_data() {
    QTest::addColumn<PlayerPanel::Host>("host");
    QTest::addColumn<QString>("playName");
    QTest::addColumn<QString>("playText");
    QTest::addColumn<QString>("resetName");
    QTest::addColumn<QString>("elapsedName");
    QTest::newRow("draw screen") << PlayerPanel::Host::DrawScreen << "BitBtn2"
                                 << "播放"
                                 << "Edit1"
                                 << "Edit2";
    QTest::newRow("music page") << PlayerPanel::Host::MusicPage << "BitBtn3"
                                << "试听"
                                << "Edit9"
                                << "Edit10";
}

void TestPlayerPanel::controlsCarryTheHostsNames() {
    QFETCH(PlayerPanel::Host, host);
    QFETCH(QString, playName);
    QFETCH(QString, playText);
    QFETCH(QString, resetName);
    QFETCH(QString, elapsedName);
    PlayerPanel panel(host, new FakeMediaBackend);
    auto* play = panel.findChild<QPushButton*>(playName);
    QVERIFY(play);
    QCOMPARE(play->text(), playText);
    QVERIFY(panel.findChild<QListWidget*>("CheckListBox1"));
    QVERIFY(panel.findChild<QLineEdit*>(resetName));
    QVERIFY(panel.findChild<QLineEdit*>(elapsedName));
    QVERIFY(panel.findChild<QProgressBar*>("jindu"));
    QVERIFY(panel.findChild<QTimer*>("Timer1"));
    QVERIFY(panel.findChild<QTimer*>("Timer2"));
    QVERIFY(panel.findChild<MediaBackend*>("MediaPlayer1"));
}

void TestPlayerPanel::controlsFollowThePlayer() {
    QTemporaryDir dir;
    QStringList paths;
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
    player->setPlaylist(paths);
    QListWidget* list = panel.CheckListBox1();
    QCOMPARE(list->count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list->item(i)->text(), paths[i]);
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    }

    list->setCurrentRow(2); // the user selects an item
    QCOMPARE(player->currentIndex(), 2);
    QTest::mouseClick(panel.playButton(), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(media->source(), paths[0]);

    player->tick();
    QCOMPARE(panel.elapsedField()->text(), QStringLiteral("00:00:01"));
    QCOMPARE(panel.jindu()->value(), 1);
    media->finish();
    player->tick();
    QCOMPARE(list->currentRow(), 1);

    QTest::mouseClick(panel.stopButton(), Qt::LeftButton);
    QCOMPARE(player->state(), MusicPlayer::State::Stopped);
    QCOMPARE(panel.elapsedField()->text(), QStringLiteral("00:00:00"));
    QCOMPARE(panel.jindu()->value(), 0);
    QCOMPARE(panel.resetField()->text(), QStringLiteral("00:00:00"));
}

QTEST_MAIN(TestPlayerPanel)
#include "tst_player_panel.moc"
