/*
 * TForm1 is the converter's main window: it builds a source panel and a target panel, wires their
 * widgets to its handlers, sets starting values, overlays a saved profile, and writes the profile
 * back when it closes. A selection in the file list asks the PreviewLoader for a preview; the
 * result comes back through showSourcePreview, which drops stale results and fills the size boxes.
 * The width and height boxes follow each other through coupling, whose syncing flag is set from
 * creation until the first activation and around each update the handlers make. The runner's
 * fileDone and finished signals go to batchFileDone and batchDone.
 */
#include "qxconv/ui/form1.h"

#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"
#include "qxconv/core/batchrunner.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/converterprofile.h"
#include "qxconv/core/previewloader.h"
#include "qxconv/ui/previewview.h"
#include "qxconv/ui/sourcepanel.h"
#include "qxconv/ui/statusform.h"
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

// runner and previews are created before connectHandlers connects to them, and FormCreate runs
// last. hooks and chooseFolder are plain members, so they can be replaced after construction.
TForm1::TForm1(TfrmStatus* status, const QString& profilePath, const QString& logPath,
               QWidget* parent)
    : QWidget(parent), frmStatus(status), m_profilePath(profilePath), m_logPath(logPath) {
    setWindowTitle(QStringLiteral("Tavro图片格式批量转换工具"));
    resize(880, 699);
    hooks = MessageBoxes(this, windowTitle());
    // The start folder is passed both as the dialog's caption and as the folder it opens in.
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, start, start);
    };
    runner = new Qxconv::BatchRunner(this);
    previews = new Qxconv::PreviewLoader(this);
    buildLayout();
    connectHandlers();
    FormCreate();
}

void TForm1::buildLayout() {
    GroupBox2 = new SourcePanel(this);
    GroupBox1 = new TargetPanel(this);
    btnStart = new QPushButton(QStringLiteral("开始转换"), this);
    btnStart->setToolTip(QStringLiteral("开始转换文件"));
    btnClose = new QPushButton(QStringLiteral("退出"), this);
    hintLabel = new QLabel(QStringLiteral("提示：WIN7操作系统下右键以管理员身份运行！"), this);
    hintLabel->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    // Both panels get stretch factor 1, so they share the width equally.
    auto* panels = new QHBoxLayout;
    panels->addWidget(GroupBox2, 1);
    panels->addWidget(GroupBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hintLabel, 1);
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
}

void TForm1::connectHandlers() {
    TargetPanel* t = GroupBox1;
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
    connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);
    connect(GroupBox2->btnSelectAll, &QPushButton::clicked, this, &TForm1::btnSelectAllClick);
    connect(t->btnBrowse, &QPushButton::clicked, this, &TForm1::btnBrowseClick);
    connect(t->edtOutputFolder, &QLineEdit::textChanged, this, &TForm1::edtOutputFolderChange);
    connect(t->edtWidth, &QSpinBox::valueChanged, this, &TForm1::edtWidthChange);
    connect(t->edtHeight, &QSpinBox::valueChanged, this, &TForm1::edtHeightChange);
    connect(t->TrackBar2, &QSlider::valueChanged, this, &TForm1::TrackBar2Change);
    QTreeView* list = GroupBox2->ShellListView1;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TForm1::ShellListView1Change);
    connect(list, &QTreeView::clicked, this, &TForm1::ShellListView1Click);
    // Previews arrive asynchronously as signals; showSourcePreview ignores those for files no
    // longer selected.
    connect(previews, &Qxconv::PreviewLoader::loaded, this, &TForm1::showSourcePreview);
    connect(runner, &Qxconv::BatchRunner::fileDone, this, &TForm1::batchFileDone);
    connect(runner, &Qxconv::BatchRunner::finished, this, &TForm1::batchDone);
}

void TForm1::FormCreate() {
    GroupBox1->cmbOutputTypeFilter->setCurrentIndex(4);
    GroupBox2->edtInputFilename->setText(QStringLiteral("*.bmp"));
    // Both folders start at the home folder, with a trailing backslash.
    FSourceFolder = FOutputFolder = Qxconv::WithTrailingBackslash(QDir::homePath());
    GroupBox2->InputFolderLabel->setText(QStringLiteral("源目录：") + FSourceFolder);
    GroupBox2->setFolder(QDir::homePath());
    // syncing stays set while the profile's sizes are written to the boxes, and is cleared by
    // FormActivate on the first window activation.
    coupling.syncing = true;
    // 640 by 480 serves as the proportion until a preview supplies a picture's upright size.
    coupling.setReference(640, 480);
    GroupBox2->SourceImageEnView->clear();
    GroupBox1->DestImageEnView->clear();
    applyProfile();
}

void TForm1::applyProfile() {
    // The profile's position is applied at once; its window state is only stored, for showAsSaved
    // and showEvent to use.
    const Qxconv::ConverterProfile p = Qxconv::ConverterProfile::load(m_profilePath);
    move(p.left, p.top);
    m_savedState = p.windowState;
    TargetPanel* t = GroupBox1;
    t->cbAspectRatio->setChecked(p.aspectRatio);
    t->cbDither->setChecked(p.dither);
    t->cbQuantize->setChecked(p.quantize);
    t->cbResizeOutput->setChecked(p.resizeOutput);
    t->cmbOutputColor->setCurrentIndex(p.outputColor);
    t->edtWidth->setValue(p.width);
    t->edtHeight->setValue(p.height);
    t->edtOutputFolder->setText(p.outputFolder);
}

// The encoding matches FormDestroy: 2 maximized, 1 minimized, any other value a normal show.
void TForm1::showAsSaved() {
    if (m_savedState == 2)
        showMaximized();
    else if (m_savedState == 1)
        showMinimized();
    else
        show();
}

void TForm1::FormActivate() {
    coupling.syncing = false;
}

// m_saved ensures the profile is written at most once, even if closeEvent gets this far again.
// Every value is read from the current widgets, not from the profile loaded at start.
void TForm1::FormDestroy() {
    if (m_saved)
        return;
    m_saved = true;
    Qxconv::ConverterProfile p;
    p.left = x();
    p.top = y();
    // A window that reports both states is stored as maximized.
    p.windowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const TargetPanel* t = GroupBox1;
    p.aspectRatio = t->cbAspectRatio->isChecked();
    p.dither = t->cbDither->isChecked();
    p.quantize = t->cbQuantize->isChecked();
    p.resizeOutput = t->cbResizeOutput->isChecked();
    p.outputColor = t->cmbOutputColor->currentIndex();
    p.width = t->edtWidth->value();
    p.height = t->edtHeight->value();
    p.outputFolder = t->edtOutputFolder->text();
    p.save(m_profilePath);
}

// Every activation clears coupling.syncing before Qt handles the event.
bool TForm1::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

void TForm1::showEvent(QShowEvent* e) {
    // Centring happens only on the first show, and only when the saved state is normal; in that
    // case it replaces the position taken from the profile.
    if (!m_centred && m_savedState == 0) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    m_centred = true;
    QWidget::showEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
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
    // The pending preview load is cancelled and the status window closed before the profile is
    // saved.
    previews->cancel();
    if (frmStatus)
        frmStatus->close();
    FormDestroy();
    QWidget::closeEvent(e);
}

void TForm1::btnCloseClick() {
    close();
}

void TForm1::btnSelectAllClick() {
    GroupBox2->ShellListView1->selectAll();
}

// Only text naming an existing folder updates FOutputFolder, so a half-typed path leaves the
// previous value. A batch reads the box itself.
void TForm1::edtOutputFolderChange() {
    const QString text = GroupBox1->edtOutputFolder->text();
    if (QFileInfo(text).isDir())
        FOutputFolder = text;
}

void TForm1::showPreviews(bool visible) {
    GroupBox2->SourceImageEnView->setVisible(visible);
    GroupBox1->DestImageEnView->setVisible(visible);
}

// Both views are cleared first. With two or more files selected they stay hidden, the name box
// shows the wildcard and the label the count. With one file its name is shown and a preview is
// requested if the path is a file; otherwise any pending load is cancelled.
void TForm1::ShellListView1Change() {
    const int selected = GroupBox2->selectedCount();
    showPreviews(selected < 2);
    GroupBox2->SourceImageEnView->clear();
    GroupBox1->DestImageEnView->clear();
    if (selected >= 2) {
        GroupBox2->edtInputFilename->setText(QStringLiteral("*.*"));
        GroupBox2->InputFolderLabel->setText(
            QStringLiteral("源目录：已选择 %1 个文件").arg(selected));
        return;
    }
    if (selected == 1) {
        FCurrentFile = GroupBox2->firstSelectedPath();
        GroupBox2->edtInputFilename->setText(QFileInfo(FCurrentFile).fileName());
    }
    GroupBox2->InputFolderLabel->setText(QStringLiteral("源目录：") + FSourceFolder);
    if (selected == 1 && QFileInfo(FCurrentFile).isFile())
        previews->load(FCurrentFile, QSize(236, 176)); // decoded off the window's thread
    else
        previews->cancel();
}

// The preview of the file selected last: its picture, its description and,
// when it can be shown, its upright size in the size boxes.
void TForm1::showSourcePreview(const Qxconv::SourcePreview& p) {
    // A result for a file other than FCurrentFile, or one arriving when the selection is no longer
    // a single item, is dropped without emitting previewShown.
    if (p.path != FCurrentFile || GroupBox2->selectedCount() != 1)
        return;
    PreviewView* view = GroupBox2->SourceImageEnView;
    // Invalid info shows only its error; valid info without an image adds the reason to the
    // description; only a real picture updates the view and the size boxes.
    if (!p.info.valid) {
        view->setToolTip(QStringLiteral("源图片\n") + p.info.error);
    } else if (p.preview.image.isNull()) {
        view->setToolTip(Qxconv::sourceHint(p.info) + QStringLiteral("\n") + p.preview.reason);
    } else {
        view->setPicture(p.preview.image);
        view->setToolTip(Qxconv::sourceHint(p.info));
        // The reference is set before the boxes change, so the coupled updates use the new
        // proportion; a 1200 by 800 upright picture puts 1200 and 800 in the boxes.
        coupling.setReference(p.preview.upright.width(), p.preview.upright.height());
        GroupBox1->edtWidth->setValue(p.preview.upright.width());
        GroupBox1->edtHeight->setValue(p.preview.upright.height());
    }
    emit previewShown();
}

bool TForm1::previewLoading() const {
    return previews->isLoading();
}

// A click on a folder sets FSourceFolder to the panel's listed folder, not the clicked one. The
// label shows the clicked path's parent, shortened in the middle to 70 characters, and the file
// count is updated only for files.
void TForm1::ShellListView1Click() {
    const QString path = GroupBox2->firstSelectedPath();
    if (path.isEmpty())
        return;
    const bool folder = GroupBox2->isFolder(path);
    if (folder)
        FSourceFolder = GroupBox2->folder();
    GroupBox2->InputFolderLabel->setText(
        Qxconv::ShortenMiddle(QStringLiteral("源目录：") + QFileInfo(path).absolutePath(), 70));
    if (!folder)
        GroupBox2->SelectedFilesLabel->setText(
            QStringLiteral("已选择文件：%1").arg(GroupBox2->selectedCount()));
}

// An empty result leaves the height as it is. syncing is raised while setValue re-enters
// edtHeightChange through valueChanged, and lowered afterwards.
void TForm1::edtWidthChange() {
    const auto height = coupling.heightForWidth(GroupBox1->edtWidth->value(),
                                                GroupBox1->cbAspectRatio->isChecked());
    if (!height)
        return;
    coupling.syncing = true;
    GroupBox1->edtHeight->setValue(*height);
    coupling.syncing = false;
}

void TForm1::edtHeightChange() {
    const auto width = coupling.widthForHeight(GroupBox1->edtHeight->value(),
                                               GroupBox1->cbAspectRatio->isChecked());
    if (!width)
        return;
    coupling.syncing = true;
    GroupBox1->edtWidth->setValue(*width);
    coupling.syncing = false;
}

// The slider's value becomes the step of both size boxes, and is shown at once as a tooltip at the
// cursor.
void TForm1::TrackBar2Change() {
    const int step = GroupBox1->TrackBar2->value();
    const QString text = QString::number(step);
    GroupBox1->TrackBar2->setToolTip(text);
    QToolTip::showText(QCursor::pos(), text, GroupBox1->TrackBar2);
    GroupBox1->edtWidth->setSingleStep(step);
    GroupBox1->edtHeight->setSingleStep(step);
}
