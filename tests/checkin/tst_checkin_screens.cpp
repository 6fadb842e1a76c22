// What the organiser and the audience see of the check-in: the settings
// program's inner page "手机签到" (code, address, arrivals as they come,
// delete, stop) and the code on the draw screen while no draw rolls.
#include "checkin/core/checkinserver.h"
#include "datastore/checkinstore.h"
#include "datastore/settingsstore.h"
#include "drawscreen/ui/checkinbadge.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawsetup/roster/fakecapturedevice.h"
#include "drawsetup/ui/capturepage.h"
#include "drawsetup/ui/checkinpage.h"
#include "drawsetup/ui/setupwindow.h"
#include "tests/checkin/checkinfixtures.h"
#include "tests/common/setupdriver.h"
#include "tests/roster/rosterfixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

using namespace CheckinFixtures;
using namespace RosterFixtures;

namespace {

// What a phone's camera reads from a picture on the screen; empty when the
// machine has no reader (zbarimg) or nothing reads.
QString scan(const QImage& shot) {
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return QStringLiteral("(no zbarimg)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    shot.save(file);
    QProcess p;
    p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool canScan() {
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// Keeps a picture of a window where CHECKIN_SHOTS names a folder.
void keepShot(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("CHECKIN_SHOTS");
    if (!folder.isEmpty())
        w.grab().save(QDir(folder).filePath(name));
}

// The settings window on its check-in page; questions are answered yes
// unless the test says otherwise.
struct Settings : SetupDriver {
    explicit Settings(TestInstall& inst) : SetupDriver(inst) {
        answer = true;
        window.capturePage()->setCaptureDevice(new FakeCaptureDevice);
        window.resize(SetupWindow::kDesignedWidth, SetupWindow::kDesignedHeight);
        window.show();
        page = window.capturePage()->checkinPage();
        window.capturePage()->innerPages()->setCurrentWidget(page);
    }
    template <class T> T* find(const char* name) { return page->findChild<T*>(name); }

    // Starts on 127.0.0.1, any free port, as the operator would pick them.
    void start() {
        find<QComboBox>("CheckinAddress")->setCurrentText(QStringLiteral("127.0.0.1"));
        find<QSpinBox>("CheckinPort")->setValue(0);
        find<QPushButton>("CheckinStart")->click();
    }
    QStringList captions() {
        QStringList list;
        for (int i = 0; i < page->arrivals()->count(); ++i)
            list << page->arrivals()->item(i)->text();
        return list;
    }

    CheckinPage* page = nullptr;
};

} // namespace

class TestCheckinScreens : public QObject {
    Q_OBJECT

private slots:
    void settingsPageRemembersItsChoices() {
        TestInstall t;
        QVERIFY(t.isValid());
        {
            Settings s(t);
            s.find<QSpinBox>("CheckinUploadsPerAddress")->setValue(25); // phones share an address
            s.start();
            QVERIFY2(s.page->server()->isRunning(), qPrintable(s.errors.join('\n')));
        }
        Settings again(t);
        again.page->enterPage();
        QCOMPARE(again.find<QComboBox>("CheckinAddress")->currentText(),
                 QStringLiteral("127.0.0.1"));
        QCOMPARE(again.find<QSpinBox>("CheckinUploadsPerAddress")->value(), 25);
    }

    void settingsPageRunsTheCheckin() {
        TestInstall t;
        QVERIFY(t.isValid());
        Settings s(t);
        QCOMPARE(s.window.capturePage()->innerPages()->tabText(1), QStringLiteral("手机签到"));
        QCOMPARE(s.find<QLabel>("CheckinCode")->text(), CheckinPage::kNotStarted);
        s.start();
        CheckinServer* server = s.page->server();
        QVERIFY2(server->isRunning(), qPrintable(s.errors.join('\n')));
        // The loopback address is said to be out of the phones' reach.
        QVERIFY(s.find<QLabel>("CheckinAddressWarning")->isVisible());
        QCOMPARE(s.find<QLabel>("CheckinAddressWarning")->text(), CheckinPage::kLoopbackWarning);
        QVERIFY(server->url().startsWith(QStringLiteral("http://127.0.0.1:")));
        QCOMPARE(s.find<QLabel>("CheckinUrl")->text(), server->url());
        QVERIFY(!s.find<QPushButton>("CheckinStart")->isEnabled());
        const QImage code = s.find<QLabel>("CheckinCode")->pixmap().toImage();
        QVERIFY(code.width() >= 300);
        if (canScan())
            QCOMPARE(scan(code), server->url());

        // Phones register; each shows up with its photo.
        Client c;
        const QString post = baseOf(server->url()) + QStringLiteral("/register");
        const QString token = tokenOf(server->url());
        QCOMPARE(c.post(post, form(token, "张三",
                                   encode(topBottom({600, 800}, Qt::red, Qt::blue), "JPEG")))
                     .status,
                 201);
        QCOMPARE(c.post(post, form(token, "<b>李四</b>",
                                   encode(topBottom({600, 800}, Qt::green, Qt::yellow), "JPEG")))
                     .status,
                 201);
        QTRY_COMPARE(s.captions(), (QStringList{"1  张三", "2  <b>李四</b>"}));
        QVERIFY(!s.page->arrivals()->item(0)->icon().isNull());
        QCOMPARE(s.find<QLabel>("CheckinCount")->text(), QStringLiteral("已签到：2 人"));
        keepShot(s.window, QStringLiteral("checkin-page.png"));

        // Deleting one takes its row and photo; the other is renumbered.
        const QString first = rows(t.db()).first().pzpath;
        s.page->arrivals()->setCurrentRow(0);
        s.find<QPushButton>("CheckinDelete")->click();
        QCOMPARE(s.questions, QStringList{CheckinPage::deleteQuestion("张三")}); // names them
        QCOMPARE(names(t.db()), QStringList{"<b>李四</b>"});
        QCOMPARE(numbers(t.db()), oneToN(1));
        QVERIFY(!QFileInfo::exists(first));
        QCOMPARE(s.captions(), QStringList{"1  <b>李四</b>"});
        // Answering No keeps it.
        s.answer = false;
        s.page->arrivals()->setCurrentRow(0);
        s.find<QPushButton>("CheckinDelete")->click();
        QCOMPARE(rows(t.db()).size(), 1);

        // The switches are stored at once.
        s.find<QCheckBox>("CheckinAllowRepeat")->click();
        s.find<QCheckBox>("CheckinCodeOnScreen")->click();
        QVERIFY(SettingsStore(t.db()).flag(SettingKeys::kCheckinAllowRepeat, false));
        QVERIFY(SettingsStore(t.db()).flag(SettingKeys::kCheckinCodeOnScreen, false));

        s.find<QPushButton>("CheckinStop")->click();
        QVERIFY(!server->isRunning());
        QCOMPARE(s.find<QLabel>("CheckinCode")->text(), CheckinPage::kNotStarted);
        QCOMPARE(SettingsStore(t.db()).text(SettingKeys::kCheckinUrl), QString());
        QCOMPARE(c.get(server->url()).status, 0); // nobody listens any more
        QVERIFY(s.errors.isEmpty());
    }

    void drawScreenShowsTheCodeWhileIdle() {
        TestInstall t;
        t.addPhotos(3);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(writePicture(Paths::workFile(t.dir(), "photo", QString("%1.jpg").arg(i)),
                                 QSize(40, 60)));
        t.addPrize(QStringLiteral("一等奖"), 1);
        SettingsStore(t.db()).setFlag(SettingKeys::kCheckinCodeOnScreen, true);
        CheckinServer server(t.dir());
        QVERIFY(server.start(loopback()));

        DrawScreen screen(t.db(), t.dir());
        QStringList errors;
        screen.hooks.showError = [&errors](const QString& m) { errors << m; };
        screen.hooks.showMessage = [](const QString&) {};
        screen.show();
        CheckinBadge* badge = screen.checkinBadge();
        badge->refresh();
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->shownUrl(), server.url());
        keepShot(screen, QStringLiteral("checkin-drawscreen.png"));
        if (canScan())
            QCOMPARE(scan(screen.grab().toImage()), server.url());

        // Rolling hides it; the winner fixed, it is back.
        screen.onStartClicked();
        QVERIFY(screen.isRolling());
        QVERIFY(!badge->isVisible());
        screen.prefetcher().waitForIdle();
        screen.rollTick();
        screen.onStartClicked();
        QVERIFY(!screen.isRolling());
        QVERIFY(badge->isVisible());
        QVERIFY(errors.isEmpty());

        // The setting off, or no check-in running: no code.
        SettingsStore(t.db()).setFlag(SettingKeys::kCheckinCodeOnScreen, false);
        badge->refresh();
        QVERIFY(!badge->isVisible());
        SettingsStore(t.db()).setFlag(SettingKeys::kCheckinCodeOnScreen, true);
        badge->refresh();
        QVERIFY(badge->isVisible());
        server.stop();
        badge->refresh();
        QVERIFY(!badge->isVisible());
        // A check-in that was killed left its address; its lock names a dead program.
        const QString lock = Paths::workFile(t.dir(), "phototmp", "checkin-gone.lock");
        QVERIFY(writeBytes(lock, "999999999\ncheckin\n\n"));
        SettingsStore(t.db()).setText(SettingKeys::kCheckinUrl, "http://127.0.0.1:9/?t=x");
        SettingsStore(t.db()).setText(SettingKeys::kCheckinLock, lock);
        badge->refresh();
        QVERIFY(!badge->isVisible());
    }
};

QTEST_MAIN(TestCheckinScreens)
#include "tst_checkin_screens.moc"
