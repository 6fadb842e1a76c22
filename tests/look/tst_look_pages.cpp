// The look pages and the music page of the settings window, used as an
// operator would, offscreen.
#include "datastore/dbsession.h"
#include "datastore/rowtablemodel.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/ui/backgroundpage.h"
#include "drawsetup/ui/colorgrid.h"
#include "drawsetup/ui/fontpage.h"
#include "drawsetup/ui/musicpage.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/setupwindow.h"
#include "drawsetup/ui/systempage.h"
#include "installpaths/paths.h"
#include "player/fakemediabackend.h"
#include "player/musicplayer.h"
#include "player/outputvolume.h"
#include "player/ui/playerpanel.h"
#include "stage/stagelayout.h"
#include "stage/stagepreview.h"
#include "tests/common/setupdriver.h"
#include "tests/common/shots.h"
#include "tests/common/testinstall.h"
#include "tests/look/lookfixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <climits>

using namespace SetupActions;

namespace {

// The settings window with every box and dialog answered by the test. Each
// open dialog takes the next entry of `choices`: the files to pick, or an
// empty list to cancel.
struct Setup : SetupDriver {
    // Every modal dialog the window opens is routed to answerDialog through the showModal hook, so
    // nothing blocks. The window is shown so that the tests can wait for it to be exposed.
    explicit Setup(TestInstall& inst) : SetupDriver(inst) {
        window.hooks().showModal = [this](QDialog& d) { answerDialog(d); };
        window.show();
    }

    // The title, start folder, filters and multi-select mode are recorded before the dialog is
    // answered, so tests can check how each page set up its dialog. The test fails if the dialog
    // is not a file dialog or no answer is queued.
    void answerDialog(QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        QVERIFY(files);
        QVERIFY(!choices.isEmpty());
        titles << files->windowTitle();
        folders << QDir::toNativeSeparators(files->directory().absolutePath());
        filters << files->nameFilters();
        multiple << (files->fileMode() == QFileDialog::ExistingFiles);
        // One queued answer is used per dialog, in the order the dialogs open.
        const QStringList pick = choices.takeFirst();
        // An empty answer is a cancel: the dialog is rejected and the page sees no files.
        if (pick.isEmpty()) {
            files->reject();
            return;
        }
        // Typed into the dialog's name field as the operator would.
        files->setDirectory(QFileInfo(pick.first()).absolutePath());
        // Several files are typed as space-separated quoted names; a single file is typed bare.
        QStringList names;
        for (const QString& p : pick)
            names << '"' + QFileInfo(p).fileName() + '"';
        files->selectFile(pick.size() == 1 ? QFileInfo(pick.first()).fileName() : names.join(' '));
        auto* buttons = files->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        // An enabled Open button shows the dialog accepted the typed names from the folder just
        // set.
        QVERIFY(open && open->isEnabled());
        open->click();
        // After the click the dialog must have ended as accepted, not still be waiting.
        QCOMPARE(files->result(), int(QDialog::Accepted));
    }

    SystemPage* system() { return window.systemPage(); }

    // Parallel lists with one entry per dialog shown, so last() is always the most recent dialog.
    QStringList titles, folders;
    QList<QStringList> choices, filters;
    QList<bool> multiple;
};

// The grid's model is cast to KeyedTableModel and read per row as "pxid wjm", the same form the
// music library tests use.
QStringList gridRows(QTableView* grid) {
    QStringList rows;
    QAbstractItemModel* m = grid->model();
    auto* q = static_cast<KeyedTableModel*>(m);
    for (int r = 0; r < m->rowCount(); ++r)
        rows << q->value(r, "pxid").toString() + " " + q->value(r, "wjm").toString();
    return rows;
}

// Playlist items hold full paths, so only the file names are kept for comparison.
QStringList listItems(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << QFileInfo(list->item(i)->text()).fileName();
    return items;
}

} // namespace

class TestLookPages : public QObject {
    Q_OBJECT
private slots:
    void backgroundPageStoresTheChosenPicture();
    void fontPageSavesRestoresAndChecks();
    void fontPagePreviewDrags_data();
    void fontPagePreviewDrags();
    void fontPageHoldsTheSizeAndCopiesTheFramePicture();
    void musicPageImportsAuditionsAndDeletes();
};

// notes.png has a picture's suffix but text inside, so the page must reject it by its content, not
// its name.
void TestLookPages::backgroundPageStoresTheChosenPicture() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1");
    QTemporaryDir elsewhere;
    const QString stage =
        LookFixtures::writePicture(elsewhere.filePath("舞台.jpg"), Qt::darkRed, 80, 45);
    const QString notes = elsewhere.filePath("notes.png");
    QFile f(notes);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("not a picture") > 0);
    f.close();
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    BackgroundPage* page = s.system()->backgroundPage();
    QCOMPARE(s.system()->innerPages()->currentWidget(), page);

    // Cancel changes nothing.
    s.choices << QStringList();
    // The queued empty answer cancels the dialog; the path field stays empty.
    clickButton(page, "choosePictureButton");
    QVERIFY(page->pathField()->text().isEmpty());

    // A picture from elsewhere is copied into backphoto and stored at once.
    s.choices << QStringList{stage};
    clickButton(page, "choosePictureButton");
    const QString stored = Paths::workFile(inst.dir(), "backphoto", "舞台.jpg");
    QCOMPARE(page->pathField()->text(), stored);
    QCOMPARE(page->preview()->picture().size(), QSize(80, 45));
    QVERIFY(QFile::exists(stored));
    // A second connection sees the new backpath, so the choice is committed at once rather than
    // held until a save.
    auto other = inst.openAnother();
    Query q = statement(*other);
    q.setSql("select backpath from backb");
    q.open();
    QCOMPARE(q.textField("backpath"), stored);
    // The dialog opens in backphoto, offers an all-pictures filter first and PNG among the others,
    // and allows a single file only.
    QCOMPARE(
        s.folders.last(),
        QDir::toNativeSeparators(QDir(Paths::workFolder(inst.dir(), "backphoto")).absolutePath()));
    QVERIFY(s.filters.last().first().startsWith("所有图片 ("));
    QVERIFY(s.filters.last().contains("PNG 图片 (*.png)"));
    QVERIFY(!s.multiple.last());
    QVERIFY(s.messages.isEmpty());
    SaveShot(&s.window, "background");

    // A file that is no picture: a clear message, nothing changes.
    s.choices << QStringList{notes};
    clickButton(page, "choosePictureButton");
    // The bad file raises exactly one error naming it; the field, the preview and the stored row
    // keep the earlier picture.
    QCOMPARE(s.errors.size(), 1);
    QVERIFY2(s.errors.first().contains("notes.png"), qPrintable(s.errors.first()));
    QCOMPARE(page->pathField()->text(), stored);
    QCOMPARE(page->preview()->picture().size(), QSize(80, 45));
    QCOMPARE(inst.scalar("select count(*) from backb where backpath like '%舞台.jpg'"), 1);

    // Entering the page again reads what is stored.
    inst.exec("update backb set backpath='/gone/old.jpg'");
    // Going to another inner tab and back reloads from the database; a stored file that is missing
    // gives an empty preview picture.
    clickTab(s.system()->innerPages(), "奖项设置");
    clickTab(s.system()->innerPages(), "背景图设置");
    QCOMPARE(page->pathField()->text(), QString("/gone/old.jpg"));
    QVERIFY(page->preview()->picture().isNull());
}

// The ztb row is preset so that entering the page must show each stored value, and the frame
// picture is placed in backphoto beforehand.
void TestLookPages::fontPageSavesRestoresAndChecks() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1");
    inst.exec("update ztb set ztdx=30, ztlx='宋体', ztys=4, btmc='年会', leftr=10, topr=20, "
              "zpleft=1, zptop=2, zpcd=300, zpkd=200, sflx=0, zppath='/x/frame.png'");
    const QString frameBack =
        LookFixtures::writePicture(Paths::workFile(inst.dir(), "backphoto", "frame.png"), Qt::gray);
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.system()->innerPages(), "奖项字体设置");
    FontPage* page = s.system()->fontPage();

    // Entering the page shows every stored value, the preview included.
    QCOMPARE(page->sizeBox()->currentText(), QString("30"));
    QCOMPARE(page->fontBox()->currentText(), QString("宋体"));
    // Stored colour 4 selects the fourth colour, which the preview shows as (0, 0, 128).
    QCOMPARE(page->colours()->foregroundIndex(), 4);
    // sflx 0 checks the no-stretch button; after choosing stretch the save stores 1.
    QVERIFY(page->findChild<QRadioButton*>("noStretchRadio")->isChecked());
    QCOMPARE(field(page, "frameBackgroundEdit")->text(), QString("/x/frame.png"));
    QCOMPARE(page->preview()->font().pointSize(), 30);
    QVERIFY(page->preview()->font().bold());
    QCOMPARE(page->preview()->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    // Position fields take digits and the minus sign only.
    retype(field(page, "titleLeftEdit"), "-2a0");
    QCOMPARE(field(page, "titleLeftEdit")->text(), QString("-20"));
    retype(field(page, "photoWidthEdit"), "8 0-0");
    QCOMPARE(field(page, "photoWidthEdit")->text(), QString("80-0"));
    // A valid value is put back before the save below.
    retype(field(page, "photoWidthEdit"), "800");

    // Both rows of colours and the whole sample show at the window's first size.
    QCOMPARE(page->colours()->size(), page->colours()->sizeHint());
    const QLabel* sample = page->findChild<QLabel*>("sampleLabel");
    // The whole sample label must lie inside the page at the window's first size.
    QVERIFY(page->rect().contains(QRect(sample->mapTo(page, QPoint(0, 0)), sample->size())));
    // Red, stretched, the photo background chosen, saved.
    QTest::mouseClick(page->colours(), Qt::LeftButton, {},
                      QPoint(30, 30)); // second row, second cell
    // The click picks colour 9, which the preview later shows as pure red.
    QCOMPARE(page->colours()->foregroundIndex(), 9);
    QTest::mouseClick(page->findChild<QRadioButton*>("stretchRadio"), Qt::LeftButton, {},
                      QPoint(6, 8));
    QVERIFY(page->findChild<QRadioButton*>("stretchRadio")->isChecked());
    s.choices << QStringList{frameBack};
    clickButton(page, "frameBackgroundButton");
    QCOMPARE(field(page, "frameBackgroundEdit")->text(), frameBack);
    // The size is typed into the editable box rather than picked from its list.
    page->sizeBox()->setCurrentText("48");
    clickButton(page, "saveButton");
    QCOMPARE(s.messages, QStringList{"设置成功，要使设置生效，请重新开启抽奖界面软件！"});
    // Each stored column checked here matches what was entered on the page.
    QCOMPARE(inst.scalar("select ztys from ztb"), 9);
    QCOMPARE(inst.scalar("select leftr from ztb"), -20);
    QCOMPARE(inst.scalar("select zpcd from ztb"), 800);
    QCOMPARE(inst.scalar("select sflx from ztb"), 1);
    QCOMPARE(inst.scalar("select ztdx from ztb"), 48);
    QCOMPARE(inst.scalar(QString("select count(*) from ztb where zppath='%1'")
                             .arg(QString(frameBack).replace("'", "''"))),
             1);
    // The preview takes the new size and colour once saved.
    QCOMPARE(page->preview()->font().pointSize(), 48);
    QCOMPARE(page->preview()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    SaveShot(&s.window, "font");

    // "恢复默认值" of the title changes the three title fields only; nothing is stored.
    clickButton(page, "titleDefaultsButton");
    QCOMPARE(page->titleField()->text(), QString("Tavro软件公司年终大会抽奖活动"));
    QCOMPARE(field(page, "titleLeftEdit")->text(), QString("144"));
    QCOMPARE(field(page, "titleTopEdit")->text(), QString("15"));
    QCOMPARE(field(page, "photoLeftEdit")->text(), QString("1"));
    // The defaults button fills the fields only; the stored title left is still -20.
    QCOMPARE(inst.scalar("select leftr from ztb"), -20);
    // The frame defaults are the same 130, 100, 791, 513 that the drag test starts from.
    clickButton(page, "frameDefaultsButton");
    QCOMPARE(QStringList({field(page, "photoLeftEdit")->text(), field(page, "photoTopEdit")->text(),
                          field(page, "photoWidthEdit")->text(),
                          field(page, "photoHeightEdit")->text()}),
             QStringList({"130", "100", "791", "513"}));

    // A lone minus stops the save with the conversion error; an empty size
    // or font name with its own message. The row stays as it was.
    retype(field(page, "photoTopEdit"), "-");
    clickButton(page, "saveButton");
    QCOMPARE(s.errors, QStringList{"“-”不是有效的整数！"});
    // The empty size and empty font messages go to messages, not errors; the final error count of
    // one proves it.
    page->sizeBox()->setCurrentText("");
    clickButton(page, "saveButton");
    QCOMPARE(s.messages.last(), QString("字体大小不能为空！"));
    page->sizeBox()->setCurrentText("40");
    page->fontBox()->setCurrentText("");
    clickButton(page, "saveButton");
    QCOMPARE(s.messages.last(), QString("字体类型不能为空！"));
    // None of the failed saves touched the row.
    QCOMPARE(inst.scalar("select leftr from ztb"), -20);
    QCOMPARE(inst.scalar("select zpleft from ztb"), 1);

    // Leaving the page and coming back shows the stored values again.
    clickTab(s.system()->innerPages(), "其它选项设置");
    clickTab(s.system()->innerPages(), "奖项字体设置");
    QCOMPARE(field(page, "titleLeftEdit")->text(), QString("-20"));
    QCOMPARE(page->fontBox()->currentText(), QString("宋体"));
    QCOMPARE(s.errors.size(), 1);
}

void TestLookPages::fontPagePreviewDrags_data() {
    QTest::addColumn<QPointF>("grab"); // a design point on the part
    QTest::addColumn<QPoint>("by");    // the drag in widget pixels
    QTest::addColumn<QString>("xField");
    QTest::addColumn<QString>("yField"); // empty: the drag moves x only
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<QPoint>("stop"); // where the drag must end, when not where it went
    // INT_MIN marks a free drag: the expected end is then the start plus the drag converted into
    // design units.
    const QPoint free(INT_MIN, INT_MIN);
    QTest::newRow("frame") << QPointF(400, 400) << QPoint(-20, 35) << "photoLeftEdit"
                           << "photoTopEdit" << 130 << 100 << free;
    QTest::newRow("title") << QPointF(500, 40) << QPoint(-30, 90) << "titleLeftEdit"
                           << "titleTopEdit" << 144 << 15 << free;
    // The trophy follows the frame: dragging it moves nothing.
    QTest::newRow("trophy") << QPointF(945, 48) << QPoint(-80, 20) << "photoLeftEdit"
                            << "photoTopEdit" << 130 << 100 << QPoint(130, 100);
    // Far past the edges: the frame stops at the screen's edge.
    QTest::newRow("frame off the left")
        << QPointF(400, 400) << QPoint(-900, -400) << "photoLeftEdit"
        << "photoTopEdit" << 130 << 100 << QPoint(0, 0);
    // The frame is held wholly on the 995×720 stage, so its left and top stop at 995−791 = 204 and
    // 720−513 = 207.
    QTest::newRow("frame off the right")
        << QPointF(400, 400) << QPoint(900, 900) << "photoLeftEdit"
        << "photoTopEdit" << 130 << 100 << QPoint(995 - 791, 720 - 513);
    // The title stops at the top-left corner, at 0, 0.
    QTest::newRow("title off the top") << QPointF(500, 40) << QPoint(-900, -300) << "titleLeftEdit"
                                       << "titleTopEdit" << 144 << 15 << QPoint(0, 0);
}

void TestLookPages::fontPagePreviewDrags() {
    QFETCH(QPointF, grab);
    QFETCH(QPoint, by);
    QFETCH(QString, xField);
    QFETCH(QString, yField);
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(QPoint, stop);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1");
    // The ztb row is preset to the starting positions in x0 and y0, so each drag begins from known
    // values.
    inst.exec("update ztb set ztdx=30, ztlx='黑体', btmc='年会抽奖', leftr=144, topr=15, "
              "zpleft=130, zptop=100, zpcd=791, zpkd=513");
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.system()->innerPages(), "奖项字体设置");
    FontPage* page = s.system()->fontPage();
    StagePreview* stage = page->stage();
    QVERIFY(stage->isVisible());
    // The hint names the design size the positions are measured in.
    QVERIFY(page->findChild<QLabel*>("positionHint")->text().contains("995×720"));
    // The stage must already be laid out at a real size before the drag begins.
    const qreal scale = stage->stageRect().width() / StageLayout::kDesignWidth;
    QVERIFY2(scale > 0.2, qPrintable(QString::number(scale)));

    // The grab point is given in design units and turned into widget pixels for the mouse events.
    const QPoint from = stage->toWidget(grab).toPoint();
    const QPoint to = from + by;
    QTest::mousePress(stage, Qt::LeftButton, {}, from);
    // The move event is built by hand so it carries the held left button along with the new
    // position.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), stage->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage, &move);
    QTest::mouseRelease(stage, Qt::LeftButton, {}, to);

    // The preview shows a whole screen: design units scale with it on each axis.
    const QRectF shown = stage->stageRect();
    // Pixels are divided by the scale of each axis and rounded. For example, at a scale of 0.5 a
    // drag of -20 pixels becomes -40 design units, so the frame row would end at 90.
    const QPoint design(qRound(by.x() / (shown.width() / StageLayout::kDesignWidth)),
                        qRound(by.y() / (shown.height() / StageLayout::kDesignHeight)));
    const QPoint expected = stop.x() == INT_MIN ? QPoint(x0, y0) + design : stop;
    QCOMPARE(field(page, qPrintable(xField))->text().toInt(), expected.x());
    QCOMPARE(field(page, qPrintable(yField))->text().toInt(), expected.y());
    // A drag counts as an unsaved edit only when a value actually changed, so the trophy row
    // leaves none.
    QCOMPARE(page->hasUnsavedEdits(), expected != QPoint(x0, y0));
    if (QString(QTest::currentDataTag()) == "trophy") { // hovering it says what moves
        // A plain move with no button held over the trophy must set the trophy tooltip.
        QMouseEvent hover(QEvent::MouseMove, QPointF(from), stage->mapToGlobal(QPointF(from)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(stage, &hover);
        QCOMPARE(stage->toolTip(), StagePreview::kTrophyTip);
    }
    // Saved, the draw screen gets exactly these numbers.
    clickButton(page, "saveButton");
    // After the save, the stored columns equal the numbers shown in the fields.
    QCOMPARE(inst.scalar("select zpleft from ztb"), field(page, "photoLeftEdit")->text().toInt());
    QCOMPARE(inst.scalar("select leftr from ztb"), field(page, "titleLeftEdit")->text().toInt());
    SaveShot(&s.window, QStringLiteral("font-drag-%1").arg(QTest::currentDataTag()));
}

void TestLookPages::fontPageHoldsTheSizeAndCopiesTheFramePicture() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1");
    QTemporaryDir elsewhere;
    const QString picture =
        LookFixtures::writePicture(elsewhere.filePath("相框.png"), Qt::darkGreen, 64, 48);
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.system()->innerPages(), "奖项字体设置");
    FontPage* page = s.system()->fontPage();

    const QSize before = s.window.size();
    // 300 points would not fit: held to the largest size whose title fits.
    page->sizeBox()->setCurrentText("300");
    const int held = page->sizeBox()->currentText().toInt();
    QVERIFY2(held > 10 && held < 300, qPrintable(page->sizeBox()->currentText()));
    QCOMPARE(held, StageLayout::largestTitleSize(page->stage()->look()));
    QVERIFY(page->findChild<QLabel*>("sizeNote")->isVisible());
    QCOMPARE(page->stage()->look().ztdx, held);
    // The page does not grow: the window keeps its size and still fits the
    // smallest screen the draw screen is made for.
    QApplication::processEvents();
    QCOMPARE(s.window.size(), before);
    // Even at its minimum size hint the window must fit within 1024×768.
    QVERIFY2(s.window.minimumSizeHint().width() <= 1024 &&
                 s.window.minimumSizeHint().height() <= 768,
             qPrintable(QString("%1x%2")
                            .arg(s.window.minimumSizeHint().width())
                            .arg(s.window.minimumSizeHint().height())));
    auto* save = page->findChild<QPushButton*>("saveButton");
    QVERIFY(save->isVisible());
    QVERIFY(s.window.rect().contains(QRect(save->mapTo(&s.window, QPoint(0, 0)), save->size())));
    SaveShot(&s.window, "font-held");

    // The picture behind the photos is copied into backphoto; the original stays.
    s.choices << QStringList{picture};
    clickButton(page, "frameBackgroundButton");
    const QString copied = Paths::workFile(inst.dir(), "backphoto", "相框.png");
    // Both the field and the stored zppath use the copy's path with native separators.
    QCOMPARE(field(page, "frameBackgroundEdit")->text(), QDir::toNativeSeparators(copied));
    QVERIFY(QFile::exists(copied));
    QVERIFY(QFile::exists(picture));
    clickButton(page, "saveButton");
    QCOMPARE(inst.scalar(QString("select count(*) from ztb where zppath='%1'")
                             .arg(QDir::toNativeSeparators(copied).replace("'", "''"))),
             1);
    // The save keeps the held size, not the 300 that was typed.
    QCOMPARE(inst.scalar("select ztdx from ztb"), held);
    QVERIFY(s.errors.isEmpty());
}

void TestLookPages::musicPageImportsAuditionsAndDeletes() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1");
    QTemporaryDir src;
    const QString a = LookFixtures::writeWav(src.filePath("开场.wav"), 40, 300);
    const QString b = LookFixtures::writeWav(src.filePath("颁奖.wav"), 60, 500);
    const QString c = LookFixtures::writeWav(src.filePath("结束曲.wav"), 30, 700);
    const QString cheer = LookFixtures::writeWav(src.filePath("欢呼.wav"), 30, 900);
    Setup s(inst);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    clickTab(s.window.pages(), "系统参数设置");
    clickTab(s.system()->innerPages(), "背景音乐设置");
    MusicPage* page = s.system()->musicPage();
    auto* grid = page->findChild<QTableView*>("trackGrid");
    // The player's list mirrors the grid and must follow every import and delete.
    QListWidget* playlist = page->player()->playlistWidget();
    QVERIFY(gridRows(grid).isEmpty());

    // Import two files in one go, then one of them again with a new one.
    s.choices << QStringList{a, b};
    clickButton(page, "importButton");
    // The import dialog opens in bgmusic, allows several files, and lists the music suffixes in
    // its first filter.
    QCOMPARE(s.titles.last(), QString("导入音乐窗口----Tavro电子相册"));
    QCOMPARE(s.folders.last(), QDir::toNativeSeparators(
                                   QDir(Paths::workFolder(inst.dir(), "bgmusic")).absolutePath()));
    QVERIFY(s.multiple.last());
    QCOMPARE(s.filters.last().first(),
             QString("音乐格式文件 (*.mp3 *.mid *.wav *.wma *.ogg *.m4a *.flac)"));
    QCOMPARE(gridRows(grid), (QStringList{"1 开场.wav", "2 颁奖.wav"}));
    // a is chosen again; the duplicate is skipped without an error, and only c is added as 3.
    s.choices << QStringList{a, c};
    clickButton(page, "importButton");
    QCOMPARE(gridRows(grid), (QStringList{"1 开场.wav", "2 颁奖.wav", "3 结束曲.wav"}));
    QCOMPARE(listItems(playlist), (QStringList{"开场.wav", "颁奖.wav", "结束曲.wav"}));
    // A newly imported item is checked in the player's list.
    QCOMPARE(playlist->item(2)->checkState(), Qt::Checked);
    QCOMPARE(playlist->item(0)->text(), Paths::workFile(inst.dir(), "bgmusic", "开场.wav"));
    QVERIFY(s.errors.isEmpty());

    // Audition the playlist, then leave the page: the music stops.
    clickButton(page, "playButton");
    // Play starts with the first item in the player's list.
    QVERIFY(s.music->isPlaying());
    QCOMPARE(s.music->source(), playlist->item(0)->text());
    // Leaving the music page stops playback; coming back leaves the first row current.
    clickTab(s.system()->innerPages(), "奖项设置");
    QVERIFY(!s.music->isPlaying());
    clickTab(s.system()->innerPages(), "背景音乐设置");
    QCOMPARE(playlist->currentRow(), 0);

    // The winner sound goes into zjmusic and backyyb; audition and stop it.
    s.choices << QStringList{cheer};
    // The winner sound dialog allows one file only; the sound lands in zjmusic and in backyyb with
    // play number 0.
    clickButton(page, "chooseWinnerSoundButton");
    QVERIFY(!s.multiple.last());
    const QString cheerStored = Paths::workFile(inst.dir(), "zjmusic", "欢呼.wav");
    QCOMPARE(page->winnerSoundField()->text(), cheerStored);
    QCOMPARE(inst.scalar("select count(*) from backyyb where wjm='欢呼.wav' and pxid=0"), 1);
    // The winner sound plays through the same player as the playlist, and its stop button stops
    // it.
    clickButton(page, "playWinnerSoundButton");
    QCOMPARE(s.music->source(), cheerStored);
    QVERIFY(s.music->isPlaying());
    clickButton(page, "stopWinnerSoundButton");
    QVERIFY(!s.music->isPlaying());

    // Volume: the track bar's ends are silence and full volume.
    auto* bar = page->findChild<QSlider*>("volumeSlider");
    bar->setFocus();
    // Home and End move the bar to its ends: 0 on the left channel, and 13 × 5000 = 65000 on the
    // right.
    QTest::keyClick(bar, Qt::Key_Home);
    QCOMPARE(int(OutputVolume::instance().left()), 0);
    QTest::keyClick(bar, Qt::Key_End);
    QCOMPARE(int(OutputVolume::instance().right()), 65000);
    SaveShot(&s.window, "music");

    // Delete the second row: No keeps it, Yes removes file and record.
    const QPoint secondRow = grid->visualRect(grid->model()->index(1, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, secondRow);
    // The first question is answered No, so the question is recorded but all three rows remain.
    clickButton(page, "deleteButton");
    // The question names the music and shows the full path of the file that goes with it.
    QCOMPARE(s.questions.size(), 1);
    QCOMPARE(
        s.questions.first(),
        QString("您确认要删除音乐名称为：颁奖.wav音乐吗？\n文件“%1”将一起删除。")
            .arg(QDir::toNativeSeparators(Paths::workFile(inst.dir(), "bgmusic", "颁奖.wav"))));
    QCOMPARE(gridRows(grid).size(), 3);
    // The next question is answered Yes; the row is clicked again before deleting.
    s.answer = true;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, secondRow);
    clickButton(page, "deleteButton");
    // Deleting does not renumber, so 3 stays 3; the gap only closes at the next import.
    QCOMPARE(gridRows(grid), (QStringList{"1 开场.wav", "3 结束曲.wav"}));
    QCOMPARE(listItems(playlist), (QStringList{"开场.wav", "结束曲.wav"}));
    QVERIFY(!QFile::exists(Paths::workFile(inst.dir(), "bgmusic", "颁奖.wav")));
    // Only the bgmusic copy was removed; the operator's own file was left in place.
    QVERIFY(QFile::exists(b)); // the original stays where the operator had it

    // Cancelling an import still closes nothing and changes nothing.
    s.choices << QStringList();
    // A cancelled dialog means no import runs, so even the gap between 1 and 3 stays open.
    clickButton(page, "importButton");
    QCOMPARE(gridRows(grid), (QStringList{"1 开场.wav", "3 结束曲.wav"}));
    QVERIFY(s.errors.isEmpty());
}

// The pages are real widgets, so a full QApplication is needed.
QTEST_MAIN(TestLookPages)
#include "tst_look_pages.moc"
