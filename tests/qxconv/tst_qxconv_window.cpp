// The converter window offscreen: defaults, selection, size coupling, start and browse.
#include "imaging/pixelbudget.h"
#include "qxconv/ui/form1.h"
#include "qxconv/ui/previewview.h"
#include "qxconv/ui/sourcepanel.h"
#include "qxconv/ui/statusform.h"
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
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath(name + ".png"));
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<TfrmStatus> status;
    std::unique_ptr<TForm1> form;
    QStringList messages;

    QString profile() const { return tmp->filePath("qxconv.ini"); }
    QString logFile() const { return tmp->filePath("qxconv.log"); }

    void open() {
        form = std::make_unique<TForm1>(status.get(), profile(), logFile());
        form->hooks.showMessage = [this](const QString& m) { messages << m; };
        form->show();
        form->FormActivate();
    }

    // Shows `folder` in the file list and waits until its `count` items are listed.
    void showFolder(const QString& folder, int count) {
        form->GroupBox2->setFolder(folder);
        QTRY_COMPARE(form->GroupBox2->model->rowCount(form->GroupBox2->ShellListView1->rootIndex()),
                     count);
    }

    void selectRow(int row) {
        QTreeView* list = form->GroupBox2->ShellListView1;
        list->selectionModel()->select(list->model()->index(row, 0, list->rootIndex()),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    }

    // Selects one row and waits for its preview, decoded off the window's thread.
    void previewRow(int row) {
        QSignalSpy shown(form.get(), &TForm1::previewShown);
        selectRow(row);
        QVERIFY(form->previewLoading());
        QVERIFY(shown.wait(20000));
    }

    // Presses the start button and waits for the batch, run off the window's thread.
    void startAndWait() {
        QSignalSpy finished(form.get(), &TForm1::batchFinished);
        form->btnStartClick();
        QVERIFY(form->batchRunning()); // the button returned while the batch runs
        QVERIFY(!form->btnStart->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(form->btnStart->isEnabled());
    }

    void clickRow(int row) {
        QTreeView* list = form->GroupBox2->ShellListView1;
        const QRect r = list->visualRect(list->model()->index(row, 0, list->rootIndex()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        QVERIFY(QDir().mkpath(tmp->filePath("src")));
        status = std::make_unique<TfrmStatus>();
        messages.clear();
    }

    void cleanup() {
        form.reset();
        status.reset();
    }

    void firstStartDefaults() {
        open();
        TargetPanel* t = form->GroupBox1;
        QCOMPARE(t->edtWidth->value(), 360);
        QCOMPARE(t->edtHeight->value(), 480);
        QCOMPARE(t->cmbOutputColor->currentText(), QString("黑白"));
        QCOMPARE(t->cmbOutputTypeFilter->currentText(), QString("GIF 文件 (*.gif)"));
        QCOMPARE(t->cmbJPEG_Quality->currentText(), QString("90"));
        QCOMPARE(t->cmbTIFF_Compression->currentText(), QString("LZW"));
        for (QCheckBox* c : {t->cbAspectRatio, t->cbDither, t->cbQuantize, t->cbResizeOutput})
            QVERIFY(c->isChecked());
        QVERIFY(!t->cbRotate90->isChecked());
        QVERIFY(t->edtOutputFolder->text().endsWith("converted"));
        QCOMPARE(form->GroupBox2->edtInputFilename->text(), QString("*.bmp"));
        form->close();
        const QSettings s(profile(), QSettings::IniFormat);
        QCOMPARE(s.value("Configure/Dimensions Width").toInt(), 360);
        QCOMPARE(s.value("Configure/Dimensions Height").toInt(), 480);
        QCOMPARE(s.value("Configure/OutputColor").toInt(), 0);
        QCOMPARE(s.value("Configure/Resize Output").toInt(), 1);
        QVERIFY(s.value("Configure/Output Folder").toString().endsWith("converted"));
        QVERIFY(s.contains("Form/Left") && s.contains("Form/Top") &&
                s.contains("Form/Window State"));
    }

    void profileIsApplied() {
        QSettings s(profile(), QSettings::IniFormat);
        s.setValue("Configure/Dimensions Width", 800);
        s.setValue("Configure/Dimensions Height", 100);
        s.setValue("Configure/Dither", 0);
        s.setValue("Configure/OutputColor", 5);
        s.sync();
        open();
        // read while syncing: the boxes do not couple
        QCOMPARE(form->GroupBox1->edtWidth->value(), 800);
        QCOMPARE(form->GroupBox1->edtHeight->value(), 100);
        QVERIFY(!form->GroupBox1->cbDither->isChecked());
        QCOMPARE(form->GroupBox1->cmbOutputColor->currentText(), QString("真彩色"));
    }

    void singlePictureSetsSizeAndCoupling() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/big.png", 1024, 768));
        open();
        showFolder(src, 1);
        previewRow(0);
        QCOMPARE(form->GroupBox1->edtWidth->value(), 1024);
        QCOMPARE(form->GroupBox1->edtHeight->value(), 768);
        QCOMPARE(form->GroupBox2->edtInputFilename->text(), QString("big.png"));
        QVERIFY(!form->GroupBox2->SourceImageEnView->picture().isNull());
        QVERIFY(form->GroupBox2->SourceImageEnView->toolTip().contains("尺寸：1024 x 768 像素"));
        form->GroupBox1->edtWidth->setValue(512);
        QCOMPARE(form->GroupBox1->edtHeight->value(), 384);
        form->GroupBox1->edtHeight->setValue(600);
        QCOMPARE(form->GroupBox1->edtWidth->value(), 800);
        form->GroupBox1->cbAspectRatio->setChecked(false);
        form->GroupBox1->edtWidth->setValue(100);
        QCOMPARE(form->GroupBox1->edtHeight->value(), 600);
    }

    // A photo stored 400 x 300 and shown turned (EXIF 6): the boxes and the
    // preview have it upright, and the converted file is not squashed.
    void turnedPhotoIsUprightEverywhere() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(
            src + "/phone.jpg", Fixtures::withExifOrientation(Fixtures::halvesJpeg(400, 300), 6)));
        open();
        showFolder(src, 1);
        previewRow(0);
        QCOMPARE(form->GroupBox1->edtWidth->value(), 300);
        QCOMPARE(form->GroupBox1->edtHeight->value(), 400);
        const QImage shown = form->GroupBox2->SourceImageEnView->picture();
        QVERIFY(shown.height() > shown.width());
        QVERIFY(form->GroupBox2->SourceImageEnView->toolTip().contains("尺寸：300 x 400 像素"));
        shoot(form.get(), "converter-turned-photo");
        form->GroupBox1->edtOutputFolder->setText(tmp->filePath("out"));
        form->GroupBox1->cmbOutputTypeFilter->setCurrentIndex(2); // PNG
        form->GroupBox1->cmbOutputColor->setCurrentIndex(5);      // true colour
        startAndWait();
        QCOMPARE(form->lastRun.converted, 1);
        const QImage out(tmp->filePath("out/phone.png"));
        QCOMPARE(out.size(), QSize(300, 400));
        QVERIFY(out.pixelColor(150, 20).red() > 200); // the stored left half is on top
    }

    // A picture that claims 65500 x 65500 pixels is looked at off the window's
    // thread and refused; the size boxes keep their numbers.
    void hostilePreviewLeavesTheSize() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(src + "/claims.jpg", Fixtures::jpegClaiming(65500, 65500)));
        open();
        showFolder(src, 1);
        previewRow(0);
        QCOMPARE(form->GroupBox1->edtWidth->value(), 360);
        QCOMPARE(form->GroupBox1->edtHeight->value(), 480);
        QVERIFY(form->GroupBox2->SourceImageEnView->picture().isNull());
        QVERIFY(form->GroupBox2->SourceImageEnView->toolTip().contains("65500 x 65500"));
        QVERIFY(form->GroupBox2->SourceImageEnView->toolTip().contains("MB"));
    }

    void emptyOutputFolderIsRefused() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/a.png", 20, 20));
        open();
        showFolder(src, 1);
        form->GroupBox1->edtOutputFolder->setText("  ");
        form->btnStartClick();
        QCOMPARE(messages, QStringList{"转换后图片存放目录不能为空！"});
        QVERIFY(!form->batchRunning());
        QVERIFY(status->isHidden());
    }

    // 取消 while the workers wait for memory: nothing more is converted.
    void cancelStopsTheBatch() {
        const QString src = tmp->filePath("src");
        for (int i = 0; i < 3; ++i)
            QVERIFY(Fixtures::writePicture(src + QString("/%1.png").arg(i), 20, 20));
        open();
        showFolder(src, 3);
        form->GroupBox1->edtOutputFolder->setText(tmp->filePath("out"));
        Imaging::PixelBudget& budget = Imaging::PixelBudget::shared();
        Imaging::PixelBudget::Reservation all = budget.reserve(budget.capacity());
        QSignalSpy finished(form.get(), &TForm1::batchFinished);
        form->btnStartClick();
        QVERIFY(status->CancelBtn->isEnabled());
        QVERIFY(!status->OKBtn->isEnabled());
        status->CancelBtn->click();
        all.release();
        QVERIFY(finished.wait(20000));
        QVERIFY(form->lastRun.cancelled);
        QCOMPARE(form->lastRun.converted, 0);
        QVERIFY(status->isVisible()); // the files left out are said there
        QCOMPARE(status->CountLabel->text(), QString("已转换 0 个文件，失败 0 个，未转换 3 个"));
        shoot(status.get(), "converter-status-cancelled");
        QVERIFY(status->OKBtn->isEnabled());
    }

    // 退出 with the status window open ends the program: no window stays.
    void quittingClosesEveryWindow() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(src + "/broken.png", "no picture"));
        open();
        showFolder(src, 1);
        form->GroupBox1->edtOutputFolder->setText(tmp->filePath("out"));
        startAndWait();
        QVERIFY(status->isVisible());
        shoot(status.get(), "converter-status-failed");
        form->btnClose->click();
        QVERIFY(!form->isVisible());
        QVERIFY(!status->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->windowTitle()));
    }

    void severalFilesSelected() {
        const QString src = tmp->filePath("src");
        for (int i = 0; i < 5; ++i)
            QVERIFY(Fixtures::writePicture(src + QString("/%1.png").arg(i), 30, 20));
        open();
        showFolder(src, 5);
        form->GroupBox1->edtWidth->setValue(200);
        form->btnSelectAllClick();
        QCOMPARE(form->GroupBox2->edtInputFilename->text(), QString("*.*"));
        QCOMPARE(form->GroupBox2->InputFolderLabel->text(), QString("源目录：已选择 5 个文件"));
        QVERIFY(form->GroupBox2->SourceImageEnView->isHidden());
        QVERIFY(form->GroupBox1->DestImageEnView->isHidden());
        QCOMPARE(form->GroupBox1->edtWidth->value(), 200); // a multiple selection keeps the size
    }

    void sliderSetsTheStep() {
        open();
        form->GroupBox1->TrackBar2->setValue(25);
        QCOMPARE(form->GroupBox1->edtWidth->singleStep(), 25);
        QCOMPARE(form->GroupBox1->edtHeight->singleStep(), 25);
        QCOMPARE(form->GroupBox1->TrackBar2->toolTip(), QString("25"));
        const int before = form->GroupBox1->edtHeight->value();
        form->GroupBox1->cbAspectRatio->setChecked(false);
        form->GroupBox1->edtHeight->stepUp();
        QCOMPARE(form->GroupBox1->edtHeight->value(), before + 25);
    }

    void startConvertsTheFolder() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writePicture(src + "/a.png", 40, 30));
        QVERIFY(Fixtures::writePicture(src + "/b.bmp", 30, 40, "BMP3"));
        QVERIFY(QDir().mkdir(src + "/folder"));
        open();
        showFolder(src, 3);
        const QString out = tmp->filePath("out"); // missing: made by the start
        form->GroupBox1->edtOutputFolder->setText(out);
        form->GroupBox1->cmbOutputTypeFilter->setCurrentIndex(1);
        form->GroupBox1->cmbOutputColor->setCurrentIndex(5);
        form->GroupBox1->cbAspectRatio->setChecked(false);
        form->GroupBox1->edtWidth->setValue(36);
        form->GroupBox1->edtHeight->setValue(48);
        startAndWait();
        QVERIFY(messages.isEmpty());
        QCOMPARE(form->lastRun.converted, 2);
        QVERIFY(QFile::exists(out + "/a.jpg"));
        QVERIFY(QFile::exists(out + "/b.jpg"));
        QVERIFY(QFile::exists(logFile()));
        QVERIFY(status->isHidden());
        QVERIFY(status->lines().contains("Converting to 24 bit  ..."));
        QCOMPARE(status->lines().last(), "Saving Log File as " + logFile());
        QCOMPARE(status->ProgressBar1->maximum(), 2);
        QCOMPARE(form->FOutputFolder, out);
    }

    void failedFilesKeepTheLogOnScreen() {
        const QString src = tmp->filePath("src");
        QVERIFY(Fixtures::writeFile(src + "/broken.png", "no picture"));
        open();
        showFolder(src, 1);
        form->GroupBox1->edtOutputFolder->setText(tmp->filePath("out"));
        startAndWait();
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
        form->GroupBox1->edtOutputFolder->setText(src); // typed without the closing separator
        form->btnStartClick();
        QCOMPARE(messages,
                 QStringList{"源目录和存放目录相同，转换后的文件会覆盖原文件！请另选存放目录。"});
        QVERIFY(!QFile::exists(logFile()));
        original.seek(0);
        QCOMPARE(original.readAll(), before);
    }

    void browseToTheListedFolderWarns() {
        const QString src = tmp->filePath("src");
        QVERIFY(QDir().mkdir(src + "/inner"));
        open();
        showFolder(src, 1);
        clickRow(0); // a folder item: the source folder becomes the listed folder
        QCOMPARE(form->FSourceFolder, src + "/");
        form->chooseFolder = [&](const QString&) { return src; };
        form->btnBrowseClick();
        QCOMPARE(form->GroupBox1->edtOutputFolder->text(), src + "/");
        QCOMPARE(messages, QStringList{"源目录和存放目录相同，转换后的文件会覆盖原文件！"});
    }

    void longSourceLabelIsShortened() {
        const QString deep = tmp->filePath("src/" + QString(30, 'd') + "/" + QString(30, 'e'));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(Fixtures::writePicture(deep + "/p.png", 20, 20));
        open();
        showFolder(deep, 1);
        clickRow(0);
        const QString label = form->GroupBox2->InputFolderLabel->text();
        int columns = 0; // a Chinese character takes two
        for (QChar c : label)
            columns += c.unicode() < 0x80 ? 1 : 2;
        QCOMPARE(columns, 70);
        QVERIFY(label.startsWith("源目录："));
        QVERIFY(label.contains("..."));
        QVERIFY(label.endsWith(QString(30, 'e')));
        QCOMPARE(form->GroupBox2->SelectedFilesLabel->text(), QString("已选择文件：1"));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_qxconv_window.moc"
