// The start and browse handlers of TForm1 and the batch run they lead to.
#include "qxconv/ui/form1.h"

#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"
#include "qxconv/core/batchrunner.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/foldercheck.h"
#include "qxconv/ui/previewview.h"
#include "qxconv/ui/sourcepanel.h"
#include "qxconv/ui/statusform.h"
#include "qxconv/ui/targetpanel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Shown when the first selected file's folder equals the output folder at start; the batch is then
// refused.
const QString kSameFolderAtStart =
    QStringLiteral("源目录和存放目录相同，转换后的文件会覆盖原文件！请另选存放目录。");
// Shown after browsing to the source folder; it only warns, and the choice is kept.
const QString kSameFolderAtBrowse =
    QStringLiteral("源目录和存放目录相同，转换后的文件会覆盖原文件！");
const QString kNoOutputFolder = QStringLiteral("转换后图片存放目录不能为空！");

} // namespace

// Clicking Start while a batch runs is ignored. Select-all changes the selection, so
// ShellListView1Change runs before ConvertSelectedFiles reads the rows.
void TForm1::btnStartClick() {
    if (batchRunning())
        return;
    // An empty folder box never means the file system's root.
    if (GroupBox1->edtOutputFolder->text().trimmed().isEmpty()) {
        hooks.info(kNoOutputFolder);
        return;
    }
    btnSelectAllClick();
    ConvertSelectedFiles(); // makes the whole output path when it is missing
}

void TForm1::btnBrowseClick() {
    // An empty answer from the folder picker changes nothing.
    const QString chosen = chooseFolder(FOutputFolder);
    if (chosen.isEmpty())
        return;
    FOutputFolder = chosen;
    // The box gets native separators and a trailing backslash; FOutputFolder keeps the path
    // exactly as chosen.
    GroupBox1->edtOutputFolder->setText(
        Qxconv::WithTrailingBackslash(QDir::toNativeSeparators(chosen)));
    if (Qxconv::isSameFolder(FSourceFolder, FOutputFolder))
        hooks.info(kSameFolderAtBrowse);
}

bool TForm1::batchRunning() const {
    return runner->isRunning();
}

void TForm1::ConvertSelectedFiles() {
    if (batchRunning())
        return;
    Qxconv::BatchRequest request;
    request.items = GroupBox2->items();
    int selected = 0;
    for (const Qxconv::BatchItem& item : request.items) {
        // selected++ == 0 holds only for the first selected item, so that item alone sets
        // FCurrentFile and FSourceFolder.
        if (item.selected && selected++ == 0) {
            FCurrentFile = item.path;
            FSourceFolder = Qxconv::WithTrailingBackslash(QFileInfo(item.path).absolutePath());
        }
    }
    // No selected rows means no batch and no message.
    if (selected == 0)
        return;
    frmStatus->ProgressBar1->setValue(0);
    request.outputFolder = GroupBox1->edtOutputFolder->text();
    // The comparison uses the box's text, so a typed, not yet existing folder is checked as well.
    if (Qxconv::isSameFolder(FSourceFolder, request.outputFolder)) {
        hooks.info(kSameFolderAtStart);
        return;
    }
    request.options = Qxconv::toConvertOptions(GroupBox1->choices());
    if (GroupBox1->cbSaveLogFile->isChecked())
        request.logFile = m_logPath;

    // Remembered so batchDone decides about previews from the count at start.
    m_selectedAtStart = selected;
    showPreviews(selected < 2);
    frmStatus->clearLog();
    // The bar runs from 0 to selected - 1; three files give 0 to 2.
    frmStatus->ProgressBar1->setMaximum(std::max(0, selected - 1));
    frmStatus->setRunning(true);
    // UniqueConnection keeps cancel connected only once across runs.
    connect(frmStatus, &TfrmStatus::cancelRequested, runner, &Qxconv::BatchRunner::cancel,
            Qt::UniqueConnection);
    frmStatus->show();
    btnStart->setEnabled(false);
    FOutputFolder = request.outputFolder;
    runner->start(request);
}

void TForm1::batchFileDone(int position, const QStringList& lines) {
    frmStatus->appendLines(lines);
    // A negative position only appends lines and leaves the bar unchanged.
    if (position >= 0)
        frmStatus->ProgressBar1->setValue(position);
}

void TForm1::batchDone() {
    lastRun = runner->result();
    // Set by closeEvent when the window is closed during a run; close() now passes through
    // closeEvent with the batch over.
    if (m_closeWhenStopped) {
        close(); // asked to close while the batch ran
        return;
    }
    btnStart->setEnabled(true);
    frmStatus->setRunning(false);
    frmStatus->ProgressBar1->setValue(0);
    frmStatus->showCounts(lastRun.converted, lastRun.failed, lastRun.notVisited,
                          lastRun.stopReason);
    // On an error the dialog hides and the message is shown; previews and the current files stay
    // as they were.
    if (!lastRun.error.isEmpty()) {
        frmStatus->hide();
        hooks.info(lastRun.error);
        emit batchFinished();
        return;
    }
    FCurrentFile = lastRun.lastSource;
    FOutputFile = lastRun.lastOutput;
    // Previews are refreshed only for runs that began with fewer than two files.
    if (m_selectedAtStart < 2) {
        GroupBox2->SourceImageEnView->setPicture(
            Imaging::previewPicture(FCurrentFile, QSize(236, 176)));
        GroupBox1->DestImageEnView->setPicture(
            Imaging::previewPicture(FOutputFile, QSize(180, 180)));
    }
    // The output tooltip is set whenever the run produced an output, even for multi-file runs.
    if (!FOutputFile.isEmpty())
        GroupBox1->DestImageEnView->setToolTip(
            Qxconv::resultHint(Imaging::readPictureInfo(FOutputFile)));
    if (!lastRun.logError.isEmpty())
        hooks.info(QStringLiteral("转换脚本无法保存到“%1”：%2").arg(m_logPath, lastRun.logError));
    // With files left unconverted the log stays on screen for the user to read.
    if (lastRun.failed == 0 && lastRun.notVisited == 0)
        frmStatus->hide();
    emit batchFinished();
}
