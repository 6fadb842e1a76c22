// The readiness check on a real installation: a set-up that is ready says
// so; each thing broken in turn is one problem, said plainly, with what to do.
#include "datastore/dbsession.h"
#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/readiness.h"
#include "installpaths/paths.h"
#include "tests/common/testinstall.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <optional>

namespace {

// Succeeds only when the file opens and every byte is written, so a short write fails the caller's
// QVERIFY instead of leaving a truncated file behind unnoticed.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Photos 1..people as real pictures, two prizes, a background, one song, a
// winner sound, both music switches on, and a draw program that can run.
void makeReady(TestInstall& t, int people) {
    // Each photo n.jpg for n from 1 to people is then written over with a 32x24 JPEG so it
    // decodes; the data rows break 3.jpg and remove 4.jpg, so people must be at least 4 for those
    // rows.
    t.addPhotos(people);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (int n = 1; n <= people; ++n)
        QVERIFY(picture.save(Paths::workFile(t.dir(), "photo", QString("%1.jpg").arg(n)), "JPEG"));
    // One plus two winners makes 3 in all, fewer than the 5 people used below; the prizes row adds
    // 1000 more, which gives the 1003 in its expected text.
    t.addPrize("一等奖", 1);
    t.addPrize("二等奖", 2);
    const QString background = Paths::workFile(t.dir(), "backphoto", "back.jpg");
    QVERIFY(picture.save(background, "JPEG"));
    MediaStore media(t.db());
    media.setBackground(background);
    const QString song = Paths::workFile(t.dir(), "bgmusic", "song.wav");
    const QString sound = Paths::workFile(t.dir(), "zjmusic", "win.wav");
    QVERIFY(writeFile(song, "RIFF"));
    QVERIFY(writeFile(sound, "RIFF"));
    media.appendTrack(song, "song.wav");
    media.setWinnerSound(sound, "win.wav");
    // cjjg and gdjg are set to values the check accepts; the failing rows later overwrite them
    // directly in qtcsb, gdjg with 1 and cjjg with 0, and expect those numbers in the text.
    DrawTiming timing;
    timing.cjjg = 10;
    timing.gdjg = 100;
    timing.playBackground = true;
    timing.playWinnerSound = true;
    OptionsStore(t.db()).save(timing);
    // The program file is created and given the owner execute bit; the program row removes it and
    // expects a problem that blocks launch.
    QFile program(Launcher::programPath(t.dir(), Launcher::kDrawProgram));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
}

// The whole check as the window runs it: started, then its result.
QVector<Readiness::Problem> runCheck(DbSession& db, const QString& dir) {
    // start may return before finished is emitted, so the result goes into an optional through a
    // by-reference capture and qWaitFor spins the event loop until it is set, for at most 60
    // seconds.
    Readiness::Check check;
    std::optional<QVector<Readiness::Problem>> result;
    QObject::connect(&check, &Readiness::Check::finished,
                     [&](const QVector<Readiness::Problem>& problems) { result = problems; });
    check.start(db, dir);
    // On timeout one problem carrying a fixed text and true as its third value is returned, so the
    // caller's comparisons fail with that text instead of waiting forever.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 60000))
        return {{QStringLiteral("the check did not finish"), QString(), true}};
    return *result;
}

} // namespace

class TestReadiness : public QObject {
    Q_OBJECT
private slots:
    void readySetUpHasNoProblem() {
        TestInstall t;
        QVERIFY(t.isValid());
        makeReady(t, 5);
        const QVector<Readiness::Problem> problems = runCheck(t.db(), t.dir());
        // An empty problem list must render as exactly kReady; any problem would make Text differ.
        QCOMPARE(Readiness::Text(problems), Readiness::kReady);
    }

    void eachProblemIsSaid_data() {
        // Each row names the thing to break, a piece of the text that must appear, and whether any
        // problem must block launch; only the missing draw program blocks.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("more winners than people")
            << "prizes"
            << "一共要抽 1003 名中奖者，名单里只有 5 人" << false;
        QTest::newRow("unreadable photo") << "photo"
                                          << "1 张照片无法读取" << false;
        QTest::newRow("missing photo") << "missing photo"
                                       << "1 张照片无法读取" << false;
        QTest::newRow("background gone") << "background"
                                         << "背景图" << false;
        QTest::newRow("photo frame picture gone") << "frame"
                                                  << "照片背景图" << false;
        QTest::newRow("song gone") << "music"
                                   << "背景音乐文件不存在" << false;
        QTest::newRow("no music") << "no music"
                                  << "音乐列表是空的" << false;
        QTest::newRow("winner sound gone") << "sound"
                                           << "中奖音乐" << false;
        QTest::newRow("draw program gone") << "program"
                                           << "抽奖界面程序" << true;
        QTest::newRow("roll interval out of range") << "roll interval"
                                                    << "滚动间隔是 1 毫秒" << false;
        QTest::newRow("no automatic stop") << "stop interval"
                                           << "自动停止的间隔时间是 0 秒" << false;
        QTest::newRow("nobody") << "roster"
                                << "名单里还没有人" << false;
    }

    void eachProblemIsSaid() {
        QFETCH(QString, broken);
        QFETCH(QString, said);
        QFETCH(bool, blocks);
        TestInstall t;
        QVERIFY(t.isValid());
        makeReady(t, 5);
        // Each branch breaks one thing of the ready set-up, through the files or through direct
        // SQL on the tables; a name matching no branch breaks nothing.
        if (broken == "prizes") {
            t.addPrize("纪念奖", 1000);
        } else if (broken == "photo") {
            QVERIFY(writeFile(Paths::workFile(t.dir(), "photo", "3.jpg"), "not a picture"));
        } else if (broken == "missing photo") {
            QVERIFY(QFile::remove(Paths::workFile(t.dir(), "photo", "4.jpg")));
        } else if (broken == "background") {
            QVERIFY(QFile::remove(Paths::workFile(t.dir(), "backphoto", "back.jpg")));
        } else if (broken == "frame") {
            // Doubling single quotes keeps a path holding an apostrophe from ending the SQL string
            // literal early.
            t.exec(QString("update ztb set zppath='%1'")
                       .arg(Paths::workFile(t.dir(), "backphoto", "gone.jpg").replace("'", "''")));
        } else if (broken == "music") {
            QVERIFY(QFile::remove(Paths::workFile(t.dir(), "bgmusic", "song.wav")));
        } else if (broken == "no music") {
            t.exec("delete from yyb");
        } else if (broken == "sound") {
            QVERIFY(QFile::remove(Paths::workFile(t.dir(), "zjmusic", "win.wav")));
        } else if (broken == "program") {
            QVERIFY(QFile::remove(Launcher::programPath(t.dir(), Launcher::kDrawProgram)));
        } else if (broken == "roll interval") {
            t.exec("update qtcsb set gdjg=1");
        } else if (broken == "stop interval") {
            t.exec("update qtcsb set cjjg=0");
        } else if (broken == "roster") {
            t.exec("delete from pztpb");
        }
        const QVector<Readiness::Problem> problems = runCheck(t.db(), t.dir());
        const QString text = Readiness::Text(problems);
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY2(text.contains("办法："), qPrintable(text)); // what to do, every time
        // blocks must match whether any problem blocks, not whether all of them do.
        const bool anyBlocks =
            std::any_of(problems.cbegin(), problems.cend(),
                        [](const Readiness::Problem& p) { return p.blocksLaunch; });
        QCOMPARE(anyBlocks, blocks);
        // An empty roster and too many winners can bring further problems with them, so only the
        // other rows demand that exactly one is reported.
        if (broken != "roster" && broken != "prizes")
            QCOMPARE(problems.size(), 1); // the one thing broken, nothing else
    }

    // Music switched off: its files are not asked for.
    void switchedOffMusicIsNotNeeded() {
        TestInstall t;
        QVERIFY(t.isValid());
        makeReady(t, 3);
        // Removing the playlist and the winner sound would each be a problem, as the no music and
        // sound rows show; with both switches set to 'N' the list must be empty.
        t.exec("delete from yyb");
        QVERIFY(QFile::remove(Paths::workFile(t.dir(), "zjmusic", "win.wav")));
        t.exec("update qtcsb set sfbfback='N', sfbfzj='N'");
        QCOMPARE(runCheck(t.db(), t.dir()).size(), 0);
    }
};

// Runs the slots with a core application object and no GUI one.
QTEST_GUILESS_MAIN(TestReadiness)
#include "tst_drawsetup_readiness.moc"
