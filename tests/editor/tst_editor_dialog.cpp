// The picture editor and the preview offscreen, driven as the operator would.
#include "drawsetup/editor/photopreviewdialog.h"
#include "drawsetup/editor/pictureeditordialog.h"
#include "drawsetup/editor/pictureview.h"
#include "imaging/picturefile.h"
#include "tests/common/messagelog.h"
#include "tests/editor/editfixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using Imaging::Edit::readPicture;
using Imaging::Edit::writePicture;

// Runs the editor and preview dialogs as a QtTest case. MessageLog supplies the messages and
// errors lists, which collect what the dialogs report through their hooks. Both lists are cleared
// in init, so every test starts with empty logs.
class TestEditorDialog : public QObject, public MessageLog {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> install;
    // Recreated by every call to open, so a second open in one test destroys the earlier dialog
    // first; cleanup destroys the last one.
    std::unique_ptr<PictureEditorDialog> editor;
    QString photo; // the participant's picture

    // Reads a whole file, or gives an empty array when the file cannot be opened, so tests can
    // compare bytes before and after to prove nothing was written.
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The hooks are attached before loadPicture, so a failed load is already recorded in errors.
    // Returns false when loading fails; otherwise it returns only once the window is exposed, so
    // later clicks and drags reach a laid-out view.
    bool open(const QString& path, const QString& rowPath = {}) {
        editor = std::make_unique<PictureEditorDialog>(path, rowPath, install->path());
        listenTo(editor->hooks);
        if (!editor->loadPicture())
            return false;
        editor->show();
        return QTest::qWaitForWindowExposed(editor.get());
    }

    // Where a pixel of the picture is drawn in the view.
    QPoint onView(QPoint pixel) const {
        // Scales the pixel by the zoom percentage, truncates, and adds one view pixel. At 50%
        // zoom, picture pixel (100, 60) lands 51 and 31 view pixels from the picture's top-left
        // corner.
        const QRect r = editor->pictureView->pictureRectOnView();
        const double s = editor->pictureView->zoom() / 100;
        return r.topLeft() + QPoint(int(pixel.x() * s) + 1, int(pixel.y() * s) + 1);
    }

    // Compares red, green and blue separately, each within the tolerance; alpha is ignored.
    static bool near(QRgb a, QRgb b, int tolerance) {
        return std::abs(qRed(a) - qRed(b)) <= tolerance &&
               std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

private slots:
    // Runs before every test: it makes a fresh temporary install folder with phototmp and photo
    // folders, and writes the 400 x 300 sample there as photo/1.jpg.
    void init() {
        install = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(install->path()).mkpath("phototmp"));
        QVERIFY(QDir(install->path()).mkpath("photo"));
        photo = install->filePath("photo/1.jpg");
        QVERIFY(writePicture(photo, samplePicture(QSize(400, 300)), nullptr));
        messages.clear();
        errors.clear();
    }

    // Runs after every test, so the dialog is gone before init replaces the temporary folder it
    // points into.
    void cleanup() { editor.reset(); }

    void opensAtHalfScale() {
        QVERIFY(open(photo));
        // A 400 x 300 picture opens at 50%, and the check box label carries no percentage yet.
        QCOMPARE(editor->pictureView->zoom(), 50.0);
        QCOMPARE(editor->zoomSlider->value(), 50);
        QCOMPARE(editor->autoFitCheckBox->text(), QStringLiteral("自动比例"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("图片编辑及处理"));
    }

    void zoomSliderAndAutomaticScale() {
        QVERIFY(open(photo));
        editor->zoomSlider->setValue(75);
        QCOMPARE(editor->pictureView->zoom(), 75.0);
        // Moving the slider puts the chosen percentage into the check box label.
        QCOMPARE(editor->autoFitCheckBox->text(), QStringLiteral("自动比例(75%)"));
        QTest::mouseClick(editor->autoFitCheckBox, Qt::LeftButton);
        QVERIFY(!editor->zoomSlider->isEnabled());
        // Checking automatic scale disables the slider and fits the picture; unchecking it returns
        // to the slider's value.
        QCOMPARE(editor->pictureView->zoom(), editor->pictureView->fitZoom());
        QTest::mouseClick(editor->autoFitCheckBox, Qt::LeftButton);
        QVERIFY(editor->zoomSlider->isEnabled());
        QCOMPARE(editor->pictureView->zoom(), double(editor->zoomSlider->value()));
    }

    void brightnessSliderThenSaveWritesTheBrighterPicture() {
        QVERIFY(open(photo));
        const QImage before = readPicture(photo).picture;
        editor->displayBrightnessSlider->setValue(64);
        // The brightness slider changes only how the picture is drawn: the held picture is still
        // the one on disk, and no undo step is made.
        QCOMPARE(editor->session().picture(), before); // only the drawing changed
        QVERIFY(!editor->session().history().canUndo());
        // The brightness slider also moves the green offset slider to the same amount.
        QCOMPARE(editor->greenOffsetSlider->value(), 64);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        // A successful save reports one message, accepts the dialog and hides it.
        QCOMPARE(messages, QStringList{QStringLiteral("图片保存成功！")});
        QVERIFY(errors.isEmpty());
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QVERIFY(!editor->isVisible());
        const QImage saved = readPicture(photo).picture;
        QCOMPARE(saved.size(), QSize(400, 300));
        for (const QPoint p :
             {QPoint(50, 20), QPoint(60, 150), QPoint(300, 150), QPoint(200, 299)}) {
            const QRgb b = before.pixel(p);
            // Save bakes in the offset: each channel rises by 64 and is held at 255. The top band
            // at 200, 210, 230 becomes white, and the dark strip at 30, 32, 40 becomes 94, 96,
            // 104. The tolerance of 6 allows for JPEG loss.
            const QRgb expected = qRgb(std::min(qRed(b) + 64, 255), std::min(qGreen(b) + 64, 255),
                                       std::min(qBlue(b) + 64, 255));
            QVERIFY(near(saved.pixel(p), expected, 6));
        }
        // The save replaces the file in place and leaves no other file in the photo folder.
        QCOMPARE(QDir(install->filePath("photo")).entryList(QDir::Files), QStringList{"1.jpg"});
    }

    void adjustmentsUndoAndRedoOneStep() {
        QVERIFY(open(photo));
        const QImage original = editor->session().picture();
        // The adjustment boxes start at 10 and 30 percent.
        QCOMPARE(editor->saturationEdit->text(), QStringLiteral("10"));
        QCOMPARE(editor->brightnessEdit->text(), QStringLiteral("30"));
        QTest::mouseClick(editor->saturationButton, Qt::LeftButton);
        const QImage first = editor->session().picture();
        QVERIFY(hsvStats(first).saturation > hsvStats(original).saturation);
        // The view shows the session's picture after each step.
        QCOMPARE(editor->pictureView->picture(), first);
        QTest::mouseClick(editor->clarityButton, Qt::LeftButton);
        QVERIFY(editor->session().picture() != first);
        QTest::mouseClick(editor->undoButton, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), first);
        // History holds one step, so the second undo leaves the first adjustment in place.
        QTest::mouseClick(editor->undoButton, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), first);
        QTest::mouseClick(editor->redoButton, Qt::LeftButton);
        QVERIFY(editor->session().picture() != first);
        // The progress bar is back at zero once the steps finish.
        QCOMPARE(editor->progressBar->value(), 0);
    }

    void selectCutOutAndSave() {
        QVERIFY(open(photo));
        QWidget* view = editor->pictureView->viewport();
        // Drags from picture pixel (100, 60) through a midpoint to (260, 180), in view coordinates
        // at the opening zoom.
        QTest::mousePress(view, Qt::LeftButton, {}, onView(QPoint(100, 60)));
        QTest::mouseMove(view, onView(QPoint(180, 120)));
        QTest::mouseMove(view, onView(QPoint(260, 180)));
        QTest::mouseRelease(view, Qt::LeftButton, {}, onView(QPoint(260, 180)));
        const QRect selection = editor->pictureView->selection();
        // Both corners lie inside the selection, so it is 260 - 100 + 1 = 161 wide by 180 - 60 + 1
        // = 121 high. Two pixels of slack allow for rounding at 50% zoom, where each view pixel
        // covers two picture pixels.
        QVERIFY(std::abs(selection.width() - 161) <= 2 && std::abs(selection.height() - 121) <= 2);
        QCOMPARE(editor->cutOutPreview->picture().size(), selection.size()); // the live copy

        // Cutting out replaces the session picture with the selection and writes it to
        // phototmp/qxkwp.bmp. The participant's file keeps its size until the save.
        QTest::mouseClick(editor->cutOutButton, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(editor->session().picture().size(), selection.size());
        QCOMPARE(readPicture(install->filePath("phototmp/qxkwp.bmp")).picture.size(),
                 selection.size());
        QCOMPARE(readPicture(photo).picture.size(), QSize(400, 300)); // not yet saved
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QCOMPARE(readPicture(photo).picture.size(), selection.size());
    }

    void cutOutWithoutSelectionKeepsThePicture() {
        QVERIFY(open(photo));
        const QImage held = editor->session().picture();
        // With nothing selected, the cut-out button changes nothing and reports no error.
        QTest::mouseClick(editor->cutOutButton, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), held);
        QVERIFY(errors.isEmpty());
    }

    void returnWritesNothing() {
        QVERIFY(open(photo));
        const QByteArray before = bytesOf(photo);
        QTest::mouseClick(editor->grayWorldButton, Qt::LeftButton);
        // Back rejects the dialog after an adjustment and leaves the file byte for byte as it was,
        // with no message.
        QTest::mouseClick(editor->backButton, Qt::LeftButton);
        QCOMPARE(editor->result(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(photo), before);
        QVERIFY(messages.isEmpty());
    }

    void restoreAndRefreshReload() {
        const QString other = install->filePath("photo/2.png");
        QVERIFY(writePicture(other, samplePicture(QSize(60, 80)), nullptr));
        QVERIFY(open(photo, other));
        // Restore loads the roster row's 60 x 80 picture into the session, and reload reads the
        // participant's 400 x 300 file again.
        QTest::mouseClick(editor->restoreButton, Qt::LeftButton);
        QCOMPARE(editor->session().picture().size(), QSize(60, 80));
        QTest::mouseClick(editor->reloadButton, Qt::LeftButton);
        QCOMPARE(editor->session().picture().size(), QSize(400, 300));

        // Replaces the first dialog. With an empty row path, restore keeps the adjusted picture.
        QVERIFY(open(photo, QString())); // no roster row: restore does nothing
        QTest::mouseClick(editor->grayWorldButton, Qt::LeftButton);
        const QImage held = editor->session().picture();
        QTest::mouseClick(editor->restoreButton, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), held);
    }

    void unreadablePictureIsReportedAndUntouched() {
        const QString broken = install->filePath("photo/3.jpg");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        // Text in a .jpg fails to load, gives one error naming the file, and leaves the file's
        // bytes as they were.
        QVERIFY(!open(broken));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(broken));
        QCOMPARE(bytesOf(broken), QByteArray("not a picture"));
    }

    void failedSaveKeepsTheEditorOpen() {
        const QString folder = install->filePath("gone");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/4.jpg";
        QVERIFY(writePicture(path, samplePicture(), nullptr));
        QVERIFY(open(path));
        // The folder is removed after the picture is loaded, so only the save can fail: one error,
        // no success message, and the dialog stays open.
        QVERIFY(QDir(folder).removeRecursively());
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QCOMPARE(errors.size(), 1);
        QVERIFY(messages.isEmpty());
        QVERIFY(editor->isVisible());
    }

    void previewZoomButtons() {
        PhotoPreviewDialog preview(photo);
        QStringList previewErrors;
        // The preview has its own hooks, so its errors are collected in a local list instead of
        // through MessageLog.
        preview.hooks.showError = [&](const QString& m) { previewErrors << m; };
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.windowTitle(), QStringLiteral("图片预览"));
        QCOMPARE(preview.pictureView->picture().size(), QSize(400, 300));
        // The preview opens fitted to its window.
        QCOMPARE(preview.pictureView->zoom(), preview.pictureView->fitZoom());
        QTest::mouseClick(preview.actualSizeButton, Qt::LeftButton);
        QTest::mouseClick(preview.zoomInButton, Qt::LeftButton);
        QTest::mouseClick(preview.zoomInButton, Qt::LeftButton);
        // From actual size, each zoom-in doubles and the zoom-out halves: 100, 200, 400, then back
        // to 200.
        QCOMPARE(preview.pictureView->zoom(), 400.0);
        QTest::mouseClick(preview.zoomOutButton, Qt::LeftButton);
        QCOMPARE(preview.pictureView->zoom(), 200.0);
        QTest::mouseClick(preview.fitButton, Qt::LeftButton);
        QCOMPARE(preview.pictureView->zoom(), preview.pictureView->fitZoom());
        // Back hides the preview.
        QTest::mouseClick(preview.backButton, Qt::LeftButton);
        QVERIFY(!preview.isVisible());
        QVERIFY(previewErrors.isEmpty());
    }

    void previewOfAnUnreadablePictureIsReported() {
        PhotoPreviewDialog preview(install->filePath("photo/none.jpg"));
        QStringList previewErrors;
        preview.hooks.showError = [&](const QString& m) { previewErrors << m; };
        // A missing file makes loadPicture fail with one reported error, without the dialog being
        // shown.
        QVERIFY(!preview.loadPicture());
        QCOMPARE(previewErrors.size(), 1);
    }
};

// Creates the application object the widgets need and runs the private slots as tests.
QTEST_MAIN(TestEditorDialog)
#include "tst_editor_dialog.moc"
