// The draw log's head and the export in the windows, offscreen, on real
// files: the draw screen's winners list and the settings program's reset
// page. With VANTEO_SHOTS set to a folder, both windows are saved there as
// PNG screenshots.
#include "drawlog/core/drawlogcheck.h"
#include "drawlog/core/winnersexport.h"
#include "drawlog/ui/exportprompt.h"
#include "drawscreen/core/winnerrowsmodel.h"
#include "drawscreen/ui/winnersdialog.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/ui/resetpage.h"
#include "drawsetup/ui/setupcontext.h"
#include "tests/drawlog/logfixtures.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace LogFixtures;

namespace {

const QVector<PrizeDef> kPrizes = {{"一等奖", 2, "电脑"}, {"二等奖", 3, "手机"}};

// Message boxes noted, questions answered `answer`, save dialogs given the
// next file of `files` (and the filter naming `filterSuffix`, when set).
struct Answers {
    MessageHooks hooks() {
        MessageHooks h;
        h.showMessage = [this](const QString& m) { messages << m; };
        h.showError = [this](const QString& m) { errors << m; };
        h.askQuestion = [this](const QString&) { return answer; };
        h.showModal = [this](QDialog& d) { save(*qobject_cast<QFileDialog*>(&d)); };
        return h;
    }
    void save(QFileDialog& f) {
        titles << f.windowTitle();
        if (files.isEmpty())
            return f.reject();
        if (!filterSuffix.isEmpty())
            for (const QString& filter : f.nameFilters())
                if (filter.contains("*." + filterSuffix))
                    f.selectNameFilter(filter);
        f.selectFile(files.takeFirst());
        f.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
    }
    QStringList messages, errors, titles, files;
    QString filterSuffix;
    bool answer = true;
};

void shoot(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("VANTEO_SHOTS");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        QVERIFY(w.grab().save(QDir(dir).filePath(name)));
}

QString headLine(DbSession& db) {
    const DrawLogReport r = DrawLogCheck::run(db);
    const QString h = r.head;
    return QStringLiteral("共 %1 名中奖者，抽奖记录校验码 %2 %3 %4")
        .arg(r.winners)
        .arg(h.left(4), h.mid(4, 4), h.mid(8, 4));
}

} // namespace

class TestDrawLogWindows : public QObject {
    Q_OBJECT

private slots:
    void winnersListShowsTheHeadAndExports();
    void winnersListShowsABrokenLogInRed();
    void resetPageShowsTheHeadAndExports();
    void resetPageFollowsDrawsOfTheDrawScreen();
};

void TestDrawLogWindows::winnersListShowsTheHeadAndExports() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 8, kPrizes);
    QCOMPARE(draw(inst.db(), 3).size(), 3);
    Answers a;
    WinnersDialog form(inst.db());
    form.hooks = a.hooks();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.logHeadLabel()->text(), headLine(inst.db()));
    QVERIFY(form.logHeadLabel()->toolTip().contains(DrawLogCheck::run(inst.db()).head));
    QCOMPARE(form.exportButton()->text(), QStringLiteral("导出中奖姓名"));
    shoot(form, "winners-list.png");

    // A void is one more entry, and the label follows.
    const QString before = form.logHeadLabel()->text();
    QTest::mouseClick(form.voidButton(), Qt::LeftButton);
    QCOMPARE(a.messages.takeLast(), QStringLiteral("作废成功！"));
    QVERIFY(form.logHeadLabel()->text() != before);
    QCOMPARE(form.logHeadLabel()->text(), headLine(inst.db()));
    // The footer counts winners, not log entries.
    QVERIFY(form.logHeadLabel()->text().startsWith(QStringLiteral("共 2 名中奖者")));

    const QString csv = inst.dir() + QStringLiteral("中奖名单.csv");
    a.files << csv;
    QTest::mouseClick(form.exportButton(), Qt::LeftButton);
    QCOMPARE(a.titles.last(), ExportPrompt::kTitle);
    QCOMPARE(a.errors, QStringList());
    QCOMPARE(a.messages.takeLast(), ExportPrompt::kDone + QDir::toNativeSeparators(csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Captions, two winners; the voided one's section (a blank line, its
    // caption, columns and row); the head.
    QCOMPARE(f.readAll().count("\r\n"), 1 + 2 + 4 + 2);

    // A name typed without a suffix takes the chosen filter's.
    a.files << inst.dir() + QStringLiteral("名单");
    a.filterSuffix = "pdf";
    QTest::mouseClick(form.exportButton(), Qt::LeftButton);
    QVERIFY(QFileInfo(inst.dir() + QStringLiteral("名单.pdf")).size() > 0);
    // Cancelled: nothing written, nothing said.
    const int said = a.messages.size();
    QTest::mouseClick(form.exportButton(), Qt::LeftButton);
    QCOMPARE(a.messages.size(), said);
    QCOMPARE(a.errors, QStringList());
}

void TestDrawLogWindows::winnersListShowsABrokenLogInRed() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 8, kPrizes);
    draw(inst.db(), 2);
    tamper(inst, "insert into cjjlmxb(mc,xm,pzpath,zxnr) values('二等奖','某人','x','手机')");
    Answers a;
    WinnersDialog form(inst.db());
    form.hooks = a.hooks();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLabel* label = form.logHeadLabel();
    QCOMPARE(label->text(), QStringLiteral("抽奖记录校验未通过：中奖结果与记录不符"));
    QVERIFY(label->toolTip().contains("is not in the log"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
}

void TestDrawLogWindows::resetPageShowsTheHeadAndExports() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 8, kPrizes);
    draw(inst.db(), 2);
    Answers a;
    SetupState global;
    SetupContext ctx{inst.db(), global, inst.dir(), inst.dir(), a.hooks()};
    ResetPage page(ctx);
    page.resize(700, 420);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.logHeadLabel()->text(), headLine(inst.db()));
    shoot(page, "reset-page.png");

    const QString xlsx = inst.dir() + QStringLiteral("中奖名单.xlsx");
    a.files << xlsx;
    QTest::mouseClick(page.findChild<QPushButton*>("exportButton"), Qt::LeftButton);
    QCOMPARE(a.messages.takeLast(), ExportPrompt::kDone + QDir::toNativeSeparators(xlsx));
    QVERIFY(QFileInfo(xlsx).size() > 0);

    QTest::mouseClick(page.findChild<QPushButton*>("clearResultsButton"), Qt::LeftButton);
    QCOMPARE(a.messages.takeLast(), QStringLiteral("清除成功，可以进行抽奖了！"));
    QCOMPARE(entries(inst.db()).last().event, DrawLogEvents::kReset);
    QCOMPARE(page.logHeadLabel()->text(), headLine(inst.db()));
}

// The draw screen draws (another program, another connection) while the
// settings program shows the reset page: the head follows without a change
// of tab.
void TestDrawLogWindows::resetPageFollowsDrawsOfTheDrawScreen() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 8, kPrizes);
    draw(inst.db(), 1);
    Answers a;
    SetupState global;
    SetupContext ctx{inst.db(), global, inst.dir(), inst.dir(), a.hooks()};
    ResetPage page(ctx);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.isFollowingDraws());
    const QString before = page.logHeadLabel()->text();

    std::unique_ptr<DbSession> screen = inst.openAnother();
    QCOMPARE(draw(*screen, 2).size(), 2);
    QCOMPARE(page.logHeadLabel()->text(), before); // not yet looked
    page.refreshLogHeadIfChanged();
    QCOMPARE(page.logHeadLabel()->text(), headLine(*screen));
    QVERIFY(page.logHeadLabel()->text().startsWith(QStringLiteral("共 3 名中奖者")));
    page.refreshLogHeadIfChanged(); // nothing new: the same line
    QCOMPARE(page.logHeadLabel()->text(), headLine(*screen));

    page.hide();
    QVERIFY(!page.isFollowingDraws()); // no polling behind another tab
}

QTEST_MAIN(TestDrawLogWindows)
#include "tst_drawlog_windows.moc"
