// The converter window offscreen: defaults, selection, size coupling, start and browse.
#include "imaging/pixelbudget.h"
#include "qxconv/ui/batchstatusdialog.h"
#include "qxconv/ui/converterwindow.h"
#include "qxconv/ui/previewview.h"
#include "qxconv/ui/sourcepanel.h"
#include "qxconv/ui/targetpanel.h"
#include "tests/qxconv/fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// With VANTEO_SHOTS set, saves a picture of the window there to look at.
void shoot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("VANTEO_SHOTS");
    // With the variable unset or empty, nothing is saved and the test runs the same.
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath(name + ".png"));
}

} // namespace

// init gives every test a fresh temporary folder with an empty src folder and a new status dialog.
// The window is made only by open(), so a test can write the profile first.
class TestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    // The window receives this dialog as a raw pointer, which is why cleanup destroys the window
    // before the dialog.
    std::unique_ptr<BatchStatusDialog> status;
    std::unique_ptr<ConverterWindow> form;
    // This collects what the window reports through hooks.showMessage, so tests can compare the
    // exact texts.
    QStringList messages;

    // The profile and the log live in the temporary folder, so each test starts with no profile
    // and gets the defaults.
    QString profile() const { return tmp->filePath("qxconv.ini"); }
    QString logFile() const { return tmp->filePath("qxconv.log"); }

    void open() {
        form = std::make_unique<ConverterWindow>(status.get(), profile(), logFile());
        // Messages are collected here instead of going wherever the hook sent them before, so
        // tests can compare them.
        form->hooks.showMessage = [this](const QString& m) { messages << m; };
        form->show();
        // onActivated is called right after show, without waiting for an activation event.
        form->onActivated();
    }

    // Shows `folder` in the file list and waits until its `count` items are listed.
    void showFolder(const QString& folder, int count) {
        form->sourcePanel->setFolder(folder);
        // QTRY_COMPARE polls while the event loop runs, because QFileSystemModel fills its rows in
        // the background. The count includes folders as well as files.
        QTRY_COMPARE(form->sourcePanel->model->rowCount(form->sourcePanel->fileList->rootIndex()),
                     count);
    }

    void selectRow(int row) {
        QTreeView* list = form->sourcePanel->fileList;
        // This selects through the selection model, with no mouse event: ClearAndSelect replaces
        // the selection with the whole row.
        list->selectionModel()->select(list->model()->index(row, 0, list->rootIndex()),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    }

    // Selects one row and waits for its preview, decoded off the window's thread.
    void previewRow(int row) {
        // The spy is made before selecting so that a quick previewShown cannot be missed.
        // previewLoading must still be true right after the select, which shows the decode has not
        // finished on this thread.
        QSignalSpy shown(form.get(), &ConverterWindow::previewShown);
        selectRow(row);
        QVERIFY(form->previewLoading());
        QVERIFY(shown.wait(20000));
    }

    // Presses the start button and waits for the batch, run off the window's thread.
    void startAndWait() {
        // As with the preview, the spy exists before the start. The button is expected to be
        // disabled while the batch runs and enabled again after batchFinished.
        QSignalSpy finished(form.get(), &ConverterWindow::batchFinished);
        form->onStartClicked();
        QVERIFY(form->batchRunning()); // the button returned while the batch runs
        QVERIFY(!form->startButton->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(form->startButton->isEnabled());
    }

    void clickRow(int row) {
        QTreeView* list = form->sourcePanel->fileList;
        const QRect r = list->visualRect(list->model()->index(row, 0, list->rootIndex()));
        // Unlike selectRow, this is a real click at the row's centre on the viewport, so the
        // list's click handling runs too.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        QVERIFY(QDir().mkpath(tmp->filePath("src")));
        status = std::make_unique<BatchStatusDialog>();
        messages.clear();
    }

    void cleanup() {
        // The window goes first because it holds a raw pointer to the status dialog.
        form.reset();
        status.reset();
    }

    // With no profile, the window shows its defaults. Closing it writes them all to the profile,
    // including the Form position and state keys.
    void firstStartDefaults() {
        open();
        TargetPanel* t = form->targetPanel;
        QCOMPARE(t->widthSpin->value(), 360);
        QCOMPARE(t->heightSpin->value(), 480);
        // What suits photos: JPEG in true colour, from every picture type.
        QCOMPARE(t->outputColorCombo->currentText(), QString("真彩色"));
        QCOMPARE(t->outputTypeCombo->currentText(), QString("JPEG 文件 (*.jpg)"));
        QCOMPARE(t->jpegQualityCombo->currentText(), QString("90"));
        QCOMPARE(t->tiffCompressionCombo->currentText(), QString("LZW"));
        for (QCheckBox* c :
             {t->keepAspectCheck, t->ditherCheck, t->quantizeCheck, t->resizeOutputCheck})
            QVERIFY(c->isChecked());
        QVERIFY(!t->rotate90Check->isChecked());
        QVERIFY(t->outputFolderEdit->text().endsWith("converted"));
        QCOMPARE(form->sourcePanel->fileNameEdit->text(), QString("*.*"));
        form->close();
        // The profile is read only after close, so the values must have been written when the
        // window closed.
        const QSettings s(profile(), QSettings::IniFormat);
        QCOMPARE(s.value("Configure/Dimensions Width").toInt(), 360);
        QCOMPARE(s.value("Configure/Dimensions Height").toInt(), 480);
        QCOMPARE(s.value("Configure/OutputColor").toInt(), 5);
        QCOMPARE(s.value("Configure/Resize Output").toInt(), 1);
        QVERIFY(s.value("Configure/Output Folder").toString().endsWith("converted"));
        QVERIFY(s.contains("Form/Left") && s.contains("Form/Top") &&
                s.contains("Form/Window State"));
    }

    void profileIsApplied() {
        QSettings s(profile(), QSettings::IniFormat);
        s.setValue("Configure/Dimensions Width", 800);
        s.setValue("Configure/Dimensions Height", 100);
        // Dither 0 must leave its box unchecked. The 800 x 100 pair does not match the 360 x 480
        // ratio, so both numbers staying as written shows that no coupling took place.
        s.setValue("Configure/Dither", 0);
        s.setValue("Configure/OutputColor", 5);
        s.sync();
        open();
        // read while syncing: the boxes do not couple
        QCOMPARE(form->targetPanel->widthSpin->value(), 800);
        QCOMPARE(form->targetPanel->heightSpin->value(), 100);
        QVERIFY(!form->targetPanel->ditherCheck->isChecked());
        QCOMPARE(form->targetPanel->outputColorCombo->currentText(), QString("真彩色"));
    }

    // Previewing a single picture puts its 1024 x 768 into the boxes, fills in the file name and
    // makes that size the coupling reference. 512 then gives 384, and height 600 gives 600 * 1024
    // / 768 = 800. With keep aspect off, width 100 leaves the height at 600.
    void singlePictureSetsSizeAndCoupling() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/big.png", 1024, 768));
        open();
        showFolder(src, 1);
        previewRow(0);
        QCOMPARE(form->targetPanel->widthSpin->value(), 1024);
        QCOMPARE(form->targetPanel->heightSpin->value(), 768);
        QCOMPARE(form->sourcePanel->fileNameEdit->text(), QString("big.png"));
        QVERIFY(!form->sourcePanel->sourcePreview->picture().isNull());
        QVERIFY(form->sourcePanel->sourcePreview->toolTip().contains("尺寸：1024 x 768 像素"));
        form->targetPanel->widthSpin->setValue(512);
        QCOMPARE(form->targetPanel->heightSpin->value(), 384);
        form->targetPanel->heightSpin->setValue(600);
        QCOMPARE(form->targetPanel->widthSpin->value(), 800);
        form->targetPanel->keepAspectCheck->setChecked(false);
        form->targetPanel->widthSpin->setValue(100);
        QCOMPARE(form->targetPanel->heightSpin->value(), 600);
    }

    // A photo stored 400 x 300 and shown turned (EXIF 6): the boxes and the
    // preview have it upright, and the converted file is not squashed.
    void turnedPhotoIsUprightEverywhere() {
        // EXIF orientation 6 shows the stored 400 x 300 turned a quarter, so the boxes, the
        // preview and the tooltip all read 300 x 400. With keep aspect on by default, the output
        // keeps 300 x 400.
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(
            src + "/phone.jpg", Fixtures::withExifOrientation(Fixtures::halvesJpeg(400, 300), 6)));
        open();
        showFolder(src, 1);
        previewRow(0);
        QCOMPARE(form->targetPanel->widthSpin->value(), 300);
        QCOMPARE(form->targetPanel->heightSpin->value(), 400);
        const QImage shown = form->sourcePanel->sourcePreview->picture();
        QVERIFY(shown.height() > shown.width());
        QVERIFY(form->sourcePanel->sourcePreview->toolTip().contains("尺寸：300 x 400 像素"));
        shoot(form.get(), "converter-turned-photo");
        form->targetPanel->outputFolderEdit->setText(tmp->filePath("out"));
        form->targetPanel->outputTypeCombo->setCurrentIndex(2);  // PNG
        form->targetPanel->outputColorCombo->setCurrentIndex(5); // true colour
        startAndWait();
        QCOMPARE(form->lastRun.converted, 1);
        const QImage out(tmp->filePath("out/phone.png"));
        QCOMPARE(out.size(), QSize(300, 400));
        QVERIFY(out.pixelColor(150, 20).red() > 200); // the stored left half is on top
    }

    // A picture that claims 65500 x 65500 pixels is looked at off the window's
    // thread and refused; the size boxes keep their numbers.
    void hostilePreviewLeavesTheSize() {
        // The boxes keep the 360 x 480 defaults because the picture never becomes the size
        // reference. The tooltip quotes the claimed size and an amount in MB.
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(src + "/claims.jpg", Fixtures::jpegClaiming(65500, 65500)));
        open();
        showFolder(src, 1);
        previewRow(0);
        QCOMPARE(form->targetPanel->widthSpin->value(), 360);
        QCOMPARE(form->targetPanel->heightSpin->value(), 480);
        QVERIFY(form->sourcePanel->sourcePreview->picture().isNull());
        QVERIFY(form->sourcePanel->sourcePreview->toolTip().contains("65500 x 65500"));
        QVERIFY(form->sourcePanel->sourcePreview->toolTip().contains("MB"));
    }

    void emptyOutputFolderIsRefused() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/a.png", 20, 20));
        open();
        showFolder(src, 1);
        // A folder made only of blanks counts as empty. The message comes back, no batch starts
        // and the status dialog stays hidden.
        form->targetPanel->outputFolderEdit->setText("  ");
        form->onStartClicked();
        QCOMPARE(messages, QStringList{"转换后图片存放目录不能为空！"});
        QVERIFY(!form->batchRunning());
        QVERIFY(status->isHidden());
    }

    // 取消 while the workers wait for memory: nothing more is converted.
    void cancelStopsTheBatch() {
        // Reserving the shared budget's whole capacity makes the workers wait. Cancel is pressed
        // while they wait, and only then is the reservation released; releasing first could let
        // the small files convert before the cancel.
        const QString src = tmp->filePath("src");
        for (int i = 0; i < 3; ++i)
            QVERIFY(Fixtures::writePicture(src + QString("/%1.png").arg(i), 20, 20));
        open();
        showFolder(src, 3);
        form->targetPanel->outputFolderEdit->setText(tmp->filePath("out"));
        Imaging::PixelBudget& budget = Imaging::PixelBudget::shared();
        Imaging::PixelBudget::Reservation all = budget.reserve(budget.capacity());
        QSignalSpy finished(form.get(), &ConverterWindow::batchFinished);
        form->onStartClicked();
        QVERIFY(status->cancelButton->isEnabled());
        QVERIFY(!status->okButton->isEnabled());
        status->cancelButton->click();
        all.release();
        QVERIFY(finished.wait(20000));
        QVERIFY(form->lastRun.cancelled);
        QCOMPARE(form->lastRun.converted, 0);
        QVERIFY(status->isVisible()); // the files left out are said there
        // The count line reports 0 converted, 0 failed and all 3 as not converted.
        QCOMPARE(status->countLabel->text(), QString("已转换 0 个文件，失败 0 个，未转换 3 个"));
        shoot(status.get(), "converter-status-cancelled");
        QVERIFY(status->okButton->isEnabled());
    }

    // 退出 with the status window open ends the program: no window stays.
    void quittingClosesEveryWindow() {
        // The broken file fails, so the status dialog stays open after the batch. The close button
        // must then hide the window, the dialog and every other top-level widget.
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(src + "/broken.png", "no picture"));
        open();
        showFolder(src, 1);
        form->targetPanel->outputFolderEdit->setText(tmp->filePath("out"));
        startAndWait();
        QVERIFY(status->isVisible());
        shoot(status.get(), "converter-status-failed");
        form->closeButton->click();
        QVERIFY(!form->isVisible());
        QVERIFY(!status->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
    }

    // With all 5 files selected, the name field falls back to "*.*", the label gives the count and
    // both previews hide.
    void severalFilesSelected() {
        const QString src = tmp->filePath("src");
        for (int i = 0; i < 5; ++i)
            QVERIFY(Fixtures::writePicture(src + QString("/%1.png").arg(i), 30, 20));
        open();
        showFolder(src, 5);
        form->targetPanel->widthSpin->setValue(200);
        form->onSelectAllClicked();
        QCOMPARE(form->sourcePanel->fileNameEdit->text(), QString("*.*"));
        QCOMPARE(form->sourcePanel->sourceFolderLabel->text(), QString("源目录：已选择 5 个文件"));
        QVERIFY(form->sourcePanel->sourcePreview->isHidden());
        QVERIFY(form->targetPanel->targetPreview->isHidden());
        QCOMPARE(form->targetPanel->widthSpin->value(), 200); // a multiple selection keeps the size
    }

    // The slider value becomes the single step of both size boxes and is shown as its tooltip.
    // Keep aspect is turned off so that stepUp changes only the height, by exactly 25.
    void sliderSetsTheStep() {
        open();
        form->targetPanel->sizeStepSlider->setValue(25);
        QCOMPARE(form->targetPanel->widthSpin->singleStep(), 25);
        QCOMPARE(form->targetPanel->heightSpin->singleStep(), 25);
        QCOMPARE(form->targetPanel->sizeStepSlider->toolTip(), QString("25"));
        const int before = form->targetPanel->heightSpin->value();
        form->targetPanel->keepAspectCheck->setChecked(false);
        form->targetPanel->heightSpin->stepUp();
        QCOMPARE(form->targetPanel->heightSpin->value(), before + 25);
    }

    // The list shows 3 rows, but the subfolder is skipped, so 2 files convert and the progress
    // bar's maximum is 2. Type index 1 gives .jpg names, and colour index 5 gives the "24 bit"
    // line.
    void startConvertsTheFolder() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/a.png", 40, 30));
        QVERIFY(Fixtures::writePicture(src + "/b.bmp", 30, 40, "BMP3"));
        QVERIFY(QDir().mkdir(src + "/folder"));
        open();
        showFolder(src, 3);
        const QString out = tmp->filePath("out"); // missing: made by the start
        form->targetPanel->outputFolderEdit->setText(out);
        form->targetPanel->outputTypeCombo->setCurrentIndex(1);
        form->targetPanel->outputColorCombo->setCurrentIndex(5);
        form->targetPanel->keepAspectCheck->setChecked(false);
        form->targetPanel->widthSpin->setValue(36);
        form->targetPanel->heightSpin->setValue(48);
        startAndWait();
        QVERIFY(messages.isEmpty());
        QCOMPARE(form->lastRun.converted, 2);
        QVERIFY(QFile::exists(out + "/a.jpg"));
        QVERIFY(QFile::exists(out + "/b.jpg"));
        QVERIFY(QFile::exists(logFile()));
        // After a batch with no failures, the status dialog is expected to be hidden. The log's
        // last line names the saved log file.
        QVERIFY(status->isHidden());
        QVERIFY(status->lines().contains("Converting to 24 bit  ..."));
        QCOMPARE(status->lines().last(), "Saving Log File as " + logFile());
        QCOMPARE(status->progressBar->maximum(), 2);
        // outputFolder keeps the path as typed, with no separator added.
        QCOMPARE(form->outputFolder, out);
    }

    void failedFilesKeepTheLogOnScreen() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(src + "/broken.png", "no picture"));
        open();
        showFolder(src, 1);
        form->targetPanel->outputFolderEdit->setText(tmp->filePath("out"));
        startAndWait();
        // A failure keeps the status dialog on screen, with an "Error reading" line for the file.
        QCOMPARE(form->lastRun.failed, 1);
        QVERIFY(status->isVisible());
        QVERIFY(status->lines().contains("Error reading broken.png ..."));
    }

    void sameFolderStopsTheStart() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/a.gif", 40, 30, "GIF"));
        QFile original(src + "/a.gif");
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        open();
        showFolder(src, 1);
        // The source folder is held with a trailing "/", yet the folder typed without it must
        // still count as the same. Start then refuses before writing a log.
        form->targetPanel->outputFolderEdit->setText(src); // typed without the closing separator
        form->onStartClicked();
        QCOMPARE(messages,
                 QStringList{"源目录和存放目录相同，转换后的文件会覆盖原文件！请另选存放目录。"});
        QVERIFY(!QFile::exists(logFile()));
        // The file was opened before the start, so seeking back and reading again proves its bytes
        // did not change.
        original.seek(0);
        QCOMPARE(original.readAll(), before);
    }

    void browseToTheListedFolderWarns() {
        const QString src = tmp->filePath("src");
        QVERIFY(QDir().mkdir(src + "/inner"));
        open();
        showFolder(src, 1);
        // The click goes to the inner folder's row, but the source folder becomes the listed
        // folder, held with a trailing "/".
        clickRow(0); // a folder item: the source folder becomes the listed folder
        QCOMPARE(form->sourceFolder, src + "/");
        // chooseFolder is replaced so that browsing returns src without opening a dialog.
        form->chooseFolder = [&](const QString&) { return src; };
        form->onBrowseClicked();
        QCOMPARE(form->targetPanel->outputFolderEdit->text(), src + "/");
        // Browsing only warns and still puts the folder, with a trailing "/", into the field. Its
        // message is shorter than the one start gives.
        QCOMPARE(messages, QStringList{"源目录和存放目录相同，转换后的文件会覆盖原文件！"});
    }

    void longSourceLabelIsShortened() {
        // Two 30-character folder names make the label far wider than 70 columns, so it must be
        // cut in the middle.
        const QString deep = tmp->filePath("src/" + QString(30, 'd') + "/" + QString(30, 'e'));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(Fixtures::writePicture(deep + "/p.png", 20, 20));
        open();
        showFolder(deep, 1);
        clickRow(0);
        const QString label = form->sourcePanel->sourceFolderLabel->text();
        // The label's prefix is non-ASCII, so its characters count two columns each, matching the
        // width rule of ShortenMiddle.
        int columns = 0; // a Chinese character takes two
        for (QChar c : label)
            columns += c.unicode() < 0x80 ? 1 : 2;
        QCOMPARE(columns, 70);
        QVERIFY(label.startsWith("源目录："));
        QVERIFY(label.contains("..."));
        // The label keeps its prefix at the front, and the deepest folder name survives whole at
        // the end.
        QVERIFY(label.endsWith(QString(30, 'e')));
        QCOMPARE(form->sourcePanel->selectedFilesLabel->text(), QString("已选择文件：1"));
    }
};

// QTEST_MAIN makes a QApplication here, because these tests create widgets.
QTEST_MAIN(TestWindow)
#include "tst_qxconv_window.moc"
