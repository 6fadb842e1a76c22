#include "drawsetup/editor/pictureeditordialog.h"

#include "drawsetup/editor/pictureview.h"
#include "installpaths/paths.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QSlider>

#include <cmath>

Q_LOGGING_CATEGORY(lcEditor, "vanteo.drawsetup.editor", QtWarningMsg)

namespace Edit = Imaging::Edit;

PictureEditorDialog::PictureEditorDialog(const QString& picturePath, const QString& rosterRowPath,
                                         const QString& installDir, QWidget* parent)
    : QDialog(parent), m_picturePath(picturePath), m_rosterRowPath(rosterRowPath),
      m_installDir(installDir) {
    hooks = MessageBoxes(this);
    buildControls();
    connectControls();
}

bool PictureEditorDialog::editPicture(const QString& picturePath, const QString& rosterRowPath,
                                      QWidget* parent) {
    PictureEditorDialog editor(picturePath, rosterRowPath, Paths::installDir(), parent);
    if (!editor.loadPicture())
        return false;
    return editor.exec() == QDialog::Accepted;
}

bool PictureEditorDialog::loadPicture() {
    return loadInto(m_picturePath);
}

bool PictureEditorDialog::loadInto(const QString& path) {
    QString reason;
    if (!m_session.load(path, &reason)) {
        qCInfo(lcEditor) << "cannot read" << path << reason;
        hooks.error(QStringLiteral("图片无法读取：%1\n%2").arg(path, reason));
        return false;
    }
    showPicture();
    return true;
}

void PictureEditorDialog::showPicture() {
    pictureView->setPicture(m_session.rendered());
    m_previewedSelection = QRect(); // the selection preview follows the new picture
    onPictureMouseMoved();
}

void PictureEditorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

void PictureEditorDialog::onFirstShow() {
    progressBar->setValue(0);
    zoomSlider->setValue(50);
    pictureView->setZoom(50);
}

Edit::Progress PictureEditorDialog::progressReporter() {
    return [this](int percent) { progressBar->setValue(percent); };
}

void PictureEditorDialog::process(const QString& label, const EditSession::Operation& operation) {
    m_session.apply(label, operation);
    showPicture();
    progressBar->setValue(0);
}

void PictureEditorDialog::onGrayWorldClicked() {
    process(QStringLiteral("WhiteBalance_GrayWorld"), [p = progressReporter()](const QImage& i) {
        return Edit::whiteBalanceGrayWorld(i, p);
    });
}

void PictureEditorDialog::onAutoWhiteClicked() {
    process(QStringLiteral("WhiteBalance_AutoWhite"), [p = progressReporter()](const QImage& i) {
        return Edit::whiteBalanceAutoWhite(i, p);
    });
}

void PictureEditorDialog::onSaturationClicked() {
    const double saturation = Edit::factorFromPercentText(saturationEdit->text());
    const double brightness = Edit::factorFromPercentText(brightnessEdit->text());
    process(QStringLiteral("AdjustLumSatHistogram"), [=, p = progressReporter()](const QImage& i) {
        return Edit::adjustLumSatHistogram(i, saturation, brightness, p);
    });
}

void PictureEditorDialog::onClarityClicked() {
    const double clarity = Edit::factorFromPercentText(clarityEdit->text());
    process(QStringLiteral("Contrast2"), [=, p = progressReporter()](const QImage& i) {
        return Edit::contrastHistogram(i, clarity, p);
    });
}

void PictureEditorDialog::onDisplayBrightnessChanged() {
    for (QSlider* channel : {redOffsetSlider, greenOffsetSlider, blueOffsetSlider}) {
        const QSignalBlocker quiet(channel); // one repaint for the three
        channel->setValue(displayBrightnessSlider->value());
    }
    onChannelOffsetChanged();
}

void PictureEditorDialog::onChannelOffsetChanged() {
    m_session.setOffsets(
        {redOffsetSlider->value(), greenOffsetSlider->value(), blueOffsetSlider->value()});
    showPicture();
}

void PictureEditorDialog::onPictureMouseMoved() {
    const QRect selection = pictureView->selection();
    if (selection == m_previewedSelection && !selection.isEmpty())
        return;
    m_previewedSelection = selection;
    cutOutPreview->setPicture(Edit::cutOut(m_session.picture(), selection));
}

void PictureEditorDialog::onCutOutClicked() {
    if (!m_session.hasPicture() || pictureView->selection().isEmpty())
        return; // nothing selected: the picture stays as it is
    QString reason;
    const QString scratch =
        Paths::workFile(m_installDir, QStringLiteral("phototmp"), QStringLiteral("qxkwp.bmp"));
    if (!m_session.cutOut(pictureView->selection(), scratch, &reason)) {
        hooks.error(QStringLiteral("剪切失败：%1\n%2").arg(scratch, reason));
        return;
    }
    showPicture();
}

void PictureEditorDialog::onRestoreClicked() {
    if (m_rosterRowPath.isEmpty())
        return;
    loadInto(m_rosterRowPath);
}

void PictureEditorDialog::onReloadClicked() {
    loadInto(m_picturePath);
}

void PictureEditorDialog::onUndoClicked() {
    if (m_session.undo())
        showPicture();
}

void PictureEditorDialog::onRedoClicked() {
    if (m_session.redo())
        showPicture();
}

void PictureEditorDialog::onNormalQualityClicked() {
    pictureView->setSmooth(false);
}

void PictureEditorDialog::onHighQualityClicked() {
    pictureView->setSmooth(true);
}

void PictureEditorDialog::onAutoFitClicked() {
    if (autoFitCheckBox->isChecked()) {
        pictureView->setAutoFit(true);
        zoomSlider->setEnabled(false);
        followFittedZoom();
    } else {
        pictureView->setAutoFit(false);
        zoomSlider->setEnabled(true);
        pictureView->setZoom(zoomSlider->value());
    }
}

void PictureEditorDialog::followFittedZoom() {
    if (!pictureView->autoFit())
        return;
    const auto zoom = std::lround(pictureView->zoom());
    const QSignalBlocker quiet(zoomSlider); // the view keeps the exact fit
    zoomSlider->setValue(int(zoom));
    autoFitCheckBox->setText(QStringLiteral("自动比例(%1%)").arg(zoom));
}

void PictureEditorDialog::onZoomChanged() {
    const int value = zoomSlider->value();
    pictureView->setZoom(value);
    autoFitCheckBox->setText(QStringLiteral("自动比例(%1%)").arg(value));
}

void PictureEditorDialog::onSaveClicked() {
    QString reason;
    if (!m_session.save(m_picturePath, &reason)) {
        hooks.error(QStringLiteral("图片保存失败：%1\n%2").arg(m_picturePath, reason));
        return;
    }
    hooks.info(QStringLiteral("图片保存成功！"));
    accept();
}

void PictureEditorDialog::onBackClicked() {
    reject();
}
