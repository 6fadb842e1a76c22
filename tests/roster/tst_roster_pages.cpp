// The capture, import and roster pages of the settings window as the
// operator uses them, offscreen, with a fake camera.
#include "datastore/dbsession.h"
#include "datastore/rowtablemodel.h"
#include "datastore/settingsstore.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/roster/capturecontroller.h"
#include "drawsetup/roster/fakecapturedevice.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/thumbnailloader.h"
#include "drawsetup/ui/capturepage.h"
#include "drawsetup/ui/conversionchoicedialog.h"
#include "drawsetup/ui/datepickerdialog.h"
#include "drawsetup/ui/importpage.h"
#include "drawsetup/ui/nameentrydialog.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/renamedialog.h"
#include "drawsetup/ui/rostergrid.h"
#include "drawsetup/ui/rosterpage.h"
#include "drawsetup/ui/setupwindow.h"
#include "installpaths/paths.h"
#include "photoimport/importreport.h"
#include "tests/common/setupdriver.h"
#include "tests/common/shots.h"
#include "tests/common/testinstall.h"
#include "tests/roster/rosterfixtures.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace RosterFixtures;
using namespace SetupActions;

namespace {

// The settings window with every box and dialog answered as the test says:
// open dialogs take the next entry of `files` (empty: cancel), the name
// dialogs the next entry of `typed`, the conversion dialog `conversion`
// ("" cancels), the date picker `pickedDate`.
struct Setup : SetupDriver {
    // Every dialog the window opens modally goes through the showModal hook to answerDialog, which
    // answers it and returns, so no test blocks on a dialog. The camera is handed to the capture
    // page before the window is shown, so the page lists that device's inputs from the start, and
    // tests can then wait for the window to become active.
    Setup(TestInstall& inst, FakeCaptureDevice* camera) : SetupDriver(inst) {
        window.hooks().showModal = [this](QDialog& d) { answerDialog(d); };
        window.capturePage()->setCaptureDevice(camera);
        window.show();
    }

    // The title is recorded before any answer, so `dialogs` counts and orders every dialog,
    // including ones that end up cancelled. Dispatch goes by the dialog's real type, and the first
    // match returns. Each name or rename dialog takes one entry from `typed`, so a test must queue
    // exactly one entry per name it expects to be asked for.
    void answerDialog(QDialog& d) {
        dialogs << d.windowTitle();
        if (auto* f = qobject_cast<QFileDialog*>(&d))
            return chooseFiles(*f);
        if (auto* n = qobject_cast<NameEntryDialog*>(&d)) {
            n->nameEdit->setText(typed.takeFirst());
            return n->okButton->click();
        }
        if (auto* n = qobject_cast<RenameDialog*>(&d)) {
            n->nameEdit->setText(typed.takeFirst());
            return n->okButton->click();
        }
        // `conversion` holds the object name of one of the dialog's radio buttons. Clicking that
        // button and then OK selects that size, and an empty value presses cancel instead.
        if (auto* c = qobject_cast<ConversionChoiceDialog*>(&d)) {
            if (conversion.isEmpty())
                return c->cancelButton->click();
            c->findChild<QRadioButton*>(conversion)->click();
            return c->okButton->click();
        }
        if (auto* p = qobject_cast<DatePickerDialog*>(&d)) {
            p->calendar->setSelectedDate(pickedDate);
            return p->okButton->click();
        }
        // The summary box's text and details are kept for the test to inspect. It is accepted only
        // when the test set `importAnyway` and the box offers the import-anyway button with the
        // expected label. Otherwise control falls through to the reject below.
        if (auto* box = qobject_cast<QMessageBox*>(&d)) { // the import's summary
            boxes << box->text();
            boxDetails << box->detailedText();
            auto* anyway = box->findChild<QPushButton*>("importAnywayButton");
            if (!qEnvironmentVariableIsEmpty("VANTEO_SHOTS")) {
                box->show();
                SaveShot(box, "setup-import-same-content");
            }
            if (importAnyway && anyway && anyway->text() == ImportReport::kImportAnyway)
                return anyway->click();
        }
        // Reached by any dialog not answered above, including a summary box that was not accepted.
        d.reject(); // the picture editor and the preview
    }

    // Each call consumes one entry of `files`, and an empty entry cancels the dialog. The name
    // filter is recorded first, so a test can check which file types were offered.
    void chooseFiles(QFileDialog& f) {
        filters << f.selectedNameFilter();
        const QStringList pick = files.takeFirst();
        if (pick.isEmpty())
            return f.reject();
        // The directory comes from the first file, so every file in one pick must sit in the same
        // folder.
        f.setDirectory(QFileInfo(pick.first()).absolutePath());
        QStringList names;
        for (const QString& p : pick)
            names << '"' + QFileInfo(p).fileName() + '"';
        f.selectFile(names.join(' '));
        // Pressing Open through the dialog's own button box works only with Qt's widget-based file
        // dialog, which this lookup relies on.
        f.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    }

    // All five lists grow in the order the dialogs appear; `typed` is a queue consumed from the
    // front.
    QStringList dialogs, typed, filters, boxes, boxDetails;
    bool importAnyway = false; // the summary's "仍然导入这些人" is clicked
    // One entry per open dialog the test expects. Each entry is the list of paths to select, or
    // empty to cancel.
    QList<QStringList> files;
    // Conversion dialogs are answered with this size unless a test changes it.
    QString conversion = QStringLiteral("size640Radio");
    // Left invalid unless a test opens the date picker.
    QDate pickedDate;
};

// `count` small pictures of different content in `folder`.
QStringList writeDistinct(const QString& folder, int count) {
    // Files are numbered from 1. The colour (i, 255 - i, 7i mod 256) gives each file different
    // pixels; for example, i = 2 gives (2, 253, 14). The red channel keeps files apart only while
    // count stays within 256.
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << folder + QStringLiteral("/人员%1.png").arg(i + 1);
        writePicture(files.last(), QSize(8, 8), QColor(i, 255 - i, (i * 7) % 256), Qt::white);
    }
    return files;
}

// Clicks the name cell of a grid row.
void clickCell(RosterGrid* grid, int row) {
    // The grid's model is assumed to be a KeyedTableModel, so the name column can be found by its
    // key. The click lands in the centre of the cell, so the row must be visible in the viewport.
    auto* model = static_cast<KeyedTableModel*>(grid->model());
    const QModelIndex cell = model->index(row, model->columnIndex(QStringLiteral("xm")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// Texts in list order, so comparisons also check the order of items.
QStringList itemTexts(QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t << list->item(i)->text();
    return t;
}

} // namespace

class TestRosterPages : public QObject {
    Q_OBJECT

private slots:
    // An empty input list gives a camera with no devices. Both the video button and the photo
    // button then report kCheckCamera, which is why two equal errors are expected and no row is
    // written.
    void withoutACameraThePageSaysSo() {
        TestInstall inst;
        Setup s(inst, new FakeCaptureDevice(QVector<FakeCaptureDevice::Input>{}));
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        CapturePage* page = s.window.capturePage();
        QCOMPARE(page->findChild<QComboBox*>("deviceBox")->count(), 0);
        QCOMPARE(page->findChild<QListWidget*>("formatList")->count(), 0);
        auto* notice = page->findChild<QLabel*>("noCameraLabel");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), CaptureController::kNoCamera);
        clickButton(page, "videoButton");
        // No video: "摄像" does not stay pressed.
        QVERIFY(!page->findChild<QPushButton*>("videoButton")->isChecked());
        clickButton(page, "takePhotoButton");
        QCOMPARE(s.errors, QStringList(2, CaptureController::kCheckCamera));
        QCOMPARE(inst.scalar("select count(*) from pztpb"), 0);
    }

    // The default fake camera offers two formats. Choosing row 1 makes the video run at 320x240,
    // and the saved photos keep that frame size.
    void takesPhotosAndDeletesTheLast() {
        TestInstall inst;
        auto* camera = new FakeCaptureDevice;
        Setup s(inst, camera);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        CapturePage* page = s.window.capturePage();
        QCOMPARE(page->findChild<QComboBox*>("deviceBox")->currentText(),
                 QStringLiteral("Fake Camera"));
        auto* formats = page->findChild<QListWidget*>("formatList");
        QCOMPARE(itemTexts(formats), QStringList({"YUY2 640x480", "MJPG 320x240"}));
        formats->setCurrentRow(1);
        clickButton(page, "videoButton");
        QVERIFY(camera->isRunning());
        QCOMPARE(camera->currentSize(), QSize(320, 240));
        QVERIFY(!page->findChild<PicturePreview*>("preview")->picture().isNull());

        // One entry per photo. The empty second name leaves the automatic name, which is the
        // person's number, 2. The third name is typed equal to its number.
        s.typed = QStringList{QStringLiteral("张三"), QString(), QStringLiteral("3")};
        // Each photo needs a fresh frame delivered before the button is pressed.
        for (int i = 0; i < 3; ++i) {
            camera->deliverFrame();
            clickButton(page, "takePhotoButton");
        }
        QCOMPARE(s.errors, QStringList());
        QCOMPARE(names(inst.db()), QStringList({"张三", "2", "3"}));
        QCOMPARE(QImage(rows(inst.db())[0].pzpath).size(), QSize(320, 240));
        auto* thumbs = page->findChild<QListWidget*>("thumbnails");
        QCOMPARE(itemTexts(thumbs), QStringList({"1.jpg", "2.jpg", "3.jpg"}));

        // The video switched off: no photo is taken.
        clickButton(page, "videoButton");
        QVERIFY(!camera->isRunning());
        clickButton(page, "takePhotoButton");
        QCOMPARE(s.errors, QStringList{CaptureController::kCheckCamera});
        QCOMPARE(rows(inst.db()).size(), 3);

        // With the question refused, no row goes. Both questions are asked about the same last
        // person, so their texts must match.
        s.answer = false;
        clickButton(page, "deleteLastButton");
        QCOMPARE(rows(inst.db()).size(), 3);
        s.answer = true;
        clickButton(page, "deleteLastButton");
        // Both questions name the last person, with the number.
        QCOMPARE(s.questions.size(), 2);
        QCOMPARE(s.questions[0], s.questions[1]);
        QVERIFY2(s.questions[0].contains(QStringLiteral("序号 3，姓名：3")),
                 qPrintable(s.questions[0]));
        QCOMPARE(names(inst.db()), QStringList({"张三", "2"}));
        QCOMPARE(itemTexts(thumbs), QStringList({"1.jpg", "2.jpg"}));
    }

    // Two readable pictures of different shapes and one file with bytes that are not an image.
    void importsChosenFilesWithConversion() {
        TestInstall inst;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("王五.jpg"), QSize(200, 150)));
        QVERIFY(writePicture(in.filePath("赵六.png"), QSize(90, 120)));
        QVERIFY(writeBytes(in.filePath("坏.jpg"), "not a photo"));
        Setup s(inst, new FakeCaptureDevice);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        clickTab(s.window.pages(), "导入现有照片");
        ImportPage* page = s.window.importPage();

        // Cancelled conversion dialog: nothing imported.
        s.files << QStringList{in.filePath("王五.jpg")};
        // Cleared conversion makes the dialog answer cancel, so this first pick imports nothing.
        s.conversion.clear();
        clickButton(page, "importButton");
        QCOMPARE(inst.scalar("select count(*) from pztpb"), 0);

        s.files << QStringList{in.filePath("王五.jpg"), in.filePath("坏.jpg"),
                               in.filePath("赵六.png")};
        s.conversion = QStringLiteral("size320Radio");
        // The import runs asynchronously, so completion is awaited through importFinished rather
        // than by checking right after the click.
        QSignalSpy done(page, &ImportPage::importFinished);
        clickButton(page, "importButton");
        QVERIFY(done.wait(20000));
        // Expected dialogs: open, conversion, open, conversion.
        QCOMPARE(s.dialogs.size(), 4); // two open dialogs, each followed by the conversion choice
        QVERIFY2(s.filters.last().contains(QStringLiteral("*.tif")), qPrintable(s.filters.last()));
        QCOMPARE(s.dialogs.last(), QStringLiteral("转换提示"));
        QCOMPARE(s.state.convertWidth, QStringLiteral("320"));
        QCOMPARE(s.state.convertHeight, QStringLiteral("240"));
        // Check-in photos follow the size chosen here.
        QCOMPARE(SettingsStore(inst.db()).text(SettingKeys::kRosterPhotoSize),
                 QStringLiteral("320x240"));
        QCOMPARE(names(inst.db()), QStringList({"王五", "赵六"}));
        // A 200x150 picture scales exactly to 320x240.
        QCOMPARE(QImage(rows(inst.db())[0].pzpath).size(), QSize(320, 240));
        // A 90x120 picture fits 320x240 at scale min(320/90, 240/120) = 2, giving 180x240 with its
        // shape kept.
        QCOMPARE(QImage(rows(inst.db())[1].pzpath).size(), QSize(180, 240)); // fitted, not squashed
        QCOMPARE(page->countLabel()->text(), QStringLiteral("总数：2"));
        // Thumbnails are named with .jpg even for the png input, matching the converted files.
        QCOMPARE(itemTexts(page->thumbnails()), QStringList({"王五.jpg", "赵六.jpg"}));
        QCOMPARE(s.errors.size(), 1);
        // One summary: what was imported, and what could not be read.
        QVERIFY2(s.errors[0].startsWith(QStringLiteral("导入完成：选择了 3 个文件，导入 2 张。")),
                 qPrintable(s.errors[0]));
        QVERIFY(s.errors[0].contains(ImportReport::kUnreadable));
        if (!qEnvironmentVariableIsEmpty("VANTEO_SHOTS")) { // the summary as the real box shows it
            QMessageBox box(QMessageBox::Critical, QStringLiteral("drawsetup"), s.errors[0],
                            QMessageBox::Ok, &s.window);
            box.show();
            SaveShot(&box, "setup-import-summary");
        }
        QVERIFY(s.errors[0].contains(QStringLiteral("坏.jpg")));
        QCOMPARE(s.window.roster()->rowCount(), 2);
        // Icons load in the background, so the test waits for the loader's queue to empty before
        // checking an icon.
        QTRY_COMPARE_WITH_TIMEOUT(page->thumbnailLoader()->pending(), 0, 20000);
        QVERIFY(!page->thumbnails()->item(1)->icon().isNull());
    }

    // The roster count is on the import page's bar as soon as the window is
    // up, whichever page is shown first.
    void countLabelRightAtStart() {
        // Four people exist before the window opens, and the import page shows that count before
        // its tab is ever selected.
        TestInstall inst;
        inst.addPhotos(4);
        Setup s(inst, new FakeCaptureDevice);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QCOMPARE(s.window.importPage()->countLabel()->text(), QStringLiteral("总数：4"));
        clickTab(s.window.pages(), "导入现有照片");
        QCOMPARE(s.window.importPage()->countLabel()->text(), QStringLiteral("总数：4"));
    }

    // Two files of one picture under two names: the summary names the second
    // and the person it equals, and "仍然导入这些人" makes them two people.
    void sameContentImportedAnywayFromTheSummary() {
        TestInstall inst;
        QTemporaryDir in;
        QVERIFY(writePicture(in.filePath("张三.jpg"), QSize(60, 40)));
        // Same size as the first picture but filled green, so it is a different picture.
        QVERIFY(writePicture(in.filePath("王五.jpg"), QSize(60, 40), Qt::green, Qt::green));
        QStringList chosen{in.filePath("张三.jpg"), in.filePath("王五.jpg")};
        QStringList avatars{QStringLiteral("李四")}; // the same picture as 张三's
        for (int i = 1; i <= 6; ++i)
            avatars << QStringLiteral("员工%1").arg(i);
        // Seven byte-for-byte copies of the first picture under other names, making nine chosen
        // files in all.
        for (const QString& name : avatars) {
            chosen << in.filePath(name + ".jpg");
            QVERIFY(QFile::copy(in.filePath("张三.jpg"), chosen.last()));
        }
        Setup s(inst, new FakeCaptureDevice);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        clickTab(s.window.pages(), "导入现有照片");
        ImportPage* page = s.window.importPage();
        s.files << chosen;
        s.importAnyway = true;
        QSignalSpy done(page, &ImportPage::importFinished);
        clickButton(page, "importButton");
        // The first import and the import-anyway import each finish once, so two signals are
        // awaited.
        QVERIFY(QTest::qWaitFor([&] { return done.count() == 2; }, 20000));
        // One summary naming the first few files and what they equal, every one in the details.
        QCOMPARE(s.boxes.size(), 1);
        const QString same = QStringLiteral("%1.jpg：与本次导入的 张三（张三.jpg）照片相同");
        QVERIFY2(s.boxes[0].contains(same.arg("李四")), qPrintable(s.boxes[0]));
        // The summary lists five duplicates, through 員工4, and counts the remaining two instead of
        // listing them; the details list all seven.
        QVERIFY(s.boxes[0].contains(same.arg("员工4")));
        QVERIFY(!s.boxes[0].contains(same.arg("员工5")));
        QVERIFY(s.boxes[0].contains(QStringLiteral("另有 2 张")));
        for (const QString& name : avatars)
            QVERIFY2(s.boxDetails[0].contains(same.arg(name)), qPrintable(name));
        // Imported anyway: seven more people, and a plain summary of that import.
        QCOMPARE(s.messages.size(), 1);
        QVERIFY2(s.messages[0].startsWith(QStringLiteral("导入完成：选择了 7 个文件，导入 7 张。")),
                 qPrintable(s.messages[0]));
        QCOMPARE(names(inst.db()), QStringList({"张三", "王五"}) + avatars);
        QCOMPARE(page->countLabel()->text(), QStringLiteral("总数：9"));
        QCOMPARE(s.window.roster()->rowCount(), 9);
    }

    // 取消 or Esc stops an import after the file being written; meanwhile the
    // actions that change people are off; the count is right at the end and
    // in a new window.
    void importCancelledHoldsRowChanges_data() {
        // The same scenario is run once for the cancel button and once for the Escape key.
        QTest::addColumn<bool>("escape");
        QTest::newRow("取消") << false;
        QTest::newRow("Esc") << true;
    }

    void importCancelledHoldsRowChanges() {
        QFETCH(bool, escape);
        TestInstall inst;
        inst.addPhotos(2);
        QTemporaryDir in;
        // Two hundred distinct pictures, so no file is held back as a duplicate.
        const QStringList files = writeDistinct(in.path(), 200);
        int rowsAdded = 0;
        {
            Setup s(inst, new FakeCaptureDevice);
            QVERIFY(QTest::qWaitForWindowActive(&s.window));
            clickTab(s.window.pages(), "导入现有照片");
            ImportPage* page = s.window.importPage();
            auto* clearAll = s.window.rosterPage()->findChild<QPushButton*>("clearAllButton");
            auto* deleteOne = s.window.rosterPage()->findChild<QPushButton*>("deleteOneButton");
            auto* takePhoto = s.window.capturePage()->findChild<QPushButton*>("takePhotoButton");
            QVERIFY(!page->cancelButton()->isVisible());
            QVERIFY(clearAll->isEnabled());

            s.files << files;
            QSignalSpy done(page, &ImportPage::importFinished);
            bool heldWhileRunning = false;
            auto* bar = page->findChild<QProgressBar*>("progressBar");
            // The page is the connection's context, so the lambda stops being called once the page
            // is destroyed. At progress value 30 it records whether the editing actions are
            // disabled and the cancel button is shown, then cancels in the way this data row
            // chooses.
            connect(bar, &QProgressBar::valueChanged, page, [&](int value) {
                if (value != 30)
                    return;
                heldWhileRunning = !clearAll->isEnabled() && !deleteOne->isEnabled() &&
                                   !takePhoto->isEnabled() && page->cancelButton()->isVisible();
                SaveShot(&s.window, "setup-import-running");
                if (escape)
                    QTest::keyClick(&s.window, Qt::Key_Escape);
                else
                    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
            });
            clickButton(page, "importButton");
            QVERIFY(page->importRunning());
            QVERIFY(!clearAll->isEnabled());
            // Its handler does nothing either: nobody is asked, nobody removed.
            s.window.rosterPage()->onClearAllClicked();
            QVERIFY(s.questions.isEmpty());
            QVERIFY(done.wait(60000));
            QVERIFY(heldWhileRunning);

            rowsAdded = int(rows(inst.db()).size()) - 2;
            // Cancelling at progress 30 leaves exactly 30 new rows beyond the two that were
            // already there.
            QCOMPARE(rowsAdded, 30); // stopped after the file being written
            QCOMPARE(s.messages.size(), 1);
            QVERIFY2(s.messages[0].startsWith(
                         QStringLiteral("导入已取消：选择了 200 个文件，取消前导入 %1 张，")
                             .arg(rowsAdded)),
                     qPrintable(s.messages[0]));
            // Files in the photo folder match only the imported people, so no half-written or
            // unrecorded file is left behind.
            QCOMPARE(QDir(Paths::workFolder(inst.dir(), "photo")).entryList(QDir::Files).size(),
                     rowsAdded);
            QCOMPARE(page->countLabel()->text(), QStringLiteral("总数：%1").arg(rowsAdded + 2));
            QVERIFY(clearAll->isEnabled());
            QVERIFY(takePhoto->isEnabled());
            QVERIFY(!page->cancelButton()->isVisible());
        }
        // The first window was destroyed at the end of the block, so this new one must read the
        // count from the database.
        Setup again(inst, new FakeCaptureDevice); // the program started anew
        QVERIFY(QTest::qWaitForWindowActive(&again.window));
        QCOMPARE(again.window.importPage()->countLabel()->text(),
                 QStringLiteral("总数：%1").arg(rowsAdded + 2));
    }

    // The dialog is built alone, without a window.
    void conversionChoiceFillsOnRequest() {
        ConversionChoiceDialog d;
        // When the screenshot variable is set, the dialog is saved as an image into that folder.
        if (!qEnvironmentVariableIsEmpty("VANTEO_SHOTS"))
            d.grab().save(QDir(qEnvironmentVariable("VANTEO_SHOTS")).filePath("import-choice.png"));
        QVERIFY(!d.fillCheckBox->isChecked());
        QVERIFY(!d.fills()); // fitted inside the size unless asked
        d.fillCheckBox->setChecked(true);
        QVERIFY(d.fills());
        // Choosing no conversion disables the fill box, and fills() is false even though the box
        // is still checked.
        d.noConversionRadio->setChecked(true); // no conversion: nothing to fill
        QVERIFY(!d.fillCheckBox->isEnabled());
        QVERIFY(!d.fills());
    }

    void searchesRenamesDeletesAndClears() {
        TestInstall inst;
        // Only rows are added here, so the loop below writes each person's picture file for the
        // preview.
        inst.addPhotos(5); // 员工1..员工5 of 2026-12-01
        for (int n = 1; n <= 5; ++n)
            QVERIFY(
                writePicture(Paths::workFile(inst.dir(), "photo", QStringLiteral("%1.jpg").arg(n)),
                             QSize(40, 30)));
        Setup s(inst, new FakeCaptureDevice);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        clickTab(s.window.pages(), "照片查询编辑");
        RosterPage* page = s.window.rosterPage();
        RosterGrid* grid = page->grid();

        page->nameField()->setText(QStringLiteral("员工"));
        page->fromDateField()->setText(QStringLiteral("2026-11-01"));
        page->toDateField()->setText(QStringLiteral("2026-12-01"));
        clickButton(page, "searchButton");
        QCOMPARE(grid->model()->rowCount(), 5);
        // Moving the end date one day earlier finds nobody, which shows the range includes its end
        // date.
        page->toDateField()->setText(QStringLiteral("2026-11-30"));
        clickButton(page, "searchButton");
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(s.messages, QStringList{QStringLiteral("没有查询到您需要的数据！")});
        // A month of 13 is rejected with one error instead of a search.
        page->toDateField()->setText(QStringLiteral("2026-13-01"));
        clickButton(page, "searchButton");
        QCOMPARE(s.errors.size(), 1);
        clickButton(page, "showAllButton");
        QCOMPARE(grid->model()->rowCount(), 5);

        // The preview follows a click; the editor opens on the clicked row.
        clickCell(grid, 3);
        QVERIFY(!page->preview()->picture().isNull());
        clickButton(page, "editPictureButton");
        QCOMPARE(s.dialogs.last(), QStringLiteral("图片编辑及处理"));
        QCOMPARE(s.state.editedPicturePath, rows(inst.db())[3].pzpath);

        // Rename number 4 to its own number: the name becomes automatic.
        s.typed << QStringLiteral("4");
        clickButton(page, "renameButton");
        QCOMPARE(rows(inst.db())[3].pdxm, QStringLiteral("Y"));
        QCOMPARE(grid->currentIndex().row(), 3);

        // Delete number 2: the rest renumbered, the automatic name follows.
        clickCell(grid, 1);
        s.answer = true;
        clickButton(page, "deleteOneButton");
        QCOMPARE(s.questions.last(), QStringLiteral("您确定要删除姓名为：员工2 照片吗？"));
        // After person 2 is removed, the others move up one number. The automatic name of the
        // former number 4 follows its new number and becomes 3.
        QCOMPARE(names(inst.db()), QStringList({"员工1", "员工3", "3", "员工5"}));
        QCOMPARE(numbers(inst.db()), oneToN(4));

        // `answer` is still true, so the clear-all question is accepted. Rows, grid and picture
        // files all go.
        clickButton(page, "clearAllButton");
        QCOMPARE(inst.scalar("select count(*) from pztpb"), 0);
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(QDir(Paths::workFolder(inst.dir(), "photo")).isEmpty());
    }

    // The preview shows the row the buttons work on: it follows the keyboard,
    // and after a delete or a new search it never shows someone who is gone.
    void previewFollowsTheSelection() {
        TestInstall inst;
        inst.addPhotos(3);
        // Widths 30, 40 and 50 let the preview's size identify which person is shown.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(
                writePicture(Paths::workFile(inst.dir(), "photo", QStringLiteral("%1.jpg").arg(n)),
                             QSize(20 + 10 * n, 30)));
        Setup s(inst, new FakeCaptureDevice);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        clickTab(s.window.pages(), "照片查询编辑");
        RosterPage* page = s.window.rosterPage();
        RosterGrid* grid = page->grid();
        QCOMPARE(page->preview()->picture().size(), QSize(30, 30)); // the first row, shown
        clickCell(grid, 0);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(page->preview()->picture().size(), QSize(40, 30));
        SaveShot(&s.window, "setup-roster-page");

        s.answer = true;
        clickButton(page, "deleteOneButton"); // 员工2 goes
        QCOMPARE(names(inst.db()), QStringList({"员工1", "员工3"}));
        QCOMPARE(grid->currentIndex().row(), 0); // the first row is chosen and shown
        QCOMPARE(page->preview()->picture().size(), QSize(30, 30));
        // The deleted person's picture, 40x30, must not be left in the preview.
        QVERIFY(page->preview()->picture().size() != QSize(40, 30));

        page->nameField()->setText(QStringLiteral("nobody"));
        clickButton(page, "searchButton");
        QCOMPARE(grid->model()->rowCount(), 0);
        // A search with no match leaves no current row, so the preview is empty.
        QVERIFY(page->preview()->picture().isNull());
    }

    void datePickerFillsTheDateFields() {
        TestInstall inst;
        Setup s(inst, new FakeCaptureDevice);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        clickTab(s.window.pages(), "照片查询编辑");
        RosterPage* page = s.window.rosterPage();
        auto* from = page->findChild<QPushButton*>("fromDateButton");
        // The picker button appears only while its date field has focus.
        QVERIFY(!from->isVisible());
        page->fromDateField()->setFocus();
        QVERIFY(from->isVisible());
        s.pickedDate = QDate(2009, 1, 5);
        QTest::mouseClick(from, Qt::LeftButton);
        QCOMPARE(s.dialogs.last(), QStringLiteral("选择日期"));
        // The picked date is written into the field as year-month-day with zero padding, and focus
        // then moves on to the end-date field.
        QCOMPARE(page->fromDateField()->text(), QStringLiteral("2009-01-05"));
        QVERIFY(!from->isVisible());
        QCOMPARE(QApplication::focusWidget(), page->toDateField());
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The class is declared
// in this .cpp file, so its moc output is included here.
QTEST_MAIN(TestRosterPages)
#include "tst_roster_pages.moc"
