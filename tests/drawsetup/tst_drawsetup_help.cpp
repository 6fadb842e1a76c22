// The settings program's help page, offscreen: 在线帮助 opens the user's guide
// (or says where it was looked for), and a program it starts does not stay
// behind as a zombie once it ends.
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/ui/helppage.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/supportdialog.h"
#include "installpaths/userguide.h"
#include "tests/common/messagelog.h"
#include "tests/common/testinstall.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Children of this process that have ended and not been waited for.
QStringList zombieChildren() {
    QStringList found;
    const QString me = QString::number(getpid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // pid (comm) state ppid ...: comm may hold spaces, so from the last ')'.
        const QStringList rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[0] == "Z" && rest[1] == me)
            found << line.left(line.lastIndexOf(')') + 1);
    }
    return found;
}

// Whether a process has ended: gone, or a zombie waiting for its parent.
// (The size of a /proc file says nothing: it always reads 0.)
bool processEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestDrawSetupHelp : public QObject {
    Q_OBJECT

private slots:
    void supportOpensTheGuide_data();
    void supportOpensTheGuide();
    void startedProgramLeavesNoZombie_data();
    void startedProgramLeavesNoZombie();
};

void TestDrawSetupHelp::supportOpensTheGuide_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opens");
    QTest::newRow("guide beside the programs") << true << true;
    QTest::newRow("no program opens it") << true << false;
    QTest::newRow("no guide") << false << true;
}

void TestDrawSetupHelp::supportOpensTheGuide() {
    QFETCH(bool, present);
    QFETCH(bool, opens);
    if (!present && !UserGuide::find(QDir::tempPath()).isEmpty())
        QSKIP("this machine has the package's guide installed");
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir programs;
    const QString guide = programs.filePath("doc/" + UserGuide::kFileName);
    if (present) {
        QVERIFY(QDir().mkpath(programs.filePath("doc")));
        QVERIFY(writeFile(guide, "<html lang=\"zh-CN\"></html>"));
    }
    MessageLog log;
    SetupState state;
    SetupContext ctx{inst.db(), state, inst.dir(), programs.path() + "/", {}};
    log.listenTo(ctx.hooks);
    QStringList dialogs;
    ctx.hooks.showModal = [&dialogs](QDialog& d) {
        dialogs << qobject_cast<SupportDialog*>(&d)->text();
    };
    HelpPage page(ctx);
    QList<QUrl> asked;
    page.openUrl = [&asked, opens](const QUrl& url) {
        asked << url;
        return opens;
    };
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.findChild<QPushButton*>("supportButton"), Qt::LeftButton);

    if (present) {
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(guide)});
        QCOMPARE(asked.first().toString(), "file://" + programs.path() + "/doc/guide.html");
    } else {
        QVERIFY(asked.isEmpty());
    }
    if (present && opens) {
        QCOMPARE(dialogs, QStringList());
        return;
    }
    QCOMPARE(dialogs.size(), 1);
    if (present) {
        QCOMPARE(dialogs[0],
                 QStringLiteral("没有能打开使用指南的程序。请用浏览器打开：\n") + guide);
        return;
    }
    QVERIFY(dialogs[0].startsWith(QStringLiteral("没有找到使用指南。找过这些位置：\n")));
    for (const QString& place : UserGuide::candidates(programs.path()))
        QVERIFY2(dialogs[0].contains(place), qPrintable(place));
    QVERIFY(dialogs[0].contains("/usr/share/doc/vanteo/guide.html"));
    QVERIFY(!dialogs[0].contains(QStringLiteral("经销商")));
}

void TestDrawSetupHelp::startedProgramLeavesNoZombie_data() {
    QTest::addColumn<bool>("adopts");
    QTest::newRow("desktop session") << false;
    // Where the settings program is the first process of a container (or
    // otherwise a subreaper), the programs it starts become its own children.
    QTest::newRow("settings program adopts orphans") << true;
}

// The converter the help page starts ends at once (a stand-in that notes its
// pid): nothing of it stays a child of the settings program.
void TestDrawSetupHelp::startedProgramLeavesNoZombie() {
    QFETCH(bool, adopts);
    // The check itself sees a zombie child.
    const pid_t own = fork();
    if (own == 0)
        _exit(0);
    QTRY_VERIFY(!zombieChildren().isEmpty());
    QCOMPARE(waitpid(own, nullptr, 0), own);
    QCOMPARE(zombieChildren(), QStringList());

    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, adopts ? 1 : 0, 0, 0, 0), 0);
    const auto restore = qScopeGuard([] { prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0); });
    TestInstall inst;
    QVERIFY(inst.isValid());
    QTemporaryDir programs;
    const QString started = programs.filePath("started");
    const QString converter = programs.filePath("qxconv");
    QVERIFY(writeFile(converter, "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/started\"\n"));
    QVERIFY(
        QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    MessageLog log;
    SetupState state;
    SetupContext ctx{inst.db(), state, inst.dir(), programs.path() + "/", {}};
    log.listenTo(ctx.hooks);
    HelpPage page(ctx);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(zombieChildren(), QStringList());
    for (int i = 0; i < 3; ++i) {
        QFile::remove(started);
        QTest::mouseClick(page.findChild<QPushButton*>("converterButton"), Qt::LeftButton);
        QTRY_VERIFY(QFileInfo(started).size() > 0);
        QFile f(started);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString pid = QString::fromLatin1(f.readAll()).trimmed();
        // Ended: gone, or a zombie of whoever adopted it.
        QTRY_VERIFY(processEnded(pid.toLongLong()));
    }
    // Reaped at the second look; a loaded machine may take a while.
    QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), QStringList(), 30000);
    // A helper that other code starts detached (as Qt starts xdg-open for
    // the guide) and that ends at once.
    qint64 helper = 0;
    QVERIFY(QProcess::startDetached("/bin/sh", {"-c", "exit 0"}, QString(), &helper));
    Launcher::WatchChildren();
    QTRY_VERIFY(processEnded(helper));
    QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), QStringList(), 30000);
    QCOMPARE(log.errors, QStringList());
}

QTEST_MAIN(TestDrawSetupHelp)
#include "tst_drawsetup_help.moc"
