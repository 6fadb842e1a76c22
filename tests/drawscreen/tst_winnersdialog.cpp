// The winners list dialog as the operator uses it, offscreen, on real
// database files and real photo files.
#include "datastore/dbsession.h"
#include "datastore/transaction.h"
#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/winnerrowsmodel.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/photoframe.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/thumbnaildelegate.h"
#include "drawscreen/ui/winnersdialog.h"
#include "drawscreen/ui/winnerthumbnails.h"
#include "imaging/photoloader.h"
#include "installpaths/paths.h"
#include "tests/common/photofiles.h"
#include "tests/common/testinstall.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

QString photoPath(const TestInstall& inst, qint64 tpid) {
    return Paths::workFile(inst.dir(), "photo", QString("%1.jpg").arg(tpid));
}

void writePhotos(const TestInstall& inst, int count) {
    QVERIFY(WritePhotoFiles(inst, count, QSize(300, 400)));
}

void draw(TestInstall& inst, int count) {
    DrawEngine e(inst.db());
    e.setHighestPhotoNo(inst.scalar("select max(tpid) from pztpb"));
    for (int i = 0; i < count; ++i) {
        QCOMPARE(e.press().outcome, DrawEngine::Outcome::Started);
        e.PickRollingPhoto();
        QCOMPARE(e.press().outcome, DrawEngine::Outcome::Recorded);
    }
}

bool similar(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// The dialog with its message boxes answered by the test.
struct Dialog {
    // The hook lambdas capture this and read answer only when the dialog asks, so a test sets
    // answer before the click that raises a question. Every message, error and question is kept in
    // its list instead of opening a box, so nothing modal stops the test.
    explicit Dialog(TestInstall& inst, QWidget* parent = nullptr) : form(inst.db(), parent) {
        form.hooks.showMessage = [this](const QString& m) { messages << m; };
        form.hooks.showError = [this](const QString& m) { errors << m; };
        form.hooks.askQuestion = [this](const QString& q) {
            questions << q;
            return answer;
        };
        // Destructive prompts go through the same lambda, so they also land in questions and get
        // the same answer.
        form.hooks.askDestructive = form.hooks.askQuestion;
    }
    // Waits until the window is exposed so the views have real geometry; visualRect and the clicks
    // below depend on it.
    void open() {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    // Clicks the cell in column mc of the given row. scrollTo comes first because visualRect of a
    // row outside the viewport lies off the viewport and the click would miss, as row 999 in the
    // thousand-row test would.
    void clickRow(int row) {
        QTableView* g = form.grid();
        const QModelIndex i = g->model()->index(row, form.gridModel()->columnIndex("mc"));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    // Aims at the xm column and sends a single click, then the double click, at the same centre
    // point.
    void doubleClickRow(int row) {
        QTableView* g = form.grid();
        const QModelIndex i = g->model()->index(row, form.gridModel()->columnIndex("xm"));
        const QPoint at = g->visualRect(i).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at); // a double click's first click
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // Picks a prize from the drop-down, as a click on the list does.
    void chooseFilter(const QString& text) {
        QComboBox* box = form.filter();
        const int i = box->findText(text);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice.
        // Emitting it here makes the dialog react as it does to a pick from the list.
        emit box->activated(i);
    }
    // Every thumbnail asked for and prepared, as a view scrolled over all.
    void loadAllThumbnails() {
        WinnerThumbnails* t = form.thumbnails();
        for (int r = 0; r < t->rowCount(); ++r)
            t->request(r);
        // Blocks until the requested loads have finished, so every row's state is final when the
        // test reads it.
        t->waitForIdle();
    }
    // Reads from the grid model by column name rather than from the view, so rows scrolled out of
    // sight can still be checked. Callers convert the string themselves.
    QString cell(int row, const char* column) const {
        return form.gridModel()->value(row, column).toString();
    }
    WinnersDialog form;
    QStringList messages, errors, questions;
    // False by default, so a question the test did not expect is answered no and changes nothing.
    bool answer = false;
};

} // namespace

class TestWinnersDialog : public QObject {
    Q_OBJECT
private slots:
    void opensOnADrawAndVoidsARow();
    void closingAfterTheLastWinnerShowsAllDrawn();
    void missingPhotoKeepsRowsAndThumbnailsInStep();
    void filterShowsOnePrize();
    void keysAtTheFilterChangeNothing();
    void refreshShowsAWinnerRecordedBehindIt();
    void columnsFitThePanel();
    void doubleClickShowsOnePhoto_data();
    void doubleClickShowsOnePhoto();
    void clearEndsTheProgram_data();
    void clearEndsTheProgram();
    void thousandWinnersLoadOnlyWhatIsShown();
};

// Draws three winners through the real draw screen, then voids the second prize's winner from the
// dialog opened by the trophy. It checks that only that one record goes, although another record
// carries the same name.
void TestWinnersDialog::opensOnADrawAndVoidsARow() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // There are four photos: two share one name and two the other, so the voided winner always has
    // a namesake.
    writePhotos(inst, 4);
    inst.addPhotos(4);
    inst.exec("update pztpb set xm='张伟' where tpid<=2");
    inst.exec("update pztpb set xm='李娜' where tpid>2");
    inst.addPrize("一等奖", 1, "电脑");
    inst.addPrize("二等奖", 2, "手机");

    DrawScreen screen(inst.db(), inst.dir());
    qint64 clock = 0;
    // The stage reads this fake clock, so a hold ends only when the test moves the clock on by
    // holdMs.
    screen.stage().setClock([&clock] { return clock; });
    QStringList screenMessages;
    screen.hooks.showMessage = [&](const QString& m) { screenMessages << m; };
    screen.hooks.showError = [&](const QString& m) { screenMessages << m; };
    screen.show();
    // Each pass is one full draw: space starts the roll, the prefetch finishes, a tick rolls,
    // space stops, and the clock passes the hold. Three passes fill the first prize (1) and the
    // second prize (2).
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&screen, Qt::Key_Space);
        screen.prefetcher().waitForIdle();
        screen.rollTick();
        QTest::keyClick(&screen, Qt::Key_Space);
        clock += screen.stage().holdMs();
        screen.stageTick();
    }
    // A press once both prizes are full shows the all-drawn caption instead of starting a roll.
    QTest::keyClick(&screen, Qt::Key_Space);
    QCOMPARE(screen.captionText(), DrawEngine::kAllDrawnCaption);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 3);

    // The second-prize winner to void, and who else carries the same name.
    Query q = statement(inst.db());
    // The first second-prize record by iid is grid row 1, behind the first prize's single record
    // in row 0.
    q.setSql("select iid, xm from cjjlmxb where mc='二等奖' order by iid");
    q.open();
    const qint64 voided = q.value(0, 0).toLongLong();
    const QString name = q.value(0, 1).toString();
    q.close();
    // The voided record is left out of the count, so the name count after the void must equal this
    // number, proving that no namesake went with it.
    const qint64 namesakes = inst.scalar(
        QString("select count(*) from cjjlmxb where xm='%1' and iid<>%2").arg(name).arg(voided));

    bool opened = false;
    // The screen calls this hook from onTrophyClicked and the dialog runs inline inside it. A
    // failed QCOMPARE returns only from the lambda, so opened shows that the body ran.
    screen.showWinnersList = [&] {
        Dialog d(inst, &screen);
        d.open();
        opened = true;
        QCOMPARE(d.form.gridModel()->rowCount(), 3);
        QCOMPARE(d.form.thumbnails()->rowCount(), 3);
        QCOMPARE(d.form.filter()->currentText(), QStringLiteral("所有"));
        QCOMPARE(d.form.selectedThumbnail(), 0);
        const int row = 1; // drawing order: the first-prize winner, then the second prize's
        QCOMPARE(d.cell(row, "iid").toLongLong(), voided);
        d.clickRow(row);
        QCOMPARE(d.form.selectedThumbnail(), row);

        // With answer false the question is still asked and recorded, and no record is deleted.
        d.answer = false;
        d.form.voidButton()->click();
        QCOMPARE(d.questions,
                 QStringList{QStringLiteral("您确定要删除中奖姓名为 %1 的记录吗？").arg(name)});
        QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 3);

        // With answer true the grid and the thumbnails both shrink to two rows. The displayed pxid
        // closes the gap to 1 and 2, and the filter stays on all.
        d.answer = true;
        d.form.voidButton()->click();
        QCOMPARE(d.messages, QStringList{QStringLiteral("作废成功！")});
        QVERIFY(d.errors.isEmpty());
        QCOMPARE(d.form.gridModel()->rowCount(), 2);
        QCOMPARE(d.form.thumbnails()->rowCount(), 2);
        QCOMPARE(d.cell(0, "pxid"), QStringLiteral("1"));
        QCOMPARE(d.cell(1, "pxid"), QStringLiteral("2"));
        QCOMPARE(d.form.filter()->currentText(), QStringLiteral("所有"));
        d.form.accept();
    };
    screen.onTrophyClicked();
    QVERIFY(opened);

    // After the dialog closes, only the voided iid is gone and the namesake count is unchanged.
    // The second prize's yjlrs drops to 1 and its wcbz is back to N, while the first prize is
    // untouched.
    QCOMPARE(inst.scalar(QString("select count(*) from cjjlmxb where iid=%1").arg(voided)), 0);
    QCOMPARE(inst.scalar(QString("select count(*) from cjjlmxb where xm='%1'").arg(name)),
             namesakes);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='二等奖'"), 1);
    QCOMPARE(inst.scalar("select wcbz='N' from cjjlb where mc='二等奖'"), 1);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='一等奖'"), 1);
    // zjbz is still Y on three photos, so the voided person's photo stays out of the draw.
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 3);
    // Back on the draw screen the reopened prize is drawn again.
    QCOMPARE(screen.captionText(), QStringLiteral("二等奖(2/2)"));
    // The reopened prize starts rolling again. After the stop, four photos carry Y, so the new
    // winner is a fourth photo and not the voided one.
    QTest::keyClick(&screen, Qt::Key_Space);
    QVERIFY(screen.engine().isRolling());
    screen.prefetcher().waitForIdle();
    screen.rollTick();
    QTest::keyClick(&screen, Qt::Key_Space);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 4);
    QVERIFY(screenMessages.isEmpty());
    // From here to the end of the test, any question the screen asks is answered no.
    screen.hooks.askQuestion = [](const QString&) { return false; };
    screen.hooks.askYesNoCancel = nullptr; // answered through askQuestion
}

// One prize of one winner, drawn once, leaves the winner on screen. Closing the dialog by reject,
// with no change, still moves the screen to its all-drawn ending.
void TestWinnersDialog::closingAfterTheLastWinnerShowsAllDrawn() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 2);
    inst.addPhotos(2);
    inst.addPrize("一等奖", 1);
    DrawScreen screen(inst.db(), inst.dir());
    qint64 clock = 0;
    screen.stage().setClock([&clock] { return clock; });
    screen.hooks.askQuestion = [](const QString&) { return false; };
    screen.hooks.askYesNoCancel = nullptr; // answered through askQuestion
    screen.show();
    QTest::keyClick(&screen, Qt::Key_Space);
    screen.prefetcher().waitForIdle();
    screen.rollTick();
    QTest::keyClick(&screen, Qt::Key_Space);
    clock += screen.stage().holdMs();
    screen.stageTick();
    QVERIFY(screen.photoFrame()->isVisible()); // the winner on the screen
    QCOMPARE(screen.captionText(), QStringLiteral("一等奖(1/1)"));

    screen.showWinnersList = [&] {
        Dialog d(inst, &screen);
        d.open();
        QCOMPARE(d.form.gridModel()->rowCount(), 1);
        d.form.reject();
    };
    screen.onTrophyClicked();
    // The caption, the hidden photo frame and the hidden start button are all set when the dialog
    // returns, not on a later press.
    QCOMPARE(screen.captionText(), DrawEngine::kAllDrawnCaption);
    QVERIFY(!screen.photoFrame()->isVisible());
    // The end: nothing left to start, the count and the log's head instead.
    QVERIFY(!screen.startButton()->isVisible());
    QVERIFY(screen.endPanel()->isVisible());
    QVERIFY(!screen.isRolling());
}

// Four winners are drawn. The second record's file is deleted and the third one's is overwritten
// with bytes that do not decode. The test checks that each thumbnail row still matches its grid
// row, with placeholders in place of the two bad files.
void TestWinnersDialog::missingPhotoKeepsRowsAndThumbnailsInStep() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 4);
    inst.addPhotos(4);
    inst.addPrize("一等奖", 4);
    draw(inst, 4);
    Query q = statement(inst.db());
    q.setSql("select pzpath from cjjlmxb order by iid");
    q.open();
    // Row 1 by iid is the file to delete. The query is run again below to read row 2, the file to
    // damage.
    const QString gone = q.value(1, 0).toString();
    q.close();
    QVERIFY(QFile::remove(gone));
    q.setSql("select pzpath from cjjlmxb order by iid");
    q.open();
    const QString damaged = q.value(2, 0).toString();
    q.close();
    QFile broken(damaged);
    // Truncate drops the old image data, leaving only the bytes written next, so the file exists
    // but cannot be read as a photo.
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("\xff\xd8\xff\xe0 not a photo any more");
    broken.close();

    Dialog d(inst);
    d.open();
    d.loadAllThumbnails();
    WinnerThumbnails* t = d.form.thumbnails();
    // Equal counts and matching path and name per row show that no row was dropped. Skipping a
    // missing file would shift every later thumbnail onto the wrong winner.
    QCOMPARE(t->rowCount(), d.form.gridModel()->rowCount());
    for (int r = 0; r < t->rowCount(); ++r) {
        const QString path = d.cell(r, "pzpath");
        QCOMPARE(t->data(t->index(r), WinnerThumbnails::PathRole).toString(), path);
        QCOMPARE(t->data(t->index(r), Qt::DisplayRole).toString(), d.cell(r, "xm"));
        // Row 1 has no file and row 2 has a bad one. Each gets its own state and its own
        // placeholder text.
        if (r == 1 || r == 2) {
            QCOMPARE(t->state(r), r == 1 ? WinnerThumbnails::State::Missing
                                         : WinnerThumbnails::State::Unreadable);
            QCOMPARE(ThumbnailDelegate::placeholderText(int(t->state(r))),
                     r == 1 ? QStringLiteral("照片不存在") : QStringLiteral("照片无法读取"));
            continue;
        }
        QCOMPARE(t->state(r), WinnerThumbnails::State::Ready);
        const QImage thumb = t->data(t->index(r), Qt::DecorationRole).value<QPixmap>().toImage();
        // A Ready thumbnail is the 300x400 photo fitted into 150x150 by PhotoLoader::fittedSize,
        // called here with false as its third argument.
        QCOMPARE(thumb.size(), PhotoLoader::fittedSize(QSize(300, 400), QSize(150, 150), false));
        // Photo files are named by tpid, so the base name gives the tpid whose colour the centre
        // pixel must be near.
        const qint64 tpid = QFileInfo(path).baseName().toLongLong();
        QVERIFY(
            similar(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), PhotoColour(tpid)));
    }
    // Clicking the last row selects its own thumbnail, past the missing one.
    d.clickRow(3);
    QCOMPARE(d.form.selectedThumbnail(), 3);
    d.clickRow(1);
    QCOMPARE(d.form.selectedThumbnail(), 1);
    // A non-null grab shows the dialog paints with the placeholder rows present.
    QVERIFY(!d.form.grab().isNull()); // the placeholder paints
}

// Two prizes of 2 and 3 winners, fully drawn. The drop-down lists all first, then each prize once.
void TestWinnersDialog::filterShowsOnePrize() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 6);
    inst.addPhotos(6);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 3);
    draw(inst, 5);
    Dialog d(inst);
    d.open();
    QStringList choices;
    for (int i = 0; i < d.form.filter()->count(); ++i)
        choices << d.form.filter()->itemText(i);
    QCOMPARE(choices, (QStringList{"所有", "一等奖", "二等奖"}));

    d.chooseFilter("二等奖");
    QCOMPARE(d.form.gridModel()->rowCount(), 3);
    QCOMPARE(d.form.thumbnails()->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(d.cell(r, "mc"), QStringLiteral("二等奖"));
        // The grid numbers the filtered rows from 1, while the stored pxid values stay as they
        // were, with exactly one record at 1.
        QCOMPARE(d.cell(r, "pxid").toInt(), r + 1);
    }
    QCOMPARE(d.form.selectedThumbnail(), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where pxid=1"),
             1); // the list numbers what it shows; the stored numbers stay

    // Choosing index 0 from the list brings all five back, still without writing pxid.
    d.form.filter()->setCurrentIndex(0);
    emit d.form.filter()->activated(0); // chosen from the list
    QCOMPARE(d.form.gridModel()->rowCount(), 5);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where pxid=1"), 1);
    QVERIFY(d.messages.isEmpty());
}

// No photo files are written; only the drop-down is exercised. Letters, backspace and space must
// not change the filter or the list.
void TestWinnersDialog::keysAtTheFilterChangeNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    inst.addPrize("一等奖", 2);
    draw(inst, 2);
    Dialog d(inst);
    d.open();
    QComboBox* box = d.form.filter();
    QVERIFY(!box->isEditable());
    box->setFocus();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Space})
        QTest::keyClick(box, key);
    // Space opens a non-editable combo box's popup in Qt, so it is closed before the text is
    // checked.
    box->hidePopup();
    QCOMPARE(box->currentText(), QStringLiteral("所有"));
    QCOMPARE(d.form.gridModel()->rowCount(), 2); // the list stays as it was
    QVERIFY(d.messages.isEmpty());
}

// After three draws the second prize has one winner. One more draw through a separate engine, then
// refresh, shows two rows and keeps the chosen filter.
void TestWinnersDialog::refreshShowsAWinnerRecordedBehindIt() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 6);
    inst.addPhotos(6);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 3);
    draw(inst, 3);
    Dialog d(inst);
    d.open();
    d.chooseFilter("二等奖");
    QCOMPARE(d.form.gridModel()->rowCount(), 1);
    draw(inst, 1); // the automatic stop on the draw screen
    d.form.refresh();
    QCOMPARE(d.form.filter()->currentText(), QStringLiteral("二等奖"));
    QCOMPARE(d.form.gridModel()->rowCount(), 2);
    QCOMPARE(d.form.thumbnails()->rowCount(), 2);
}

// Long prize and gift names must not push the columns past the viewport, and none of the four
// named columns may be hidden to make room.
void TestWinnersDialog::columnsFitThePanel() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    inst.addPrize("一个名字很长很长很长的奖项", 2, "一台很长很长很长很长名字的奖品");
    draw(inst, 2);
    Dialog d(inst);
    d.open();
    QTableView* grid = d.form.grid();
    QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
    for (const char* column : {"mc", "xm", "zxnr", "pzpath"})
        QVERIFY2(!grid->isColumnHidden(d.form.gridModel()->columnIndex(column)), column);
    // Names show whole: the longest one fits its column.
    inst.exec("update cjjlmxb set xm='欧阳娜娜Anastasia'");
    // A new dialog is opened because the first one loaded its rows before the names changed.
    Dialog again(inst);
    again.open();
    QTableView* g = again.form.grid();
    const int nameColumn = again.form.gridModel()->columnIndex("xm");
    // The name column must be at least as wide as the longest name measured in the grid's own
    // font.
    QVERIFY(g->columnWidth(nameColumn) >=
            QFontMetrics(g->font()).horizontalAdvance(QStringLiteral("欧阳娜娜Anastasia")));
    QVERIFY(g->horizontalHeader()->length() <= g->viewport()->width());
}

void TestWinnersDialog::doubleClickShowsOnePhoto_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("photo") << true;
    QTest::newRow("missing photo") << false;
}

// Double-clicking row 1 opens the single-photo panel whether or not the file exists. The image is
// null exactly when the file was removed.
void TestWinnersDialog::doubleClickShowsOnePhoto() {
    QFETCH(bool, fileThere);
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 2);
    inst.addPhotos(2);
    inst.addPrize("一等奖", 2);
    draw(inst, 2);
    Dialog d(inst);
    d.open();
    const QString path = d.cell(1, "pzpath");
    if (!fileThere)
        QVERIFY(QFile::remove(path));
    d.doubleClickRow(1);
    d.form.waitForPhoto();
    QVERIFY(d.form.photoPanel()->isVisible());
    QVERIFY(d.form.photoView()->isVisible());
    QCOMPARE(d.form.selectedThumbnail(), 1);
    const QImage shown = d.form.photoView()->image();
    QCOMPARE(shown.isNull(), !fileThere);
    if (fileThere) {
        // The photo is scaled to the view's height, so a 400-pixel-high photo is enlarged or
        // reduced to match it.
        QCOMPARE(shown.height(), d.form.photoView()->height()); // enlarged to the view
        const qint64 tpid = QFileInfo(path).baseName().toLongLong();
        QVERIFY(
            similar(shown.pixelColor(shown.width() / 2, shown.height() / 2), PhotoColour(tpid)));
    }
    // Back to the thumbnails of the current filter.
    d.form.showAllButton()->click();
    QVERIFY(!d.form.photoPanel()->isVisible());
    QVERIFY(d.form.thumbnailView()->isVisible());
    QCOMPARE(d.form.gridModel()->rowCount(), 2);
}

void TestWinnersDialog::clearEndsTheProgram_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes clears and ends") << true;
    QTest::newRow("no keeps") << false;
}

// The clear question is answered from the data row. Yes empties everything, closes the dialog with
// ProgramEnds, and the screen then closes without asking its own question. No keeps every record.
void TestWinnersDialog::clearEndsTheProgram() {
    QFETCH(bool, answer);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    inst.addPrize("一等奖", 3);
    draw(inst, 3);
    DrawScreen screen(inst.db(), inst.dir());
    qint64 clock = 0;
    screen.stage().setClock([&clock] { return clock; });
    QStringList screenQuestions;
    // The screen's own questions are recorded and answered no; none may be asked in either row.
    screen.hooks.askQuestion = [&](const QString& q) {
        screenQuestions << q;
        return false;
    };
    screen.hooks.askYesNoCancel = nullptr; // answered through askQuestion
    screen.show();
    screen.showWinnersList = [&] {
        Dialog d(inst, &screen);
        d.open();
        d.answer = answer;
        d.form.clearButton()->click();
        QCOMPARE(d.questions, QStringList{QStringLiteral("您确定要清除以前的抽奖记录吗？")});
        // On yes the dialog has already closed itself by the time click returns. On no it is still
        // open and the test rejects it.
        QCOMPARE(d.form.isVisible(), !answer);
        if (answer) {
            QCOMPARE(d.form.result(), WinnersDialog::ProgramEnds);
            QCOMPARE(d.messages,
                     QStringList{QStringLiteral("清除成功，先要退出程序，再进入本程序！")});
            screen.closeWithoutQuestion(); // as the program does on that result
        } else {
            QVERIFY(d.messages.isEmpty());
            d.form.reject();
        }
    };
    screen.onTrophyClicked();
    // After a clear the single prize has yjlrs 0 and wcbz N, and no photo carries Y. On no, all
    // three records and marks remain.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), answer ? 0 : 3);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), answer ? 0 : 3);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), answer ? 0 : 3);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='N'"), answer ? 1 : 0);
    // The program ends without the draw screen's own clearing question.
    QCOMPARE(screen.isVisible(), !answer);
    QVERIFY(screenQuestions.isEmpty());
}

// A thousand records are inserted straight into the table in one transaction, with no draws.
// Painting must request only the visible thumbnails and decode them off the paint.
void TestWinnersDialog::thousandWinnersLoadOnlyWhatIsShown() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 10);
    {
        Transaction tx(inst.db().connection);
        for (int i = 0; i < 1000; ++i) {
            Query q = statement(inst.db());
            q.setSql("insert into cjjlmxb(mc,xm,pzpath,zxnr) values(:mc,:xm,:pzpath,:zxnr)");
            q.setParam("mc", i < 500 ? "一等奖" : "二等奖");
            q.setParam("xm", QString("员工%1").arg(i));
            // The paths cycle over the ten written files: i%10+1, so row 0 uses 1.jpg and row 999
            // uses 10.jpg.
            q.setParam("pzpath", photoPath(inst, i % 10 + 1));
            q.setParam("zxnr", "纪念品");
            q.execSql();
        }
        tx.commit();
    }
    Dialog d(inst);
    d.open();
    WinnerThumbnails* t = d.form.thumbnails();
    QCOMPARE(t->rowCount(), 1000);
    // Right after a paint nothing is decoded yet: the paint only asks.
    d.form.grab(); // paints the visible thumbnails: they are asked for, not decoded here
    QCOMPARE(t->loadedCount(), 0);
    t->waitForIdle();
    d.form.grab();
    // Once the queued loads finish, only a screenful is decoded, fewer than 60, and the last row
    // is not yet Ready.
    const int first = t->loadedCount();
    QVERIFY(first > 0);
    QVERIFY(first < 60);
    QCOMPARE(t->state(999), WinnerThumbnails::State::Loading);

    // Scrolled to the end: the last ones come, the total stays bounded.
    QListView* view = d.form.thumbnailView();
    // Scrolling to the end and painting requests the last rows. The decoded total stays under 120
    // rather than reaching 1000.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    d.form.grab();
    t->waitForIdle();
    QCOMPARE(t->state(999), WinnerThumbnails::State::Ready);
    QVERIFY(t->loadedCount() < 120);
    // clickRow scrolls the grid to row 999 first, and the thumbnail selection follows it there.
    d.clickRow(999);
    QCOMPARE(d.form.selectedThumbnail(), 999);
}

QTEST_MAIN(TestWinnersDialog)
#include "tst_winnersdialog.moc"
