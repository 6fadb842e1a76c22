// The settings window as the operator uses it, offscreen.
#include "datastore/dbsession.h"
#include "drawsetup/core/drawreset.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/programformats.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/ui/backgroundpage.h"
#include "drawsetup/ui/colorgrid.h"
#include "drawsetup/ui/fontpage.h"
#include "drawsetup/ui/helppage.h"
#include "drawsetup/ui/importpage.h"
#include "drawsetup/ui/optionspage.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/prizepage.h"
#include "drawsetup/ui/resetpage.h"
#include "drawsetup/ui/rosterpage.h"
#include "drawsetup/ui/setupwindow.h"
#include "drawsetup/ui/systempage.h"
#include "installpaths/paths.h"
#include "player/musicplayer.h"
#include "player/ui/playerpanel.h"
#include "tests/common/setupdriver.h"
#include "tests/common/shots.h"
#include "tests/common/testinstall.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace SetupActions;

namespace {

// Extends SetupDriver, whose messages, questions, errors, answer and cancel members the tests read
// and set; the constructor also points the window at the install folder, records modal dialogs and
// shows the window, so each test starts with it up.
struct Setup : SetupDriver {
    explicit Setup(TestInstall& inst) : SetupDriver(inst) {
        window.setProgramDir(inst.dir()); // a portable installation: programs and data together
        // Instead of running the dialog modally the hook only appends its title, so clicking
        // supportButton leaves 在线帮助 in dialogs and the test never waits for someone to close it.
        window.hooks().showModal = [this](QDialog& d) { dialogs << d.windowTitle(); };
        window.show();
    }
    QStringList dialogs;
};

// Captions in tab index order, so a comparison checks both the set of pages and their order.
QStringList tabCaptions(const QTabWidget* tabs) {
    QStringList c;
    for (int i = 0; i < tabs->count(); ++i)
        c << tabs->tabText(i);
    return c;
}

// Clicks the centre of the row's first cell on the viewport, so the selection goes through the
// mouse path the operator uses and fills the prize fields; the row must exist and be visible.
void clickRow(QTableWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Each row becomes its first three cells joined by colons, as in 纪念奖:5:杯子, which lets a whole list
// be compared as one string list; every row needs items in columns 0 to 2.
QStringList listRows(QTableWidget* list) {
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->item(r, 0)->text() + ":" + list->item(r, 1)->text() + ":" +
                    list->item(r, 2)->text();
    return rows;
}

// Returns the path when the save succeeds and an empty string otherwise, which callers test with
// isEmpty; QImage picks the format from the suffix, and 64x48 is the size the background preview
// is expected to report.
QString writePicture(const QString& path) {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    return img.save(path) ? path : QString();
}

} // namespace

class TestSetupWindow : public QObject {
    Q_OBJECT
private slots:
    // Slots run in declaration order, each _data slot feeding rows to the slot of the same name.
    void pagesInDesignedOrder();
    void startupFillsThePages();
    void firstStartRebasesStoredPaths();
    void missingDatabaseNamesTheFile();
    void operatorWalksThePages();
    void numberFieldsTakeEditingKeys_data();
    void numberFieldsTakeEditingKeys();
    void leavingUnsavedEditsAsks();
    void prizeFieldsBelongToTheirPrize();
};

void TestSetupWindow::pagesInDesignedOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    Setup s(inst);
    QCOMPARE(s.window.windowTitle(), QStringLiteral("Tavro抽奖软件参数设置"));
    QCOMPARE(s.window.size(), QSize(952, 656));
    QCOMPARE(tabCaptions(s.window.pages()), (QStringList{"拍照", "导入现有照片", "照片查询编辑",
                                                         "系统参数设置", "重新抽奖设置", "帮助"}));
    QTabWidget* innerPages = s.window.systemPage()->innerPages();
    QCOMPARE(tabCaptions(innerPages), (QStringList{"背景图设置", "奖项字体设置", "背景音乐设置",
                                                   "奖项设置", "其它选项设置"}));
    QCOMPARE(innerPages->tabPosition(), QTabWidget::South);
    QVERIFY(s.window.systemPage()->findChild<QStatusBar*>("statusBar"));
    // Both the outer and inner tabs open on their first page.
    QCOMPARE(s.window.pages()->currentIndex(), 0);
    QCOMPARE(innerPages->currentIndex(), 0);
    QVERIFY(s.errors.isEmpty());
}

void TestSetupWindow::startupFillsThePages() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    const QString back = writePicture(Paths::workFile(inst.dir(), "backphoto", "舞台.png"));
    QVERIFY(!back.isEmpty());
    // With one set to 1 the stored paths are expected back unchanged, unlike the first start below
    // where one is 0.
    inst.exec("update qtcsb set one=1");
    inst.exec(QString("update backb set backpath='%1'").arg(QString(back).replace("'", "''")));
    // pxid orders the playlist, not insertion: a.mp3 carries pxid 1 and so comes first although
    // inserted second.
    inst.exec(
        "insert into yyb(yypath,wjm,pxid) values('/m/b.mp3','b.mp3',2),('/m/a.mp3','a.mp3',1)");
    inst.exec("update ztb set ztdx=36, ztlx='宋体', ztys=9, btmc='年会', leftr=-20, zpcd=640");
    Setup s(inst);
    QVERIFY(s.errors.isEmpty());

    RosterPage* roster = s.window.rosterPage();
    const QDate today = QDate::currentDate();
    QVERIFY(roster->nameField()->text().isEmpty());
    // The date range defaults to the last 30 days ending today, both in yyyy-MM-dd.
    QCOMPARE(roster->fromDateField()->text(), today.addDays(-30).toString("yyyy-MM-dd"));
    QCOMPARE(roster->toDateField()->text(), today.toString("yyyy-MM-dd"));
    QCOMPARE(s.window.roster()->rowCount(), 3);

    BackgroundPage* background = s.window.systemPage()->backgroundPage();
    QCOMPARE(background->pathField()->text(), back);
    QCOMPARE(background->preview()->picture().size(), QSize(64, 48));

    QListWidget* playlist = s.window.musicPlayer()->playlistWidget();
    QCOMPARE(playlist->count(), 2);
    QCOMPARE(playlist->item(0)->text(), QStringLiteral("/m/a.mp3"));
    QCOMPARE(playlist->item(1)->checkState(), Qt::Checked);
    QCOMPARE(playlist->currentRow(), 0);
    QVERIFY(s.window.musicPlayer()->player()->loopPlaylist());

    FontPage* font = s.window.systemPage()->fontPage();
    QCOMPARE(font->sizeBox()->currentText(), QStringLiteral("36"));
    QCOMPARE(font->fontBox()->currentText(), QStringLiteral("宋体"));
    QVERIFY(font->fontBox()->count() > 0);
    QCOMPARE(font->colours()->foregroundIndex(), 9);
    QCOMPARE(font->titleField()->text(), QStringLiteral("年会"));
    QCOMPARE(font->findChild<QLineEdit*>("titleLeftEdit")->text(), QStringLiteral("-20"));
    QCOMPARE(font->findChild<QLineEdit*>("photoWidthEdit")->text(), QStringLiteral("640"));
}

void TestSetupWindow::firstStartRebasesStoredPaths() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // one=0 marks a first start; the stored paths name another folder and are expected to be
    // rewritten into this install's backphoto and bgmusic folders by file name, with one set to 1
    // afterwards.
    inst.exec("update qtcsb set one=0");
    inst.exec("update backb set backpath='D:\\old\\backphoto\\bg.jpg'");
    inst.exec("insert into yyb(yypath,wjm,pxid) values('D:\\old\\bgmusic\\song.mp3','song.mp3',1)");
    Setup s(inst);
    QVERIFY(s.errors.isEmpty());
    QCOMPARE(inst.scalar("select one from qtcsb"), 1);
    QCOMPARE(s.window.musicPlayer()->playlistWidget()->item(0)->text(),
             Paths::workFile(inst.dir(), "bgmusic", "song.mp3"));
    // The background field was filled before the rewrite; entering the page reads it again.
    QLineEdit* backgroundPath = s.window.systemPage()->backgroundPage()->pathField();
    QCOMPARE(backgroundPath->text(), QStringLiteral("D:\\old\\backphoto\\bg.jpg"));
    clickTab(s.window.pages(), "系统参数设置");
    QCOMPARE(backgroundPath->text(), Paths::workFile(inst.dir(), "backphoto", "bg.jpg"));
    // bg.jpg does not exist in the new folder, so the preview holds no picture.
    QVERIFY(s.window.systemPage()->backgroundPage()->preview()->picture().isNull());
}

void TestSetupWindow::missingDatabaseNamesTheFile() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // The connection is closed before the file is removed; the window must report the missing file
    // once and, as checked below, not create it again.
    inst.db().connection.close();
    QFile::remove(inst.dbFile());
    Setup s(inst);
    // One message that names the missing file; no second one about the connection.
    QCOMPARE(s.errors.size(), 1);
    QVERIFY2(s.errors.first().startsWith(QStringLiteral("找不到数据库文件“") +
                                         QDir::toNativeSeparators(inst.dbFile()) + "”"),
             qPrintable(s.errors.first()));
    QVERIFY(!QFile::exists(inst.dbFile()));
    QCOMPARE(s.window.systemPage()->fontPage()->titleField()->text(),
             QStringLiteral("Tavro软件公司年终大会抽奖活动")); // design value
    clickTab(s.window.pages(), "系统参数设置");                // refresh errors are ignored here
    QCOMPARE(s.errors.size(), 1);
    clickTab(s.window.systemPage()->innerPages(), "奖项设置"); // and swallowed here
    QCOMPARE(s.errors.size(), 1);
}

void TestSetupWindow::operatorWalksThePages() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // sfbfzj is stored as lowercase 'y', which the options page must show unticked, while sfbfback
    // holds 'Y'.
    inst.exec("update qtcsb set one=1, cjjg=12, gdjg=150, sfbfback='Y', sfbfzj='y'");
    inst.addPhotos(3);
    inst.addPrize("纪念奖", 5, "杯子");
    // The converter path must resolve here before the help page is tried at the end.
    QVERIFY(!Launcher::programPath(inst.dir(), Launcher::kConverter).isEmpty());
    Setup s(inst);
    // Keyboard input and the focus checks need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&s.window));

    // The roster count appears on the import page's tool bar.
    clickTab(s.window.pages(), "照片查询编辑");
    QCOMPARE(s.window.importPage()->countLabel()->text(), QStringLiteral("总数：3"));

    // Prizes.
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.window.systemPage()->innerPages(), "奖项设置");
    PrizePage* prizes = s.window.systemPage()->prizePage();
    QTableWidget* list = prizes->list();
    QCOMPARE(listRows(list), QStringList{"纪念奖:5:杯子"});
    typeText(prizes->nameField(), "一等奖");
    // Return moves focus from name to count to goods.
    QTest::keyClick(prizes->nameField(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), prizes->countField());
    // The count field takes only digits, so of 1a-2 only 1 and 2 land and the text is 12.
    typeText(prizes->countField(), "1a-2");
    QCOMPARE(prizes->countField()->text(), QStringLiteral("12"));
    QTest::keyClick(prizes->countField(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), prizes->goodsField());
    QCOMPARE(prizes->countField()->text(), QStringLiteral("12"));
    // The goods field is still empty, so the add is refused with a message and nothing is added.
    clickButton(prizes, "addButton");
    QCOMPARE(s.messages, QStringList{"奖品名称不能为空！"});
    typeText(prizes->goodsField(), "电视");
    // With all three fields filled the add shows no message, appends the row at the end, clears
    // the fields and puts focus back on the name.
    clickButton(prizes, "addButton");
    QCOMPARE(s.messages.size(), 1);
    QCOMPARE(listRows(list), (QStringList{"纪念奖:5:杯子", "一等奖:12:电视"}));
    QVERIFY(prizes->nameField()->text().isEmpty() && prizes->countField()->text().isEmpty() &&
            prizes->goodsField()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), prizes->nameField());
    // A name already listed is refused as a duplicate even with a different count and goods.
    typeText(prizes->nameField(), "一等奖");
    typeText(prizes->countField(), "1");
    typeText(prizes->goodsField(), "车");
    clickButton(prizes, "addButton");
    QCOMPARE(s.messages.last(), PrizeTexts::kDuplicate);
    QCOMPARE(list->rowCount(), 2);

    // Pick the new prize and walk it to the top.
    clickRow(list, 1);
    QCOMPARE(prizes->nameField()->text(), QStringLiteral("一等奖"));
    QCOMPARE(prizes->countField()->text(), QStringLiteral("12"));
    QCOMPARE(prizes->goodsField()->text(), QStringLiteral("电视"));
    clickButton(prizes, "moveUpButton");
    clickButton(prizes, "moveUpButton"); // already first: stays
    QCOMPARE(listRows(list), (QStringList{"一等奖:12:电视", "纪念奖:5:杯子"}));
    // The selection follows the moved row and focus lands on the list.
    QCOMPARE(list->selectedItems().first()->row(), 0);
    QCOMPARE(QApplication::focusWidget(), list);
    // The stored order follows too: the row with the lowest iid now holds rs 12.
    QCOMPARE(inst.scalar("select rs from zxb order by iid limit 1"), 12);

    // Changed in place: 纪念奖 keeps its place below 一等奖.
    clickRow(list, 1);
    // Changing in place keeps the row's position and clears the fields afterwards.
    retype(prizes->countField(), "6");
    clickButton(prizes, "changeButton");
    QCOMPARE(listRows(list), (QStringList{"一等奖:12:电视", "纪念奖:6:杯子"}));
    QVERIFY(prizes->nameField()->text().isEmpty());
    SaveShot(&s.window, "setup-prize-page");

    // Delete the other one: asked first, by name, No keeps it.
    clickRow(list, 1);
    // answer is still false, so the question gets No and both rows stay.
    clickButton(prizes, "deleteButton");
    QCOMPARE(s.questions.last(), QStringLiteral("您确定要删除奖项“纪念奖”吗？"));
    QCOMPARE(list->rowCount(), 2);
    s.answer = true;
    clickRow(list, 1);
    clickButton(prizes, "deleteButton");
    // answer goes back to false so later questions are answered No again.
    s.answer = false;
    QCOMPARE(listRows(list), QStringList{"一等奖:12:电视"});
    QCOMPARE(inst.scalar("select count(*) from zxb"), 1);
    // cjjlb drops to one row together with zxb.
    QCOMPARE(inst.scalar("select count(*) from cjjlb"), 1);
    QVERIFY(prizes->nameField()->text().isEmpty());

    // Options: the stored values, only an exact "Y" ticks a box.
    clickTab(s.window.systemPage()->innerPages(), "其它选项设置");
    OptionsPage* options = s.window.systemPage()->optionsPage();
    // 12 and 150 are the cjjg and gdjg stored at the start of this test.
    QCOMPARE(options->intervalField()->text(), QStringLiteral("12"));
    QCOMPARE(options->rollIntervalField()->text(), QStringLiteral("150"));
    QVERIFY(options->backgroundMusicBox()->isChecked());
    QVERIFY(!options->winnerMusicBox()->isChecked());
    QCheckBox* backgroundMusic = options->backgroundMusicBox();
    // x 6 is on the indicator rather than the label text.
    QTest::mouseClick(backgroundMusic, Qt::LeftButton, {},
                      QPoint(6, backgroundMusic->height() / 2)); // on the box
    QVERIFY(!backgroundMusic->isChecked());
    // An empty roll interval is refused at save; then 2x00 loses its letter and becomes 200, and
    // saving stores it with both switches as 'N', the winner one having shown unticked from 'y'.
    options->rollIntervalField()->clear();
    clickButton(options, "saveButton");
    QCOMPARE(s.messages.last(), QStringLiteral("滚动间隔时间不能为空！"));
    typeText(options->rollIntervalField(), "2x00");
    clickButton(options, "saveButton");
    QCOMPARE(s.messages.last(), QStringLiteral("设置成功！"));
    QCOMPARE(inst.scalar("select gdjg from qtcsb"), 200);
    QCOMPARE(inst.scalar("select count(*) from qtcsb where sfbfback='N' and sfbfzj='N'"), 1);

    // Reset: No keeps, Yes clears.
    inst.exec("insert into cjjlmxb(mc,xm,pxid) values('一等奖','员工1',1)");
    clickTab(s.window.pages(), "重新抽奖设置");
    // shown counts messages before the reset; answering No adds none and keeps the row.
    const int shown = s.messages.size();
    clickButton(s.window.resetPage(), "clearResultsButton");
    QCOMPARE(s.questions.last(), DrawReset::Question(1));
    QVERIFY(s.questions.last().startsWith("您确定要清除以前的抽奖记录吗？"));
    QCOMPARE(s.messages.size(), shown);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    s.answer = true;
    clickButton(s.window.resetPage(), "clearResultsButton");
    QCOMPARE(s.messages.last(), QStringLiteral("清除成功，可以进行抽奖了！"));
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);

    // The draw screen is missing here: the check says so, plainly, and nothing starts.
    clickButton(s.window.resetPage(), "launchDrawButton");
    QTRY_COMPARE(s.errors.size(), 1); // once the photos are read
    // The one message added is the clear success; the refused launch reports an error, not a
    // message.
    QCOMPARE(s.messages.size(), shown + 1);
    QVERIFY2(s.errors[0].contains(QStringLiteral("抽奖界面程序")), qPrintable(s.errors[0]));
    // Only when the shots environment variable is set does the error go into a real critical box
    // for a screenshot.
    if (!qEnvironmentVariableIsEmpty("VANTEO_SHOTS")) { // the check as the real box shows it
        QMessageBox box(QMessageBox::Critical, QStringLiteral("drawsetup"), s.errors[0],
                        QMessageBox::Ok, &s.window);
        box.show();
        SaveShot(&box, "setup-readiness");
    }
    // Cleared so the final check can tell that the help steps raised no error.
    s.errors.clear();

    // Help: the support dialog, and the converter from the program's own folder.
    clickTab(s.window.pages(), "帮助");
    s.window.helpPage()->openUrl = [](const QUrl&) { return false; }; // never a real browser
    clickButton(s.window.helpPage(), "supportButton");
    QCOMPARE(s.dialogs, QStringList{"在线帮助"});
#ifndef Q_OS_WIN
    // Off Windows a shell script becomes the converter; it touches its own path plus .ran, so its
    // start shows as that file appearing, awaited for up to 20 seconds.
    const QString converter = Launcher::programPath(inst.dir(), Launcher::kConverter);
    QFile f(converter);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    clickButton(s.window.helpPage(), "converterButton");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(converter + ".ran"), 20000);
#endif
    QVERIFY(s.errors.isEmpty());
    // Still shown plus one: neither help button adds a message.
    QCOMPARE(s.messages.size(), shown + 1);
}

// Saving edits changes in place only the prize the fields were filled from,
// also after it moved; once another row is selected they are a new prize.
void TestSetupWindow::prizeFieldsBelongToTheirPrize() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1");
    inst.addPrize("甲等奖", 1, "x");
    inst.addPrize("乙等奖", 2, "y");
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.window.systemPage()->innerPages(), "奖项设置");
    PrizePage* prizes = s.window.systemPage()->prizePage();
    QTableWidget* list = prizes->list();

    // 甲等奖 is selected, moved below 乙等奖, and its goods retyped; saving changes it in its new place,
    // not the row now at index 0.
    clickRow(list, 0);
    clickButton(prizes, "moveDownButton");
    retype(prizes->goodsField(), "新奖品");
    QVERIFY(prizes->saveEdits());
    QCOMPARE(listRows(list), (QStringList{"乙等奖:2:y", "甲等奖:1:新奖品"}));

    clickRow(list, 0);
    QTest::keyClick(list, Qt::Key_Down); // 甲等奖 selected, the fields still 乙等奖's
    retype(prizes->countField(), "3");
    QVERIFY(!prizes->saveEdits()); // taken as a new prize: its name is in use
    QCOMPARE(s.messages.last(), PrizeTexts::kDuplicate);
    QCOMPARE(listRows(list), (QStringList{"乙等奖:2:y", "甲等奖:1:新奖品"}));
}

// QTEST_MAIN creates a full application object as the widgets need; slots defined after it are
// still found, since the class is declared above.
QTEST_MAIN(TestSetupWindow)
#include "tst_drawsetup_window.moc"

// Select all, Delete and paste work in number fields, so typing replaces the
// old value; pasted text that is not a number is refused.
void TestSetupWindow::numberFieldsTakeEditingKeys_data() {
    // Rows give the inner tab caption, the field's objectName and a value to paste; the -12 row
    // shows the title position field takes a sign.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted"); // taken as it is
    QTest::newRow("options interval") << "其它选项设置"
                                      << "intervalEdit"
                                      << "45";
    QTest::newRow("prize count") << "奖项设置"
                                 << "countEdit"
                                 << "7";
    QTest::newRow("title position") << "奖项字体设置"
                                    << "titleLeftEdit"
                                    << "-12";
}

void TestSetupWindow::numberFieldsTakeEditingKeys() {
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    TestInstall inst;
    QVERIFY(inst.isValid());
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.window.systemPage()->innerPages(), page);
    auto* e = s.window.systemPage()->findChild<QLineEdit*>(field);
    QVERIFY(e);
    e->setFocus();
    // Select all after setText makes the typed 20 replace 144 rather than append to it.
    e->setText("144");
    QTest::keySequence(e, QKeySequence::SelectAll);
    typeText(e, "20");
    QCOMPARE(e->text(), QStringLiteral("20")); // not "14420"
    // Home then Delete removes the first character, turning 20 into 0.
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), QStringLiteral("0"));
    // 12a pasted over the selection is refused whole: the field keeps 0 and does not take the 12.
    QGuiApplication::clipboard()->setText("12a");
    QTest::keySequence(e, QKeySequence::SelectAll);
    QTest::keySequence(e, QKeySequence::Paste);
    QCOMPARE(e->text(), QStringLiteral("0")); // refused whole
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(e, QKeySequence::SelectAll);
    QTest::keySequence(e, QKeySequence::Paste);
    QCOMPARE(e->text(), pasted);
    typeText(e, "x");
    QCOMPARE(e->text(), pasted); // typed letters are still refused
}

// Leaving an inner page with edits not stored asks first: No drops them, Yes
// stores them, and a store that is refused keeps the page.
void TestSetupWindow::leavingUnsavedEditsAsks() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Known stored values, cjjg 12 and gdjg 150, to compare against after each answer.
    inst.exec("update qtcsb set one=1, cjjg=12, gdjg=150");
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    QTabWidget* inner = s.window.systemPage()->innerPages();
    clickTab(inner, "其它选项设置");
    OptionsPage* options = s.window.systemPage()->optionsPage();
    const QString asked = QStringLiteral("“其它选项设置”页有修改还没有保存，要保存吗？\n"
                                         "（选“取消”留在这一页继续修改）");

    clickTab(inner, "奖项设置"); // nothing changed: no question
    QVERIFY(s.questions.isEmpty());
    clickTab(inner, "其它选项设置");
    options->intervalField()->setText("33");
    // Answering No drops the edit: cjjg stays 12 and the page reads it again when entered.
    s.answer = false;
    clickTab(inner, "奖项设置");
    QCOMPARE(s.questions, QStringList{asked});
    QCOMPARE(inst.scalar("select cjjg from qtcsb"), 12);

    clickTab(inner, "其它选项设置");
    QCOMPARE(options->intervalField()->text(), QStringLiteral("12")); // read again
    options->intervalField()->setText("33");
    // Answering Yes stores 33 and shows the same success message as the save button.
    s.answer = true;
    clickTab(inner, "奖项设置");
    QCOMPARE(inst.scalar("select cjjg from qtcsb"), 33);
    QCOMPARE(s.messages.last(), QStringLiteral("设置成功！"));

    clickTab(inner, "其它选项设置");
    options->rollIntervalField()->clear();
    // The tab bar is clicked at the prize page's tab; with the roll interval empty the save is
    // refused and the change of page is held back.
    QTest::mouseClick(
        inner->tabBar(), Qt::LeftButton, {},
        inner->tabBar()->tabRect(inner->indexOf(s.window.systemPage()->prizePage())).center());
    QCOMPARE(s.messages.last(), QStringLiteral("滚动间隔时间不能为空！"));
    QCOMPARE(inner->currentWidget(), options); // stays, the field as it was
    SaveShot(&s.window, "setup-options-page");
    QVERIFY(options->rollIntervalField()->text().isEmpty());

    // A prize typed but not added is an edit too.
    options->rollIntervalField()->setText("150");
    clickTab(inner, "奖项设置");
    PrizePage* prizes = s.window.systemPage()->prizePage();
    typeText(prizes->nameField(), "特等奖");
    typeText(prizes->countField(), "1");
    typeText(prizes->goodsField(), "汽车");
    // The prize typed but not added counts as an edit; answer true saves it as a new prize.
    clickTab(inner, "背景图设置");
    QVERIFY(
        s.questions.last().startsWith(QStringLiteral("“奖项设置”页有修改还没有保存，要保存吗？")));
    QCOMPARE(inst.scalar("select count(*) from zxb where mc='特等奖'"), 1);

    // 取消 stays on the page, the edits as typed; a prize picked from the list
    // and edited is changed in place when saved.
    clickTab(inner, "奖项设置");
    clickRow(prizes->list(), 0);
    retype(prizes->goodsField(), "跑车");
    // cancel keeps the page and the typed edits; afterwards, with cancel off and answer still
    // true, leaving saves row 0 in place, so zxb still holds one row, now with 跑车.
    s.cancel = true;
    QTest::mouseClick(inner->tabBar(), Qt::LeftButton, {},
                      inner->tabBar()->tabRect(0).center()); // 背景图设置
    QCOMPARE(inner->currentWidget(), prizes);
    QCOMPARE(prizes->goodsField()->text(), QStringLiteral("跑车"));
    s.cancel = false;
    clickTab(inner, "背景图设置");
    QCOMPARE(inst.scalar("select count(*) from zxb"), 1);
    QCOMPARE(inst.scalar("select count(*) from zxb where zxnr='跑车'"), 1);
}
