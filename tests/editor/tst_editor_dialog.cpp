// The picture editor and the preview offscreen, driven as the operator would.
#include "drawsetup/editor/pictureview.h"
#include "drawsetup/editor/tpbj.h"
#include "drawsetup/editor/tpbjyl.h"
#include "imaging/picturefile.h"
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

class TestEditorDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> install;
    std::unique_ptr<TFormtpbj> editor;
    QStringList messages, errors;
    QString photo; // the participant's picture

    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool open(const QString& path, const QString& rowPath = {}) {
        editor = std::make_unique<TFormtpbj>(path, rowPath, install->path());
        editor->hooks.showMessage = [this](const QString& m) { messages << m; };
        editor->hooks.showError = [this](const QString& m) { errors << m; };
        if (!editor->loadPicture())
            return false;
        editor->show();
        return QTest::qWaitForWindowExposed(editor.get());
    }

    // Where a pixel of the picture is drawn in the view.
    QPoint onView(QPoint pixel) const {
        const QRect r = editor->ImageEnView1->pictureRectOnView();
        const double s = editor->ImageEnView1->zoom() / 100;
        return r.topLeft() + QPoint(int(pixel.x() * s) + 1, int(pixel.y() * s) + 1);
    }

    static bool near(QRgb a, QRgb b, int tolerance) {
        return std::abs(qRed(a) - qRed(b)) <= tolerance &&
               std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

private slots:
    void init() {
        install = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(install->path()).mkpath("phototmp"));
        QVERIFY(QDir(install->path()).mkpath("photo"));
        photo = install->filePath("photo/1.jpg");
        QVERIFY(writePicture(photo, samplePicture(QSize(400, 300)), nullptr));
        messages.clear();
        errors.clear();
    }

    void cleanup() { editor.reset(); }

    void opensAtHalfScale() {
        QVERIFY(open(photo));
        QCOMPARE(editor->ImageEnView1->zoom(), 50.0);
        QCOMPARE(editor->TrackBar_ImageEn_Zoom->value(), 50);
        QCOMPARE(editor->CheckBox_fit->text(), QStringLiteral("自动比例"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("图片编辑及处理"));
    }

    void zoomSliderAndAutomaticScale() {
        QVERIFY(open(photo));
        editor->TrackBar_ImageEn_Zoom->setValue(75);
        QCOMPARE(editor->ImageEnView1->zoom(), 75.0);
        QCOMPARE(editor->CheckBox_fit->text(), QStringLiteral("自动比例(75%)"));
        QTest::mouseClick(editor->CheckBox_fit, Qt::LeftButton);
        QVERIFY(!editor->TrackBar_ImageEn_Zoom->isEnabled());
        QCOMPARE(editor->ImageEnView1->zoom(), editor->ImageEnView1->fitZoom());
        QTest::mouseClick(editor->CheckBox_fit, Qt::LeftButton);
        QVERIFY(editor->TrackBar_ImageEn_Zoom->isEnabled());
        QCOMPARE(editor->ImageEnView1->zoom(), double(editor->TrackBar_ImageEn_Zoom->value()));
    }

    void brightnessSliderThenSaveWritesTheBrighterPicture() {
        QVERIFY(open(photo));
        const QImage before = readPicture(photo).picture;
        editor->TrackBar6->setValue(64);
        QCOMPARE(editor->session().picture(), before); // only the drawing changed
        QVERIFY(!editor->session().history().canUndo());
        QCOMPARE(editor->TrackBar3->value(), 64);
        QTest::mouseClick(editor->BitBtn5, Qt::LeftButton);
        QCOMPARE(messages, QStringList{QStringLiteral("图片保存成功！")});
        QVERIFY(errors.isEmpty());
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QVERIFY(!editor->isVisible());
        const QImage saved = readPicture(photo).picture;
        QCOMPARE(saved.size(), QSize(400, 300));
        for (const QPoint p :
             {QPoint(50, 20), QPoint(60, 150), QPoint(300, 150), QPoint(200, 299)}) {
            const QRgb b = before.pixel(p);
            const QRgb expected = qRgb(std::min(qRed(b) + 64, 255), std::min(qGreen(b) + 64, 255),
                                       std::min(qBlue(b) + 64, 255));
            QVERIFY(near(saved.pixel(p), expected, 6));
        }
        QCOMPARE(QDir(install->filePath("photo")).entryList(QDir::Files), QStringList{"1.jpg"});
    }

    void adjustmentsUndoAndRedoOneStep() {
        QVERIFY(open(photo));
        const QImage original = editor->session().picture();
        QCOMPARE(editor->Edit12->text(), QStringLiteral("10"));
        QCOMPARE(editor->Edit13->text(), QStringLiteral("30"));
        QTest::mouseClick(editor->Button10, Qt::LeftButton);
        const QImage first = editor->session().picture();
        QVERIFY(hsvStats(first).saturation > hsvStats(original).saturation);
        QCOMPARE(editor->ImageEnView1->picture(), first);
        QTest::mouseClick(editor->Button11, Qt::LeftButton);
        QVERIFY(editor->session().picture() != first);
        QTest::mouseClick(editor->BitBtn3, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), first);
        QTest::mouseClick(editor->BitBtn3, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), first);
        QTest::mouseClick(editor->BitBtn4, Qt::LeftButton);
        QVERIFY(editor->session().picture() != first);
        QCOMPARE(editor->ProgressBar1->value(), 0);
    }

    void selectCutOutAndSave() {
        QVERIFY(open(photo));
        QWidget* view = editor->ImageEnView1->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, onView(QPoint(100, 60)));
        QTest::mouseMove(view, onView(QPoint(180, 120)));
        QTest::mouseMove(view, onView(QPoint(260, 180)));
        QTest::mouseRelease(view, Qt::LeftButton, {}, onView(QPoint(260, 180)));
        const QRect selection = editor->ImageEnView1->selection();
        QVERIFY(std::abs(selection.width() - 161) <= 2 && std::abs(selection.height() - 121) <= 2);
        QCOMPARE(editor->imgv7->picture().size(), selection.size()); // the live copy

        QTest::mouseClick(editor->Button2, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(editor->session().picture().size(), selection.size());
        QCOMPARE(readPicture(install->filePath("phototmp/qxkwp.bmp")).picture.size(),
                 selection.size());
        QCOMPARE(readPicture(photo).picture.size(), QSize(400, 300)); // not yet saved
        QTest::mouseClick(editor->BitBtn5, Qt::LeftButton);
        QCOMPARE(readPicture(photo).picture.size(), selection.size());
    }

    void cutOutWithoutSelectionKeepsThePicture() {
        QVERIFY(open(photo));
        const QImage held = editor->session().picture();
        QTest::mouseClick(editor->Button2, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), held);
        QVERIFY(errors.isEmpty());
    }

    void returnWritesNothing() {
        QVERIFY(open(photo));
        const QByteArray before = bytesOf(photo);
        QTest::mouseClick(editor->Button4, Qt::LeftButton);
        QTest::mouseClick(editor->BitBtn10, Qt::LeftButton);
        QCOMPARE(editor->result(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(photo), before);
        QVERIFY(messages.isEmpty());
    }

    void restoreAndRefreshReload() {
        const QString other = install->filePath("photo/2.png");
        QVERIFY(writePicture(other, samplePicture(QSize(60, 80)), nullptr));
        QVERIFY(open(photo, other));
        QTest::mouseClick(editor->Button3, Qt::LeftButton);
        QCOMPARE(editor->session().picture().size(), QSize(60, 80));
        QTest::mouseClick(editor->BitBtn9, Qt::LeftButton);
        QCOMPARE(editor->session().picture().size(), QSize(400, 300));

        QVERIFY(open(photo, QString())); // no roster row: restore does nothing
        QTest::mouseClick(editor->Button4, Qt::LeftButton);
        const QImage held = editor->session().picture();
        QTest::mouseClick(editor->Button3, Qt::LeftButton);
        QCOMPARE(editor->session().picture(), held);
    }

    void unreadablePictureIsReportedAndUntouched() {
        const QString broken = install->filePath("photo/3.jpg");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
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
        QVERIFY(QDir(folder).removeRecursively());
        QTest::mouseClick(editor->BitBtn5, Qt::LeftButton);
        QCOMPARE(errors.size(), 1);
        QVERIFY(messages.isEmpty());
        QVERIFY(editor->isVisible());
    }

    void previewZoomButtons() {
        TFormtpbjyl preview(photo);
        QStringList previewErrors;
        preview.hooks.showError = [&](const QString& m) { previewErrors << m; };
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.windowTitle(), QStringLiteral("图片预览"));
        QCOMPARE(preview.ImageEnVect1->picture().size(), QSize(400, 300));
        QCOMPARE(preview.ImageEnVect1->zoom(), preview.ImageEnVect1->fitZoom());
        QTest::mouseClick(preview.SpeedButton5, Qt::LeftButton);
        QTest::mouseClick(preview.SpeedButton1, Qt::LeftButton);
        QTest::mouseClick(preview.SpeedButton1, Qt::LeftButton);
        QCOMPARE(preview.ImageEnVect1->zoom(), 400.0);
        QTest::mouseClick(preview.SpeedButton2, Qt::LeftButton);
        QCOMPARE(preview.ImageEnVect1->zoom(), 200.0);
        QTest::mouseClick(preview.SpeedButton4, Qt::LeftButton);
        QCOMPARE(preview.ImageEnVect1->zoom(), preview.ImageEnVect1->fitZoom());
        QTest::mouseClick(preview.SpeedButton6, Qt::LeftButton);
        QVERIFY(!preview.isVisible());
        QVERIFY(previewErrors.isEmpty());
    }

    void previewOfAnUnreadablePictureIsReported() {
        TFormtpbjyl preview(install->filePath("photo/none.jpg"));
        QStringList previewErrors;
        preview.hooks.showError = [&](const QString& m) { previewErrors << m; };
        QVERIFY(!preview.loadPicture());
        QCOMPARE(previewErrors.size(), 1);
    }
};

QTEST_MAIN(TestEditorDialog)
#include "tst_editor_dialog.moc"
