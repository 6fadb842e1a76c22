// The sign-in wall: its layout keeps the title and the start button in
// sight at every size and count, and the draw screen shows it only while
// idle, when the look setting asks for it, with whoever checked in.
#include "datastore/checkinstore.h"
#include "datastore/settingsstore.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/signinwall.h"
#include "drawsetup/ui/fontpage.h"
#include "drawsetup/ui/systempage.h"
#include "installpaths/paths.h"
#include "stage/signinwalllayout.h"
#include "stage/stagegeometry.h"
#include "tests/common/photofiles.h"
#include "tests/common/setupdriver.h"
#include "tests/common/testinstall.h"

#include <QCheckBox>

#include <QImage>
#include <QTest>

namespace {

// Roster photos 1..count, each a colour of its own.
void writePhotos(const TestInstall& inst, int count) {
    QVERIFY(WritePhotoFiles(inst, count, QSize(120, 160)));
}

// Roster row `tpid` arrives through the phone check-in.
void arrive(TestInstall& inst, int tpid) {
    NewArrival a;
    a.photoIid = inst.scalar(QString("select iid from pztpb where tpid=%1").arg(tpid));
    a.phone = QString("phone-%1").arg(tpid);
    a.address = "127.0.0.1";
    a.at = QDateTime::currentDateTimeUtc();
    a.pzpath = Paths::workFile(inst.dir(), "photo", QString("%1.jpg").arg(tpid));
    CheckinStore(inst.db()).add(a);
}

struct Screen {
    explicit Screen(TestInstall& inst, const QSize& size = QSize(1366, 768))
        : window(inst.db(), inst.dir()) {
        window.hooks.showMessage = [this](const QString& m) { messages << m; };
        window.hooks.showError = [this](const QString& m) { errors << m; };
        window.resize(size);
        window.show();
    }
    DrawScreen window;
    QStringList messages, errors;
};

bool meetsAny(const QVector<QRect>& parts, const QRect& r) {
    return std::any_of(parts.begin(), parts.end(),
                       [&r](const QRect& p) { return p.intersects(r); });
}

} // namespace

class TestSigninWall : public QObject {
    Q_OBJECT

private slots:
    void layoutKeepsTitleAndStartInSight_data();
    void layoutKeepsTitleAndStartInSight();
    void offByDefault();
    void settingsCheckboxTurnsTheWallOn();
    void idleScreenShowsEveryoneCheckedIn();
    void latecomerJoinsTheWall();
    void startPressRemovesTheWallAtOnce();
};

void TestSigninWall::layoutKeepsTitleAndStartInSight_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("people");
    QTest::addColumn<bool>("overlapped"); // a look whose frame runs under title and button
    for (const QSize& size : {QSize(1920, 1080), QSize(1366, 768), QSize(1024, 768),
                              QSize(800, 600), QSize(1080, 1920)})
        for (int people : {0, 1, 7, 200})
            for (bool overlapped : {false, true})
                QTest::addRow("%dx%d, %d, %s", size.width(), size.height(), people,
                              overlapped ? "frame under the title" : "stored look")
                    << size << people << overlapped;
}

void TestSigninWall::layoutKeepsTitleAndStartInSight() {
    QFETCH(QSize, screen);
    QFETCH(int, people);
    QFETCH(bool, overlapped);
    Look look;
    look.btmc = QStringLiteral("年终大会抽奖活动");
    if (overlapped) {
        // The frame fills the window: the title and the start button sit on it.
        look.zpleft = 0;
        look.zptop = 0;
        look.zpcd = StageGeometry::kDesignWidth;
        look.zpkd = StageGeometry::kDesignHeight;
    }
    const StageGeometry g = StageGeometry::of(look, screen, QStringLiteral("一等奖(1/3)"));
    const QVector<QRect> keepClear{g.title, g.startButton, g.trophy, g.hint, g.caption};
    const SigninWallLayout w = SigninWallLayout::of(g.frame, keepClear, people);
    QVERIFY(w.area.isValid());
    QVERIFY(g.frame.contains(w.area));
    const QVector<QRect> parts = w.parts();
    for (const QRect& r : keepClear)
        QVERIFY2(!meetsAny(parts, r) && !w.area.intersects(r), "covers the title or a button");
    for (const QRect& p : parts)
        QVERIFY(w.area.contains(p));
    QVERIFY(w.countBox.isValid());
    // Everybody has a place: the newest large, the others in cells that never
    // overlap and are smaller than the newest.
    QCOMPARE(w.bigPhoto.isValid(), people > 0);
    QVERIFY(!w.bigPhoto.intersects(w.welcomeBox));
    QVERIFY(w.cells.size() <= std::max(0, people - 1));
    if (people == 7)
        QCOMPARE(w.cells.size(), 6);
    if (people == 200)
        QVERIFY(w.cells.size() >= 60);
    for (int i = 0; i < w.cells.size(); ++i) {
        QVERIFY(!w.cells[i].intersects(w.bigPhoto) && !w.cells[i].intersects(w.welcomeBox));
        QVERIFY(!w.cells[i].intersects(w.countBox));
        QVERIFY(w.cells[i].width() < w.bigPhoto.width());
        if (i > 0)
            QVERIFY(!w.cells[i].intersects(w.cells[i - 1]));
    }
}

void TestSigninWall::offByDefault() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    Screen s(inst);
    arrive(inst, 1);
    s.window.refreshSigninWall();
    QVERIFY(!s.window.signinWall()->isVisible());
    QVERIFY(s.window.startButton()->isVisible());
}

void TestSigninWall::settingsCheckboxTurnsTheWallOn() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 2);
    inst.addPhotos(2);
    inst.addPrize("一等奖", 1);
    arrive(inst, 2);
    Screen screen(inst);
    QVERIFY(!screen.window.signinWall()->isVisible());

    // The operator ticks the box on the look page while the screen is open.
    SetupDriver setup(inst);
    setup.window.show();
    SetupActions::clickTab(setup.window.pages(), "系统参数设置");
    SetupActions::clickTab(setup.window.systemPage()->innerPages(), "奖项字体设置");
    QCheckBox* box = setup.window.systemPage()->fontPage()->signinWallBox();
    QCOMPARE(box->text(), QStringLiteral("待机时显示签到墙"));
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(SettingsStore(inst.db()).flag(SettingKeys::kSigninWall, false));
    screen.window.refreshSigninWall(); // the idle check's step
    QVERIFY(screen.window.signinWall()->isVisible());
    QCOMPARE(screen.window.signinWall()->countText(), QStringLiteral("已签到 1 人"));

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    screen.window.refreshSigninWall();
    QVERIFY(!screen.window.signinWall()->isVisible());
    QVERIFY(setup.errors.isEmpty());
}

void TestSigninWall::idleScreenShowsEveryoneCheckedIn() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 9);
    inst.addPhotos(9);
    inst.addPrize("一等奖", 1);
    for (int tpid : {4, 2, 7})
        arrive(inst, tpid);
    SettingsStore(inst.db()).setFlag(SettingKeys::kSigninWall, true);
    Screen s(inst, QSize(1920, 1080));
    SigninWall* wall = s.window.signinWall();
    QVERIFY(wall->isVisible());
    QCOMPARE(wall->countText(), QStringLiteral("已签到 3 人"));
    QCOMPARE(wall->welcomeText(), QStringLiteral("欢迎 员工7"));
    QCOMPARE(wall->cellPeople().size(), 2);
    QCOMPARE(wall->cellPeople()[0].name, QStringLiteral("员工4")); // in arrival order
    const StageGeometry& g = s.window.stageGeometry();
    for (const QRect& r : {g.title, g.startButton})
        QVERIFY(!wall->geometry().intersects(r));
    wall->waitForIdle();
    QCOMPARE(wall->loadedCount(), 3);
    // The newest's face is on the screen: its photo's colour in the big cell.
    const QImage shot = s.window.grab().toImage();
    const QColor seen = shot.pixelColor(wall->layout().bigPhoto.center());
    QVERIFY2(std::abs(seen.hue() - PhotoColour(7).hue()) < 12, qPrintable(seen.name()));
    QVERIFY(s.errors.isEmpty());
}

void TestSigninWall::latecomerJoinsTheWall() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 4);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    arrive(inst, 1);
    SettingsStore(inst.db()).setFlag(SettingKeys::kSigninWall, true);
    Screen s(inst);
    QCOMPARE(s.window.signinWall()->countText(), QStringLiteral("已签到 1 人"));
    // Someone registers on a phone while the screen is open.
    inst.addPhotos(1);
    arrive(inst, 4);
    s.window.refreshSigninWall(); // the idle check's step
    QVERIFY(s.window.signinWall()->isVisible());
    QCOMPARE(s.window.signinWall()->countText(), QStringLiteral("已签到 2 人"));
    QCOMPARE(s.window.signinWall()->welcomeText(), QStringLiteral("欢迎 员工4"));
}

void TestSigninWall::startPressRemovesTheWallAtOnce() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 5);
    inst.addPhotos(5);
    inst.addPrize("一等奖", 1);
    for (int tpid = 1; tpid <= 5; ++tpid)
        arrive(inst, tpid);
    SettingsStore(inst.db()).setFlag(SettingKeys::kSigninWall, true);
    Screen s(inst);
    QVERIFY(s.window.signinWall()->isVisible());
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(s.window.engine().isRolling());
    // The first frame of the roll: no wall, and the idle check keeps it away.
    QVERIFY(!s.window.signinWall()->isVisible());
    s.window.prefetcher().waitForIdle();
    s.window.rollTick();
    s.window.refreshSigninWall();
    QVERIFY(!s.window.signinWall()->isVisible());
    // The winner on the screen keeps the wall away too.
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(!s.window.engine().isRolling());
    s.window.refreshSigninWall();
    QVERIFY(!s.window.signinWall()->isVisible());
}

QTEST_MAIN(TestSigninWall)
#include "tst_signinwall.moc"
