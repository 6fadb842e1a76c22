#include "qxconv/ui/converterwindow.h"

#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"
#include "qxconv/core/batchrunner.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/converterprofile.h"
#include "qxconv/core/previewloader.h"
#include "qxconv/core/targetchoices.h"
#include "qxconv/ui/batchstatusdialog.h"
#include "qxconv/ui/previewview.h"
#include "qxconv/ui/sourcepanel.h"
#include "qxconv/ui/targetpanel.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

ConverterWindow::ConverterWindow(BatchStatusDialog* status, const QString& profilePath,
                                 const QString& logPath, QWidget* parent)
    : QWidget(parent), statusDialog(status), m_profilePath(profilePath), m_logPath(logPath) {
    setWindowTitle(QStringLiteral("Tavro图片格式批量转换工具"));
    resize(880, 699);
    hooks = MessageBoxes(this, windowTitle());
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, start, start);
    };
    runner = new Qxconv::BatchRunner(this);
    previews = new Qxconv::PreviewLoader(this);
    buildLayout();
    connectHandlers();
    setStartValues();
}

void ConverterWindow::buildLayout() {
    sourcePanel = new SourcePanel(this);
    targetPanel = new TargetPanel(this);
    startButton = new QPushButton(QStringLiteral("开始转换"), this);
    startButton->setToolTip(QStringLiteral("开始转换文件"));
    closeButton = new QPushButton(QStringLiteral("退出"), this);
    // Windows only: the converter writes beside itself in a protected folder.
    hintLabel = new QLabel(this);
#ifdef Q_OS_WIN
    hintLabel->setText(QStringLiteral("提示：WIN7操作系统下右键以管理员身份运行！"));
#endif
    hintLabel->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    auto* panels = new QHBoxLayout;
    panels->addWidget(sourcePanel, 1);
    panels->addWidget(targetPanel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hintLabel, 1);
    buttons->addWidget(startButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
}

void ConverterWindow::connectHandlers() {
    TargetPanel* t = targetPanel;
    connect(closeButton, &QPushButton::clicked, this, &ConverterWindow::onCloseClicked);
    connect(startButton, &QPushButton::clicked, this, &ConverterWindow::onStartClicked);
    connect(sourcePanel->selectAllButton, &QPushButton::clicked, this,
            &ConverterWindow::onSelectAllClicked);
    connect(t->browseButton, &QPushButton::clicked, this, &ConverterWindow::onBrowseClicked);
    connect(t->outputFolderEdit, &QLineEdit::textChanged, this,
            &ConverterWindow::onOutputFolderEdited);
    connect(t->widthSpin, &QSpinBox::valueChanged, this, &ConverterWindow::onWidthChanged);
    connect(t->heightSpin, &QSpinBox::valueChanged, this, &ConverterWindow::onHeightChanged);
    connect(t->sizeStepSlider, &QSlider::valueChanged, this, &ConverterWindow::onSizeStepChanged);
    QTreeView* list = sourcePanel->fileList;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ConverterWindow::onSourceSelectionChanged);
    connect(list, &QTreeView::clicked, this, &ConverterWindow::onSourceItemClicked);
    connect(previews, &Qxconv::PreviewLoader::loaded, this, &ConverterWindow::showSourcePreview);
    connect(runner, &Qxconv::BatchRunner::fileDone, this, &ConverterWindow::batchFileDone);
    connect(runner, &Qxconv::BatchRunner::finished, this, &ConverterWindow::batchDone);
}

void ConverterWindow::setStartValues() {
    targetPanel->outputTypeCombo->setCurrentIndex(Qxconv::kDefaultOutputType);
    sourcePanel->fileNameEdit->setText(QStringLiteral("*.*")); // every picture type
    sourceFolder = outputFolder = Qxconv::WithTrailingBackslash(QDir::homePath());
    sourcePanel->sourceFolderLabel->setText(QStringLiteral("源目录：") + sourceFolder);
    sourcePanel->setFolder(QDir::homePath());
    coupling.syncing = true;
    coupling.setReference(640, 480);
    sourcePanel->sourcePreview->clear();
    targetPanel->targetPreview->clear();
    applyProfile();
}

void ConverterWindow::applyProfile() {
    const Qxconv::ConverterProfile p = Qxconv::ConverterProfile::load(m_profilePath);
    move(p.left, p.top);
    m_savedState = p.windowState;
    TargetPanel* t = targetPanel;
    t->keepAspectCheck->setChecked(p.aspectRatio);
    t->ditherCheck->setChecked(p.dither);
    t->quantizeCheck->setChecked(p.quantize);
    t->resizeOutputCheck->setChecked(p.resizeOutput);
    t->outputColorCombo->setCurrentIndex(p.outputColor);
    t->widthSpin->setValue(p.width);
    t->heightSpin->setValue(p.height);
    t->outputFolderEdit->setText(p.outputFolder);
}

void ConverterWindow::showAsSaved() {
    if (m_savedState == 2)
        showMaximized();
    else if (m_savedState == 1)
        showMinimized();
    else
        show();
}

void ConverterWindow::onActivated() {
    coupling.syncing = false;
}

void ConverterWindow::saveProfile() {
    if (m_saved)
        return;
    m_saved = true;
    Qxconv::ConverterProfile p;
    p.left = x();
    p.top = y();
    p.windowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const TargetPanel* t = targetPanel;
    p.aspectRatio = t->keepAspectCheck->isChecked();
    p.dither = t->ditherCheck->isChecked();
    p.quantize = t->quantizeCheck->isChecked();
    p.resizeOutput = t->resizeOutputCheck->isChecked();
    p.outputColor = t->outputColorCombo->currentIndex();
    p.width = t->widthSpin->value();
    p.height = t->heightSpin->value();
    p.outputFolder = t->outputFolderEdit->text();
    p.save(m_profilePath);
}

bool ConverterWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        onActivated();
    return QWidget::event(e);
}

void ConverterWindow::showEvent(QShowEvent* e) {
    if (!m_centred && m_savedState == 0) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    m_centred = true;
    QWidget::showEvent(e);
}

void ConverterWindow::closeEvent(QCloseEvent* e) {
    // Quitting ends the program: a running batch stops after its current
    // file, and the status window goes with the main window.
    if (runner->isRunning()) {
        // The batch stops after its current file; the window closes when it
        // has, and takes no input meanwhile.
        runner->cancel();
        m_closeWhenStopped = true;
        setEnabled(false);
        e->ignore();
        return;
    }
    previews->cancel();
    if (statusDialog)
        statusDialog->close();
    saveProfile();
    QWidget::closeEvent(e);
}

void ConverterWindow::onCloseClicked() {
    close();
}

void ConverterWindow::onSelectAllClicked() {
    sourcePanel->fileList->selectAll();
}

void ConverterWindow::onOutputFolderEdited() {
    const QString text = targetPanel->outputFolderEdit->text();
    if (QFileInfo(text).isDir())
        outputFolder = text;
}

void ConverterWindow::showPreviews(bool visible) {
    sourcePanel->sourcePreview->setVisible(visible);
    targetPanel->targetPreview->setVisible(visible);
}

void ConverterWindow::onSourceSelectionChanged() {
    const int selected = sourcePanel->selectedCount();
    showPreviews(selected < 2);
    sourcePanel->sourcePreview->clear();
    targetPanel->targetPreview->clear();
    if (selected >= 2) {
        sourcePanel->fileNameEdit->setText(QStringLiteral("*.*"));
        sourcePanel->sourceFolderLabel->setText(
            QStringLiteral("源目录：已选择 %1 个文件").arg(selected));
        return;
    }
    if (selected == 1) {
        currentFile = sourcePanel->firstSelectedPath();
        sourcePanel->fileNameEdit->setText(QFileInfo(currentFile).fileName());
    }
    sourcePanel->sourceFolderLabel->setText(QStringLiteral("源目录：") + sourceFolder);
    if (selected == 1 && QFileInfo(currentFile).isFile())
        previews->load(currentFile, QSize(236, 176)); // decoded off the window's thread
    else
        previews->cancel();
}

// The preview of the file selected last: its picture, its description and,
// when it can be shown, its upright size in the size boxes.
void ConverterWindow::showSourcePreview(const Qxconv::SourcePreview& p) {
    if (p.path != currentFile || sourcePanel->selectedCount() != 1)
        return;
    PreviewView* view = sourcePanel->sourcePreview;
    if (!p.info.valid) {
        view->setToolTip(QStringLiteral("源图片\n") + p.info.error);
    } else if (p.preview.image.isNull()) {
        view->setToolTip(Qxconv::sourceHint(p.info) + QStringLiteral("\n") + p.preview.reason);
    } else {
        view->setPicture(p.preview.image);
        view->setToolTip(Qxconv::sourceHint(p.info));
        coupling.setReference(p.preview.upright.width(), p.preview.upright.height());
        targetPanel->widthSpin->setValue(p.preview.upright.width());
        targetPanel->heightSpin->setValue(p.preview.upright.height());
    }
    emit previewShown();
}

bool ConverterWindow::previewLoading() const {
    return previews->isLoading();
}

void ConverterWindow::onSourceItemClicked() {
    const QString path = sourcePanel->firstSelectedPath();
    if (path.isEmpty())
        return;
    const bool folder = sourcePanel->isFolder(path);
    if (folder)
        sourceFolder = sourcePanel->folder();
    sourcePanel->sourceFolderLabel->setText(
        Qxconv::ShortenMiddle(QStringLiteral("源目录：") + QFileInfo(path).absolutePath(), 70));
    if (!folder)
        sourcePanel->selectedFilesLabel->setText(
            QStringLiteral("已选择文件：%1").arg(sourcePanel->selectedCount()));
}

void ConverterWindow::onWidthChanged() {
    const auto height = coupling.heightForWidth(targetPanel->widthSpin->value(),
                                                targetPanel->keepAspectCheck->isChecked());
    if (!height)
        return;
    coupling.syncing = true;
    targetPanel->heightSpin->setValue(*height);
    coupling.syncing = false;
}

void ConverterWindow::onHeightChanged() {
    const auto width = coupling.widthForHeight(targetPanel->heightSpin->value(),
                                               targetPanel->keepAspectCheck->isChecked());
    if (!width)
        return;
    coupling.syncing = true;
    targetPanel->widthSpin->setValue(*width);
    coupling.syncing = false;
}

void ConverterWindow::onSizeStepChanged() {
    const int step = targetPanel->sizeStepSlider->value();
    const QString text = QString::number(step);
    targetPanel->sizeStepSlider->setToolTip(text);
    QToolTip::showText(QCursor::pos(), text, targetPanel->sizeStepSlider);
    targetPanel->widthSpin->setSingleStep(step);
    targetPanel->heightSpin->setSingleStep(step);
}
