// The music lists: import into bgmusic and the playlist, duplicates, the
// play order, deleting file and record together, the winner sound, volume.
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "drawsetup/look/musiclibrary.h"
#include "installpaths/paths.h"
#include "player/outputvolume.h"
#include "tests/common/testinstall.h"
#include "tests/look/lookfixtures.h"

#include <QTest>

namespace {

// The playlist as "pxid wjm" lines in play order.
QStringList playlist(TestInstall& inst) {
    // Rows come out by play number and then by insertion id, so rows sharing a play number (b and
    // c both hold 3 in importRenumbersToTheImportOrder) still list in a fixed order.
    Query q = statement(inst.db());
    q.setSql("select * from yyb order by pxid, iid");
    q.open();
    QStringList rows;
    // The query is walked with first/eof/next, and each row becomes "pxid wjm", for example "1 b
    // song.wav".
    for (q.first(); !q.eof(); q.next())
        rows << QString("%1 %2").arg(q.intField("pxid")).arg(q.textField("wjm"));
    q.close();
    return rows;
}

// Only plain files are listed, sorted by name, so expected lists such as {"good.wav", "march.wav"}
// do not depend on the order the files were written in.
QStringList bgmusicFiles(TestInstall& inst) {
    return QDir(Paths::workFolder(inst.dir(), "bgmusic")).entryList(QDir::Files, QDir::Name);
}

// The path a track gets once it is inside the install's bgmusic folder; tests use it as the
// expected destination of a copy.
QString bgmusic(TestInstall& inst, const QString& name) {
    return Paths::workFile(inst.dir(), "bgmusic", name);
}

} // namespace

// Each slot builds its own TestInstall and temporary source folder, so no database rows or files
// carry over from one slot to the next.
class TestLookMusic : public QObject {
    Q_OBJECT
private slots:
    void importCopiesAndAppendsInOrder();
    void importSkipsDuplicates();
    void importTakesMusicNamesOnly_data();
    void importTakesMusicNamesOnly();
    void importFromBgmusicCopiesNothing();
    void unreadableOrClashingFileChangesNothing();
    void importRenumbersToTheImportOrder();
    void failingStatementTakesTheWholeImportBack();
    void deleteRemovesFileAndRecords();
    void deleteOfAMissingFileRemovesTheRecord();
    void deleteQuestionNamesTheMusic();
    void deleteKeepsFilesOutsideBgmusic_data();
    void deleteKeepsFilesOutsideBgmusic();
    void gridShowsThePlayOrder();
    void winnerSoundIsCopiedAndStored();
    void winnerSoundInZjmusicStaysWhereItIs();
    void unreadableWinnerSoundChangesNothing();
    void volumeFollowsTheTrackBar_data();
    void volumeFollowsTheTrackBar();
};

// The sources are passed as b then a, and the playlist follows that list order rather than the
// names. The names also carry a space and non-ASCII characters, which must survive the copy and
// the database unchanged.
void TestLookMusic::importCopiesAndAppendsInOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir src;
    const QString a = LookFixtures::writeWav(src.filePath("开场.wav"), 40, 300);
    const QString b = LookFixtures::writeWav(src.filePath("b song.wav"), 60, 500);
    MusicLibrary lib(inst.db(), inst.dir());

    const MusicImportReport r = lib.importFiles({b, a});
    QVERIFY2(r.problems.isEmpty(), qPrintable(r.message()));
    // added reports destination paths inside bgmusic, not the source paths that were passed in.
    QCOMPARE(r.added, QStringList({bgmusic(inst, "b song.wav"), bgmusic(inst, "开场.wav")}));
    QCOMPARE(playlist(inst), QStringList({"1 b song.wav", "2 开场.wav"}));
    // The copy is byte for byte the chosen file.
    QCOMPARE(LookFixtures::contentOf(bgmusic(inst, "开场.wav")), LookFixtures::contentOf(a));
    // yypath stores the full bgmusic path; single quotes are doubled so the path can sit inside an
    // SQL string literal.
    QCOMPARE(inst.scalar(QString("select count(*) from yyb where yypath='%1'")
                             .arg(bgmusic(inst, "b song.wav").replace("'", "''"))),
             1);
}

// A duplicate is judged by the destination name in bgmusic: the same source imported twice and a
// different file with the same name both land in duplicates, not in problems.
void TestLookMusic::importSkipsDuplicates() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir src;
    const QString a = LookFixtures::writeWav(src.filePath("one/theme.wav"), 40, 300);
    // Another file with the same name in another folder: its bgmusic path is taken.
    const QString other = LookFixtures::writeWav(src.filePath("two/theme.wav"), 80, 600);
    MusicLibrary lib(inst.db(), inst.dir());
    // The first import must succeed before the duplicates are tried.
    QCOMPARE(lib.importFiles({a}).added.size(), 1);

    const MusicImportReport again = lib.importFiles({a});
    QVERIFY(again.added.isEmpty());
    QCOMPARE(again.duplicates, QStringList({a}));
    const MusicImportReport sameName = lib.importFiles({other});
    QVERIFY(sameName.added.isEmpty());
    QCOMPARE(sameName.duplicates, QStringList({other}));
    QVERIFY(sameName.problems.isEmpty());

    // Still one row, and the bgmusic copy still holds a's bytes, so the second theme.wav overwrote
    // nothing.
    QCOMPARE(playlist(inst), QStringList({"1 theme.wav"}));
    QCOMPARE(LookFixtures::contentOf(bgmusic(inst, "theme.wav")), LookFixtures::contentOf(a));
}

void TestLookMusic::importTakesMusicNamesOnly_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("taken");
    QTest::newRow("wav") << "a.wav" << true;
    QTest::newRow("upper-case MP3") << "SONG.MP3" << true;
    QTest::newRow("mixed-case Wma") << "tune.Wma" << true;
    QTest::newRow("mid") << "bell.mid" << true;
    QTest::newRow("picture") << "photo.jpg" << false;
    QTest::newRow("flac, ogg and m4a") << "hifi.flac" << true;
    QTest::newRow("m4a") << "phone.M4A" << true;
    QTest::newRow("aac") << "radio.aac" << false;
    QTest::newRow("music text in the folder name") << "old.mp3 files/readme.txt" << true;
}

// Every row writes the same WAV bytes, so only the name decides. isMusicName and importFiles must
// agree: a rejected name goes to notMusic, and nothing is copied into bgmusic.
void TestLookMusic::importTakesMusicNamesOnly() {
    QFETCH(QString, relative);
    QFETCH(bool, taken);
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir src;
    // writeWav creates any missing parent folders, so a relative path with a subfolder works as it
    // stands.
    const QString path = LookFixtures::writeWav(src.filePath(relative));
    MusicLibrary lib(inst.db(), inst.dir());
    QCOMPARE(MusicLibrary::isMusicName(path), taken);
    const MusicImportReport r = lib.importFiles({path});
    QCOMPARE(r.added.size(), taken ? 1 : 0);
    QCOMPARE(r.notMusic.size(), taken ? 0 : 1);
    QCOMPARE(bgmusicFiles(inst).size(), taken ? 1 : 0);
}

// A file that already sits in bgmusic is reported under its own path, with no second copy and its
// bytes untouched.
void TestLookMusic::importFromBgmusicCopiesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString inFolder = LookFixtures::writeWav(bgmusic(inst, "ready.wav"));
    const QByteArray before = LookFixtures::contentOf(inFolder);
    MusicLibrary lib(inst.db(), inst.dir());
    const MusicImportReport r = lib.importFiles({inFolder});
    QCOMPARE(r.added, QStringList({inFolder}));
    QCOMPARE(bgmusicFiles(inst), QStringList({"ready.wav"}));
    QCOMPARE(LookFixtures::contentOf(inFolder), before);
}

// Three bad inputs: a name clash with different bytes, a path that does not exist, and a folder
// named like a WAV. The fourth, good file must still be imported despite them.
void TestLookMusic::unreadableOrClashingFileChangesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // A stray file in bgmusic that is not in the playlist, and a different
    // file of that name chosen from elsewhere.
    const QString stray = LookFixtures::writeWav(bgmusic(inst, "march.wav"), 40, 200);
    const QByteArray strayBytes = LookFixtures::contentOf(stray);
    QTemporaryDir src;
    const QString clash = LookFixtures::writeWav(src.filePath("march.wav"), 90, 900);
    const QString missing = src.filePath("gone.wav");
    const QString folder = src.filePath("folder.wav");
    QVERIFY(QDir().mkpath(folder));
    const QString good = LookFixtures::writeWav(src.filePath("good.wav"));
    MusicLibrary lib(inst.db(), inst.dir());

    const MusicImportReport r = lib.importFiles({clash, missing, folder, good});
    QCOMPARE(r.added, QStringList({bgmusic(inst, "good.wav")}));
    // The problems come in the order the inputs were given: clash, missing, folder.
    QCOMPARE(r.problems.size(), 3);
    QVERIFY2(r.problems[0].contains("march.wav"), qPrintable(r.problems[0]));
    QVERIFY2(r.problems[1].contains("gone.wav"), qPrintable(r.problems[1]));
    QVERIFY2(r.problems[2].contains("folder.wav"), qPrintable(r.problems[2]));
    // message() gives one line per problem, so three problems are joined by two line breaks.
    QCOMPARE(r.message().count('\n'), 2);
    QCOMPARE(playlist(inst), QStringList({"1 good.wav"}));
    // The stray file keeps its own bytes; the clashing file did not replace it.
    QCOMPARE(LookFixtures::contentOf(stray), strayBytes);
    // The stray file stays on disk even though it never joined the playlist.
    QCOMPARE(bgmusicFiles(inst), QStringList({"good.wav", "march.wav"}));

    // The stray file itself, or a copy with the same bytes, goes in as it is.
    const QString sameBytes = src.filePath("copy/march.wav");
    QDir().mkpath(src.filePath("copy"));
    QVERIFY(QFile::copy(stray, sameBytes));
    // Equal bytes count as the same file: added reports the existing stray path in bgmusic, not
    // the path of the copy.
    QCOMPARE(lib.importFiles({sameBytes}).added, QStringList({stray}));
}

// The rows are inserted as a, b, c with play numbers 7, 3, 3. After the import they read 1 to 4 in
// insertion order, so a becomes 1 even though its old number was the highest.
void TestLookMusic::importRenumbersToTheImportOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Rows whose play numbers drifted away from their insertion order.
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/a.wav','a.wav',7)");
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/b.wav','b.wav',3)");
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/c.wav','c.wav',3)");
    QTemporaryDir src;
    const QString d = LookFixtures::writeWav(src.filePath("d.wav"));
    MusicLibrary lib(inst.db(), inst.dir());
    lib.importFiles({d});
    QCOMPARE(playlist(inst), QStringList({"1 a.wav", "2 b.wav", "3 c.wav", "4 d.wav"}));

    // An import of nothing still closes the gaps.
    inst.exec("delete from yyb where wjm='b.wav'");
    // An empty list still renumbers: with b removed, a, c, d become 1, 2, 3.
    lib.importFiles({});
    QCOMPARE(playlist(inst), QStringList({"1 a.wav", "2 c.wav", "3 d.wav"}));
}

// A trigger makes the insert of bad.wav fail. The DbError must reach the caller, and the import
// must be undone as a whole: the rows, the renumbering and the files already copied.
void TestLookMusic::failingStatementTakesTheWholeImportBack() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/a.wav','a.wav',5)");
    // SQLite's raise(abort, ...) fails the insert with that message, which is then looked for in
    // the DbError.
    inst.exec("create trigger refuse before insert on yyb when new.wjm='bad.wav' "
              "begin select raise(abort, 'refused by the test'); end");
    QTemporaryDir src;
    const QString first = LookFixtures::writeWav(src.filePath("first.wav"));
    const QString bad = LookFixtures::writeWav(src.filePath("bad.wav"));
    MusicLibrary lib(inst.db(), inst.dir());
    // The flag makes the test fail when importFiles returns without throwing.
    bool thrown = false;
    try {
        lib.importFiles({first, bad});
    } catch (const DbError& e) {
        thrown = true;
        QVERIFY2(e.message().contains("refused by the test"), qPrintable(e.message()));
    }
    QVERIFY(thrown);
    // a.wav keeps play number 5, so the renumbering that would have made it 1 was rolled back too.
    QCOMPARE(playlist(inst), QStringList({"5 a.wav"}));
    // first.wav was copied before bad.wav failed, yet bgmusic ends up empty.
    QVERIFY(bgmusicFiles(inst).isEmpty());
}

// Play numbers start as keep 1, drop 2 and the extra record 3. deleteTrack removes every record
// with that file name, including one pointing outside bgmusic.
void TestLookMusic::deleteRemovesFileAndRecords() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir src;
    MusicLibrary lib(inst.db(), inst.dir());
    lib.importFiles({LookFixtures::writeWav(src.filePath("keep.wav")),
                     LookFixtures::writeWav(src.filePath("drop.wav"))});
    // A second record of the same file name goes with it.
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/elsewhere/drop.wav','drop.wav',3)");

    // An empty string means the delete went through with no error text.
    QCOMPARE(lib.deleteTrack(bgmusic(inst, "drop.wav"), "drop.wav"), QString());
    QCOMPARE(playlist(inst), QStringList({"1 keep.wav"}));
    QCOMPARE(bgmusicFiles(inst), QStringList({"keep.wav"}));
    // The next import closes the gap left behind.
    lib.importFiles({LookFixtures::writeWav(src.filePath("next.wav"))});
    QCOMPARE(playlist(inst), QStringList({"1 keep.wav", "2 next.wav"}));
}

// The file behind the record does not exist; the delete still succeeds and removes the row.
void TestLookMusic::deleteOfAMissingFileRemovesTheRecord() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/nowhere/lost.wav','lost.wav',1)");
    MusicLibrary lib(inst.db(), inst.dir());
    QCOMPARE(lib.deleteTrack("/nowhere/lost.wav", "lost.wav"), QString());
    QVERIFY(playlist(inst).isEmpty());
}

void TestLookMusic::deleteQuestionNamesTheMusic() {
    // With only a name, the question is just the name inside a fixed sentence, with no path part.
    QCOMPARE(MusicLibrary::deleteQuestion("开场.mp3"),
             QString("您确认要删除音乐名称为：开场.mp3音乐吗？"));
}

// A row naming a file outside bgmusic loses the row only; the file survives,
// and the question says so with the full path.
void TestLookMusic::deleteKeepsFilesOutsideBgmusic_data() {
    // The third case stores a path that begins with the bgmusic folder but climbs out with "..",
    // so the file lies outside bgmusic even though its text starts inside it.
    QTest::addColumn<QString>("where");
    QTest::newRow("another folder") << "outside";
    QTest::newRow("a sibling working folder") << "zjmusic";
    QTest::newRow("climbing out of bgmusic") << "dotdot";
}

void TestLookMusic::deleteKeepsFilesOutsideBgmusic() {
    QFETCH(QString, where);
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir outside;
    QString file;
    QString stored;
    if (where == "outside") {
        file = LookFixtures::writeWav(outside.filePath("precious.wav"));
        stored = file;
    } else if (where == "zjmusic") {
        file = LookFixtures::writeWav(Paths::workFile(inst.dir(), "zjmusic", "precious.wav"));
        stored = file;
    } else {
        // This file is written in the install folder itself, and the stored path reaches it
        // through bgmusic followed by "..".
        file = LookFixtures::writeWav(inst.dir() + "precious.wav");
        stored = Paths::workFolder(inst.dir(), "bgmusic") + "../precious.wav";
    }
    QVERIFY(QFile::exists(file));
    // The record is inserted directly, with quotes doubled, so the library meets a path it never
    // copied itself.
    inst.exec(QString("insert into yyb(yypath,wjm,pxid) values('%1','precious.wav',1)")
                  .arg(QString(stored).replace("'", "''")));
    MusicLibrary lib(inst.db(), inst.dir());
    // None of the three paths counts as a file the delete would remove.
    QVERIFY(!lib.deletesFile(stored));
    // The question shows the stored path with native separators and says the file is kept.
    const QString question = lib.deleteQuestion("precious.wav", stored);
    QVERIFY2(question.contains(QDir::toNativeSeparators(stored)), qPrintable(question));
    QVERIFY2(question.contains("文件保留"), qPrintable(question));

    // The row goes and the file stays, and deleteTrack still reports no error.
    QCOMPARE(lib.deleteTrack(stored, "precious.wav"), QString());
    QVERIFY(playlist(inst).isEmpty());
    QVERIFY(QFile::exists(file));
}

// b is inserted first with 2, then a with 1; playlist() must order by play number, so a comes
// first.
void TestLookMusic::gridShowsThePlayOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/b.wav','b.wav',2)");
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/a.wav','a.wav',1)");
    MusicLibrary lib(inst.db(), inst.dir());
    const QVector<TrackRow> rows = lib.playlist();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].wjm, QString("a.wav"));
}

// The winner sound is copied into zjmusic under its own name. winnerSoundPath reads the stored
// path back, and backyyb holds exactly one row, with play number 0.
void TestLookMusic::winnerSoundIsCopiedAndStored() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir src;
    const QString chosen = LookFixtures::writeWav(src.filePath("欢呼.wav"));
    MusicLibrary lib(inst.db(), inst.dir());
    const MusicLibrary::WinnerChoice c = lib.chooseWinnerSound(chosen);
    QVERIFY2(c.ok(), qPrintable(c.error));
    const QString expected = Paths::workFile(inst.dir(), "zjmusic", "欢呼.wav");
    QCOMPARE(c.path, expected);
    QCOMPARE(LookFixtures::contentOf(expected), LookFixtures::contentOf(chosen));
    QCOMPARE(lib.winnerSoundPath(), expected);
    Query q = statement(inst.db());
    q.setSql("select * from backyyb");
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.textField("wjm"), QString("欢呼.wav"));
    QCOMPARE(q.intField("pxid"), 0);
}

// A sound already inside zjmusic is kept at its path, and no second copy appears next to it.
void TestLookMusic::winnerSoundInZjmusicStaysWhereItIs() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString inFolder =
        LookFixtures::writeWav(Paths::workFile(inst.dir(), "zjmusic", "ding.wav"));
    MusicLibrary lib(inst.db(), inst.dir());
    QCOMPARE(lib.chooseWinnerSound(inFolder).path, inFolder);
    QCOMPARE(QDir(Paths::workFolder(inst.dir(), "zjmusic")).entryList(QDir::Files).size(), 1);
}

// The fresh install already has a backyyb row, since the update here is later read back. A missing
// choice leaves that row and the zjmusic folder as they were, and the error names the file.
void TestLookMusic::unreadableWinnerSoundChangesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update backyyb set yypath='/old/ding.wav', wjm='ding.wav'");
    QTemporaryDir src;
    MusicLibrary lib(inst.db(), inst.dir());
    const MusicLibrary::WinnerChoice c = lib.chooseWinnerSound(src.filePath("none.wav"));
    QVERIFY(!c.ok());
    QVERIFY2(c.error.contains("none.wav"), qPrintable(c.error));
    QCOMPARE(lib.winnerSoundPath(), QString("/old/ding.wav"));
    QVERIFY(QDir(Paths::workFolder(inst.dir(), "zjmusic")).entryList(QDir::Files).isEmpty());
}

// Positions run from 0 to 169 and levels from 0 to 13. The rows fit whole steps of 13 positions:
// 12 gives 0, 85 = 6×13+7 gives 6, 168 gives 12, and 169 gives 13.
void TestLookMusic::volumeFollowsTheTrackBar_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("level");
    QTest::newRow("left end silences") << 0 << 0;
    QTest::newRow("just below a step") << 12 << 0;
    QTest::newRow("designed position") << 85 << 6;
    QTest::newRow("one below the end") << 168 << 12;
    QTest::newRow("right end is full") << 169 << 13;
}

// applyVolume writes both channels of the process-wide OutputVolume as level × 5000, so the top
// level 13 gives 65000. Each row sets it again, so earlier rows leave nothing behind.
void TestLookMusic::volumeFollowsTheTrackBar() {
    QFETCH(int, position);
    QFETCH(int, level);
    QCOMPARE(MusicLibrary::volumeLevel(position), level);
    MusicLibrary::applyVolume(position);
    QCOMPARE(int(OutputVolume::instance().left()), level * 5000);
    QCOMPARE(int(OutputVolume::instance().right()), level * 5000);
}

// The library and volume code run without widgets, so no GUI application object is made.
QTEST_GUILESS_MAIN(TestLookMusic)
#include "tst_look_music.moc"
