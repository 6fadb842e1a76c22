#include "drawsetup/editor/tpbj.h"

#include "datastore/paths.h"
#include "drawsetup/editor/pictureview.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QSlider>

#include <cmath>

Q_LOGGING_CATEGORY(lcEditor, "vanteo.drawsetup.editor", QtWarningMsg)

namespace Edit = Imaging::Edit;

TFormtpbj::TFormtpbj(const QString& picturePath, const QString& rosterRowPath,
                     const QString& installDir, QWidget* parent)
    : QDialog(parent), m_picturePath(picturePath), m_rosterRowPath(rosterRowPath),
      m_installDir(installDir) {
    hooks = MessageBoxes(this);
    buildControls();
    connectControls();
}

bool TFormtpbj::editPicture(const QString& picturePath, const QString& rosterRowPath,
                            QWidget* parent) {
    TFormtpbj editor(picturePath, rosterRowPath, Paths::installDir(), parent);
    if (!editor.loadPicture())
        return false;
    return editor.exec() == QDialog::Accepted;
}

bool TFormtpbj::loadPicture() {
    return loadInto(m_picturePath);
}

bool TFormtpbj::loadInto(const QString& path) {
    QString reason;
    if (!m_session.load(path, &reason)) {
        qCInfo(lcEditor) << "cannot read" << path << reason;
        hooks.error(QStringLiteral("图片无法读取：%1\n%2").arg(path, reason));
        return false;
    }
    showPicture();
    return true;
}

void TFormtpbj::showPicture() {
    ImageEnView1->setPicture(m_session.rendered());
    m_previewedSelection = QRect(); // the selection preview follows the new picture
    ImageEnView1MouseMove();
}

void TFormtpbj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormtpbj::FormShow() {
    ProgressBar1->setValue(0);
    TrackBar_ImageEn_Zoom->setValue(50);
    ImageEnView1->setZoom(50);
}

Edit::Progress TFormtpbj::progressReporter() {
    return [this](int percent) { ProgressBar1->setValue(percent); };
}

void TFormtpbj::process(const QString& label, const EditSession::Operation& operation) {
    m_session.apply(label, operation);
    showPicture();
    ProgressBar1->setValue(0);
}

void TFormtpbj::Button4Click() {
    process(QStringLiteral("WhiteBalance_GrayWorld"), [p = progressReporter()](const QImage& i) {
        return Edit::whiteBalanceGrayWorld(i, p);
    });
}

void TFormtpbj::Button5Click() {
    process(QStringLiteral("WhiteBalance_AutoWhite"), [p = progressReporter()](const QImage& i) {
        return Edit::whiteBalanceAutoWhite(i, p);
    });
}

void TFormtpbj::Button10Click() {
    const double saturation = Edit::factorFromPercentText(Edit12->text());
    const double brightness = Edit::factorFromPercentText(Edit13->text());
    process(QStringLiteral("AdjustLumSatHistogram"), [=, p = progressReporter()](const QImage& i) {
        return Edit::adjustLumSatHistogram(i, saturation, brightness, p);
    });
}

void TFormtpbj::Button11Click() {
    const double clarity = Edit::factorFromPercentText(Edit11->text());
    process(QStringLiteral("Contrast2"), [=, p = progressReporter()](const QImage& i) {
        return Edit::contrastHistogram(i, clarity, p);
    });
}

void TFormtpbj::TrackBar6Change() {
    for (QSlider* channel : {TrackBar2, TrackBar3, TrackBar4}) {
        const QSignalBlocker quiet(channel); // one repaint for the three
        channel->setValue(TrackBar6->value());
    }
    TrackBar2Change();
}

void TFormtpbj::TrackBar2Change() {
    m_session.setOffsets({TrackBar2->value(), TrackBar3->value(), TrackBar4->value()});
    showPicture();
}

void TFormtpbj::ImageEnView1MouseMove() {
    const QRect selection = ImageEnView1->selection();
    if (selection == m_previewedSelection && !selection.isEmpty())
        return;
    m_previewedSelection = selection;
    imgv7->setPicture(Edit::cutOut(m_session.picture(), selection));
}

void TFormtpbj::Button2Click() {
    if (!m_session.hasPicture() || ImageEnView1->selection().isEmpty())
        return; // nothing selected: the picture stays as it is
    QString reason;
    const QString scratch =
        Paths::workFile(m_installDir, QStringLiteral("phototmp"), QStringLiteral("qxkwp.bmp"));
    if (!m_session.cutOut(ImageEnView1->selection(), scratch, &reason)) {
        hooks.error(QStringLiteral("剪切失败：%1\n%2").arg(scratch, reason));
        return;
    }
    showPicture();
}

void TFormtpbj::Button3Click() {
    if (m_rosterRowPath.isEmpty())
        return;
    loadInto(m_rosterRowPath);
}

void TFormtpbj::BitBtn9Click() {
    loadInto(m_picturePath);
}

void TFormtpbj::BitBtn3Click() {
    if (m_session.undo())
        showPicture();
}

void TFormtpbj::BitBtn4Click() {
    if (m_session.redo())
        showPicture();
}

void TFormtpbj::rb1Click() {
    ImageEnView1->setSmooth(false);
}

void TFormtpbj::rb2Click() {
    ImageEnView1->setSmooth(true);
}

void TFormtpbj::CheckBox_fitClick() {
    if (CheckBox_fit->isChecked()) {
        ImageEnView1->setAutoFit(true);
        TrackBar_ImageEn_Zoom->setEnabled(false);
        followFittedZoom();
    } else {
        ImageEnView1->setAutoFit(false);
        TrackBar_ImageEn_Zoom->setEnabled(true);
        ImageEnView1->setZoom(TrackBar_ImageEn_Zoom->value());
    }
}

void TFormtpbj::followFittedZoom() {
    if (!ImageEnView1->autoFit())
        return;
    const auto zoom = std::lround(ImageEnView1->zoom());
    const QSignalBlocker quiet(TrackBar_ImageEn_Zoom); // the view keeps the exact fit
    TrackBar_ImageEn_Zoom->setValue(int(zoom));
    CheckBox_fit->setText(QStringLiteral("自动比例(%1%)").arg(zoom));
}

void TFormtpbj::TrackBar_ImageEn_ZoomChange() {
    const int value = TrackBar_ImageEn_Zoom->value();
    ImageEnView1->setZoom(value);
    CheckBox_fit->setText(QStringLiteral("自动比例(%1%)").arg(value));
}

void TFormtpbj::BitBtn5Click() {
    QString reason;
    if (!m_session.save(m_picturePath, &reason)) {
        hooks.error(QStringLiteral("图片保存失败：%1\n%2").arg(m_picturePath, reason));
        return;
    }
    hooks.info(QStringLiteral("图片保存成功！"));
    accept();
}

void TFormtpbj::BitBtn10Click() {
    reject();
}
