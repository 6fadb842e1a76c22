// The draw screen's look: saving and reading back, the checks before the
// save, the defaults, the number fields' keys and the background picture.
#include "datastore/dbsession.h"
#include "datastore/mediastore.h"
#include "drawsetup/look/backgroundpicture.h"
#include "drawsetup/look/dialogfilters.h"
#include "drawsetup/look/lookfields.h"
#include "drawsetup/look/looksettings.h"
#include "drawsetup/look/numberkeys.h"
#include "installpaths/paths.h"
#include "tests/common/testinstall.h"
#include "tests/look/lookfixtures.h"

#include <QTest>

namespace {

// Every ztb column as one line, for comparing the stored row.
QString storedLook(TestInstall& inst) {
    // Runs "select * from ztb" and joins the value of every column, as the query holds it after
    // open, with '|'. saveRefusesBeforeWriting compares this string before and after a refused
    // save, so a write to any column would change it.
    Query q = statement(inst.db());
    q.setSql("select * from ztb");
    q.open();
    QStringList parts;
    for (const QString& c : q.columns())
        parts << q.value(c).toString();
    q.close();
    return parts.join('|');
}

// A look that differs from DefaultTitle and DefaultFrame: negative title and frame offsets,
// stretch off, and a picture path with a space in it. A read-back test can therefore tell a stored
// value from a default one.
LookFields sampleFields() {
    LookFields f;
    f.ztdx = "36";
    f.ztlx = "宋体";
    f.ztys = 9;
    f.title = {"新年晚会", "-20", "8"};
    f.frame = {"-5", "60", "640", "480"};
    f.stretch = false;
    f.zppath = "/pictures/frame back.png";
    return f;
}

} // namespace

// Each slot ending in _data fills the rows that QTest feeds, one run per row, to the slot of the
// same name without the suffix.
class TestLookSettings : public QObject {
    Q_OBJECT
private slots:
    void savedLookReadsBack_data();
    void savedLookReadsBack();
    void saveRefusesBeforeWriting_data();
    void saveRefusesBeforeWriting();
    void defaultsAreTheDesignedValues();
    void freshDatabaseShowsTheDefaults();
    void previewFollowsTheFields();
    void numberKeys_data();
    void numberKeys();
    void backgroundIsCopiedAndStoredAtOnce();
    void backgroundInTheFolderIsStoredWhereItIs();
    void backgroundNameClashKeepsTheOtherPicture();
    void unreadableBackgroundChangesNothing_data();
    void unreadableBackgroundChangesNothing();
    void dialogFiltersKeepTheirPatterns();
};

// The last row uses "995" and "-720", the edges of the title X and frame Y ranges.
// saveRefusesBeforeWriting shows that -996 and 721, one step beyond them, are refused, so this row
// proves the limits themselves are accepted.
void TestLookSettings::savedLookReadsBack_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::newRow("red, not stretched, negative title") << 9 << false << "-20"
                                                        << "-1";
    QTest::newRow("black, stretched") << 0 << true << "0"
                                      << "0";
    QTest::newRow("white, a screen past the edges") << 15 << true << "995"
                                                    << "-720";
}

// Overrides four fields from the row, saves, then reads the look back through a second connection.
// A value that was only cached, or lost on the way to the table, would then fail the comparisons.
void TestLookSettings::savedLookReadsBack() {
    QFETCH(int, colour);
    QFETCH(bool, stretch);
    QFETCH(QString, left);
    QFETCH(QString, top);
    TestInstall inst;
    QVERIFY(inst.isValid());
    LookFields f = sampleFields();
    f.ztys = colour;
    f.stretch = stretch;
    f.title.leftr = left;
    f.frame.zptop = top;

    const LookSaveResult r = SaveLook(inst.db(), f);
    QCOMPARE(r.kind, LookSaveResult::Kind::Saved);
    // The Saved result carries the exact text shown to the user, so the message is compared word
    // for word.
    QCOMPARE(r.message, QString("设置成功，要使设置生效，请重新开启抽奖界面软件！"));

    // Read back by a second program, as the draw screen would.
    auto other = inst.openAnother();
    QVERIFY(other);
    const LookFields back = LoadLook(*other);
    QCOMPARE(back.ztdx, QString("36"));
    QCOMPARE(back.ztlx, QString("宋体"));
    QCOMPARE(back.ztys, colour);
    QCOMPARE(back.title.btmc, QString("新年晚会"));
    QCOMPARE(back.title.leftr, left);
    QCOMPARE(back.title.topr, QString("8"));
    QCOMPARE(back.frame.zpleft, QString("-5"));
    QCOMPARE(back.frame.zptop, top);
    QCOMPARE(back.frame.zpcd, QString("640"));
    QCOMPARE(back.frame.zpkd, QString("480"));
    QCOMPARE(back.stretch, stretch);
    QCOMPARE(back.zppath, QString("/pictures/frame back.png"));
    // The stored sflx column holds stretch as 1 or 0, which is checked directly in the table and
    // not only through LoadLook.
    QCOMPARE(inst.scalar("select sflx from ztb"), stretch ? 1 : 0);
    // Exactly one row after the save, so SaveLook leaves a single row in ztb.
    QCOMPARE(inst.scalar("select count(*) from ztb"), 1);
}

void TestLookSettings::saveRefusesBeforeWriting_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // Kinds go into the table as ints, because the column is declared int, and are compared as
    // int(r.kind).
    const int refused = int(LookSaveResult::Kind::Refused);
    const int conversion = int(LookSaveResult::Kind::ConversionFailed);
    // An empty ztdx or ztlx is Refused with a "cannot be empty" message. An empty position (the
    // zpkd row below) is instead a ConversionFailed of "", so only some fields have an empty check
    // of their own.
    QTest::newRow("empty size") << "ztdx"
                                << "" << refused << "字体大小不能为空！";
    QTest::newRow("empty font") << "ztlx"
                                << "" << refused << "字体类型不能为空！";
    QTest::newRow("size not a number") << "ztdx"
                                       << "4O" << conversion << "“4O”不是有效的整数！";
    QTest::newRow("lone minus") << "leftr"
                                << "-" << conversion << "“-”不是有效的整数！";
    QTest::newRow("empty position") << "zpkd"
                                    << "" << conversion << "“”不是有效的整数！";
    QTest::newRow("minus inside") << "zptop"
                                  << "1-2" << conversion << "“1-2”不是有效的整数！";
    // 2147483648 is one past the largest 32-bit int, so conversion fails. 2147483647, further
    // down, converts but is then Refused by the zpcd range check.
    QTest::newRow("beyond 32 bits") << "zpcd"
                                    << "2147483648" << conversion << "“2147483648”不是有效的整数！";
    // Numbers the draw screen cannot show, each named with its range.
    QTest::newRow("size 0") << "ztdx"
                            << "0" << refused << "字体大小必须是 8 到 200 之间的整数！";
    QTest::newRow("title far left")
        << "leftr"
        << "-996" << refused << "标题左边距(X)必须是 -995 到 995 之间的整数！";
    QTest::newRow("frame below the screen")
        << "zptop"
        << "721" << refused << "照片上边距(Y)必须是 -720 到 720 之间的整数！";
    QTest::newRow("frame width 2147483647")
        << "zpcd"
        << "2147483647" << refused << "照片长度必须是 20 到 1990 之间的整数！";
    QTest::newRow("frame height 0") << "zpkd"
                                    << "0" << refused << "照片高度必须是 20 到 1440 之间的整数！";
}

// The row's field name chooses which string in the sample look to overwrite, and any name not
// listed falls to zpkd. The stored row must equal its earlier snapshot, so the check runs before
// anything is written.
void TestLookSettings::saveRefusesBeforeWriting() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, message);
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString before = storedLook(inst);
    LookFields f = sampleFields();
    QString* target = field == "ztdx"    ? &f.ztdx
                      : field == "ztlx"  ? &f.ztlx
                      : field == "leftr" ? &f.title.leftr
                      : field == "zptop" ? &f.frame.zptop
                      : field == "zpcd"  ? &f.frame.zpcd
                                         : &f.frame.zpkd;
    *target = text;
    const LookSaveResult r = SaveLook(inst.db(), f);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.message, message);
    QCOMPARE(storedLook(inst), before);
}

// The first half pins the default title and frame values. The second half shows that DefaultTitle
// only fills a LookFields in memory: LoadLook still returns -20 until SaveLook runs, and the frame
// and font come through that save unchanged.
void TestLookSettings::defaultsAreTheDesignedValues() {
    const TitleFields t = DefaultTitle();
    QCOMPARE(t.btmc, QString("Tavro软件公司年终大会抽奖活动"));
    QCOMPARE(t.leftr, QString("144"));
    QCOMPARE(t.topr, QString("15"));
    const FrameFields p = DefaultFrame();
    QCOMPARE(QStringList({p.zpleft, p.zptop, p.zpcd, p.zpkd}),
             QStringList({"130", "100", "791", "513"}));

    // Restoring the title leaves the frame and the font alone, and stores
    // nothing until the save.
    TestInstall inst;
    QVERIFY(inst.isValid());
    QCOMPARE(SaveLook(inst.db(), sampleFields()).kind, LookSaveResult::Kind::Saved);
    LookFields f = LoadLook(inst.db());
    f.title = DefaultTitle();
    QCOMPARE(f.frame.zpleft, QString("-5"));
    QCOMPARE(f.ztlx, QString("宋体"));
    QCOMPARE(LoadLook(inst.db()).title.leftr, QString("-20"));
    QCOMPARE(SaveLook(inst.db(), f).kind, LookSaveResult::Kind::Saved);
    QCOMPARE(LoadLook(inst.db()).title.leftr, QString("144"));
    QCOMPARE(LoadLook(inst.db()).frame.zpleft, QString("-5"));
}

// On a new install LoadLook returns the same values a default-constructed LookFields holds, with
// stretch on and no picture path.
void TestLookSettings::freshDatabaseShowsTheDefaults() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const LookFields stored = LoadLook(inst.db());
    const LookFields defaults;
    QCOMPARE(stored.ztdx, defaults.ztdx);
    QCOMPARE(stored.ztlx, defaults.ztlx);
    QCOMPARE(stored.ztys, defaults.ztys);
    QCOMPARE(stored.title.btmc, defaults.title.btmc);
    QCOMPARE(stored.frame.zpkd, defaults.frame.zpkd);
    QVERIFY(stored.stretch);
    QVERIFY(stored.zppath.isEmpty());
}

// PreviewStyleOf turns the fields into family, point size and colour. ztys 9 gives (255, 0, 0) and
// 4 gives (0, 0, 128). A bad ztdx reports the same conversion message SaveLook uses.
void TestLookSettings::previewFollowsTheFields() {
    LookFields f;
    f.ztdx = "28";
    f.ztlx = "宋体";
    f.ztys = 9;
    QString error;
    const PreviewStyle s = PreviewStyleOf(f, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(s.family, QString("宋体"));
    QCOMPARE(s.pointSize, 28);
    QCOMPARE(s.color, QColor(255, 0, 0));

    f.ztys = 4;
    // A null error pointer is accepted when the caller does not need the message.
    QCOMPARE(PreviewStyleOf(f, nullptr).color, QColor(0, 0, 128));
    f.ztdx = "abc";
    PreviewStyleOf(f, &error);
    QCOMPARE(error, QString("“abc”不是有效的整数！"));
}

// Each row gives both the key code and the typed text, because accepts looks at both. Minus is
// allowed only in a Position field. Keys that type nothing (arrows, Delete) and Tab or Backspace
// pass in both fields. The full-width digit, sent with key 0, and the ctrl+v control character are
// refused.
void TestLookSettings::numberKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("count");
    QTest::addColumn<bool>("position");
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << true << true;
    QTest::newRow("zero") << int(Qt::Key_0) << "0" << true << true;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << false << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true << true;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false << false;
    QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << false << false;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << false << false;
    QTest::newRow("full-width digit") << 0 << "７" << false << false;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << "\x16" << false << false;
    QTest::newRow("left arrow types nothing") << int(Qt::Key_Left) << "" << true << true;
    QTest::newRow("delete types nothing") << int(Qt::Key_Delete) << "" << true << true;
    QTest::newRow("tab moves on") << int(Qt::Key_Tab) << "\t" << true << true;
}

void TestLookSettings::numberKeys() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, count);
    QFETCH(bool, position);
    QCOMPARE(NumberKeys::accepts(key, text, NumberKeys::Field::Count), count);
    QCOMPARE(NumberKeys::accepts(key, text, NumberKeys::Field::Position), position);
}

// A picture chosen from outside the install is copied into the backphoto work folder under its own
// name, spaces and non-ASCII characters included. The source file stays, and a second connection
// sees the new path at once, with no SaveLook call.
void TestLookSettings::backgroundIsCopiedAndStoredAtOnce() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir elsewhere;
    const QString chosen =
        LookFixtures::writePicture(elsewhere.filePath("舞台 背景.jpg"), Qt::blue);
    QVERIFY(!chosen.isEmpty());

    const BackgroundPicture::Choice c = BackgroundPicture::choose(inst.db(), inst.dir(), chosen);
    QVERIFY2(c.ok(), qPrintable(c.error));
    const QString expected = Paths::workFile(inst.dir(), "backphoto", "舞台 背景.jpg");
    QCOMPARE(c.path, expected);
    QCOMPARE(LookFixtures::contentOf(expected), LookFixtures::contentOf(chosen));
    QVERIFY(QFile::exists(chosen)); // the original stays
    auto other = inst.openAnother();
    QCOMPARE(MediaStore(*other).background(), expected);
}

// A picture already inside backphoto is stored by its own path and not copied, so the folder still
// holds one file.
void TestLookSettings::backgroundInTheFolderIsStoredWhereItIs() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString inFolder = LookFixtures::writePicture(
        Paths::workFile(inst.dir(), "backphoto", "hall.png"), Qt::darkGreen);
    QVERIFY(!inFolder.isEmpty());
    const BackgroundPicture::Choice c = BackgroundPicture::choose(inst.db(), inst.dir(), inFolder);
    QVERIFY2(c.ok(), qPrintable(c.error));
    QCOMPARE(c.path, inFolder);
    QCOMPARE(QDir(Paths::workFolder(inst.dir(), "backphoto")).entryList(QDir::Files).size(), 1);
    QCOMPARE(MediaStore(inst.db()).background(), inFolder);
}

// A different back.png already in the folder is kept byte for byte, and the new copy becomes "back
// (2).png". Choosing the same source again reuses that copy rather than making a third file, so
// the folder count stays at 2.
void TestLookSettings::backgroundNameClashKeepsTheOtherPicture() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString there =
        LookFixtures::writePicture(Paths::workFile(inst.dir(), "backphoto", "back.png"), Qt::red);
    const QByteArray thereBytes = LookFixtures::contentOf(there);
    QTemporaryDir elsewhere;
    const QString chosen = LookFixtures::writePicture(elsewhere.filePath("back.png"), Qt::yellow);

    const BackgroundPicture::Choice c = BackgroundPicture::choose(inst.db(), inst.dir(), chosen);
    QVERIFY2(c.ok(), qPrintable(c.error));
    QCOMPARE(c.path, Paths::workFile(inst.dir(), "backphoto", "back (2).png"));
    QCOMPARE(LookFixtures::contentOf(there), thereBytes);
    QCOMPARE(LookFixtures::contentOf(c.path), LookFixtures::contentOf(chosen));

    // Choosing the same picture again takes the copy already made.
    const BackgroundPicture::Choice again =
        BackgroundPicture::choose(inst.db(), inst.dir(), chosen);
    QCOMPARE(again.path, c.path);
    QCOMPARE(QDir(Paths::workFolder(inst.dir(), "backphoto")).entryList(QDir::Files).size(), 2);
}

// The "says" column is a fragment the error must contain. The missing row has no name, so no file
// is ever written for it.
void TestLookSettings::unreadableBackgroundChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says");
    QTest::newRow("not a picture") << "notes.jpg" << QByteArray("just some text") << "无法读取图片";
    QTest::newRow("cut-off png") << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                                 << "无法读取图片";
    QTest::newRow("missing") << "" << QByteArray() << "不存在";
}

// The backb path is preset to a known value so the test can show that a failed choice leaves it
// unchanged. It also checks that the error names the file and that no partial copy is left in
// backphoto.
void TestLookSettings::unreadableBackgroundChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update backb set backpath='/old/back.jpg'");
    QTemporaryDir elsewhere;
    QString chosen = elsewhere.filePath(name.isEmpty() ? "gone.jpg" : name);
    if (!name.isEmpty()) {
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const BackgroundPicture::Choice c = BackgroundPicture::choose(inst.db(), inst.dir(), chosen);
    QVERIFY(!c.ok());
    QVERIFY2(c.error.contains(says), qPrintable(c.error));
    QVERIFY(c.error.contains(QFileInfo(chosen).fileName()));
    QCOMPARE(MediaStore(inst.db()).background(), QString("/old/back.jpg"));
    QVERIFY(QDir(Paths::workFolder(inst.dir(), "backphoto")).entryList(QDir::Files).isEmpty());
}

// The music filter list is compared whole. For pictures only the count, the combined first entry
// and the JPEG entry at index 2 are pinned. The import filter must end with the catch-all pattern.
void TestLookSettings::dialogFiltersKeepTheirPatterns() {
    QCOMPARE(DialogFilters::toNameFilters(DialogFilters::kMusic),
             (QStringList{"音乐格式文件 (*.mp3 *.mid *.wav *.wma *.ogg *.m4a *.flac)",
                          "mid (*.mid)", "wav(*.wav)", "mp3(*.mp3)", "wma(*.wma)", "ogg(*.ogg)",
                          "m4a(*.m4a)", "flac(*.flac)"}));
    const QStringList pictures = DialogFilters::toNameFilters(DialogFilters::kPictures);
    QCOMPARE(pictures.size(), 9);
    // Chinese descriptions, each followed by its patterns.
    QCOMPARE(pictures.first(), QString("所有图片 (*.gif *.jpg *.jpeg *.png *.bmp *.ico *.emf *.wmf "
                                       "*.tif)"));
    QCOMPARE(pictures[2], QString("JPEG 图片 (*.jpg *.jpeg)"));
    QCOMPARE(DialogFilters::toNameFilters(DialogFilters::kImportPictures).last(),
             QString("所有文件 (*)"));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestLookSettings)
#include "tst_look_settings.moc"
