// The start and browse handlers of ConverterWindow and the batch run they lead to.
#include "qxconv/ui/converterwindow.h"

#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"
#include "qxconv/core/batchrunner.h"
#include "qxconv/core/batchtext.h"
#include "qxconv/core/foldercheck.h"
#include "qxconv/ui/batchstatusdialog.h"
#include "qxconv/ui/previewview.h"
#include "qxconv/ui/sourcepanel.h"
#include "qxconv/ui/targetpanel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Shown when a batch is about to start and the first selected file's folder equals the output
// folder; the batch then does not start.
const QString kSameFolderAtStart =
    QStringLiteral("源目录和存放目录相同，转换后的文件会覆盖原文件！请另选存放目录。");
// Shown after browsing to an output folder that matches the source folder; it only warns, and the
// chosen folder is kept.
const QString kSameFolderAtBrowse =
    QStringLiteral("源目录和存放目录相同，转换后的文件会覆盖原文件！");
const QString kNoOutputFolder = QStringLiteral("转换后图片存放目录不能为空！");

} // namespace

// Start converts the whole listed folder: every row is selected first, then convertSelectedFiles
// builds and starts the batch. A click while a batch runs does nothing.
void ConverterWindow::onStartClicked() {
    if (batchRunning())
        return;
    // An empty folder box never means the file system's root.
    if (targetPanel->outputFolderEdit->text().trimmed().isEmpty()) {
        hooks.info(kNoOutputFolder);
        return;
    }
    onSelectAllClicked();
    convertSelectedFiles(); // makes the whole output path when it is missing
}

void ConverterWindow::onBrowseClicked() {
    // The picker opens at the current output folder; an empty answer leaves both the folder and
    // the box as they were.
    const QString chosen = chooseFolder(outputFolder);
    if (chosen.isEmpty())
        return;
    // outputFolder keeps the path as returned, while the box shows it with native separators and a
    // trailing backslash.
    outputFolder = chosen;
    targetPanel->outputFolderEdit->setText(
        Qxconv::WithTrailingBackslash(QDir::toNativeSeparators(chosen)));
    if (Qxconv::isSameFolder(sourceFolder, outputFolder))
        hooks.info(kSameFolderAtBrowse);
}

bool ConverterWindow::batchRunning() const {
    return runner->isRunning();
}

void ConverterWindow::convertSelectedFiles() {
    if (batchRunning())
        return;
    Qxconv::BatchRequest request;
    request.items = sourcePanel->items();
    int selected = 0;
    for (const Qxconv::BatchItem& item : request.items) {
        // The post-increment compares the old count, so only the first selected item sets
        // currentFile and sourceFolder; for rows a, b(selected), c(selected) this gives selected 2
        // and currentFile b.
        if (item.selected && selected++ == 0) {
            currentFile = item.path;
            sourceFolder = Qxconv::WithTrailingBackslash(QFileInfo(item.path).absolutePath());
        }
    }
    // With nothing selected no batch starts and no message is shown.
    if (selected == 0)
        return;
    statusDialog->progressBar->setValue(0);
    request.outputFolder = targetPanel->outputFolderEdit->text();
    // The check uses the box's text rather than outputFolder, so a typed folder that does not
    // exist yet is compared too.
    if (Qxconv::isSameFolder(sourceFolder, request.outputFolder)) {
        hooks.info(kSameFolderAtStart);
        return;
    }
    request.options = Qxconv::toConvertOptions(targetPanel->choices());
    if (targetPanel->saveLogCheck->isChecked())
        request.logFile = m_logPath;

    // Kept so batchDone knows whether the run began with previews shown, whatever the selection is
    // by then.
    m_selectedAtStart = selected;
    showPreviews(selected < 2);
    statusDialog->clearLog();
    // Positions count from 0, so 5 selected files give a range of 0 to 4.
    statusDialog->progressBar->setMaximum(std::max(0, selected - 1));
    statusDialog->setRunning(true);
    // UniqueConnection stops repeated starts from connecting cancel more than once.
    connect(statusDialog, &BatchStatusDialog::cancelRequested, runner, &Qxconv::BatchRunner::cancel,
            Qt::UniqueConnection);
    statusDialog->show();
    startButton->setEnabled(false);
    outputFolder = request.outputFolder;
    runner->start(request);
}

void ConverterWindow::batchFileDone(int position, const QStringList& lines) {
    statusDialog->appendLines(lines);
    if (position >= 0)
        statusDialog->progressBar->setValue(position);
}

void ConverterWindow::batchDone() {
    lastRun = runner->result();
    // closeEvent sets this flag when the window is closed during a run; calling close() now goes
    // through closeEvent again.
    if (m_closeWhenStopped) {
        close(); // asked to close while the batch ran
        return;
    }
    startButton->setEnabled(true);
    statusDialog->setRunning(false);
    statusDialog->progressBar->setValue(0);
    statusDialog->showCounts(lastRun.converted, lastRun.failed, lastRun.notVisited,
                             lastRun.stopReason);
    // On a batch error the dialog is hidden, the message shown, and previews, hints and the
    // current files are left untouched.
    if (!lastRun.error.isEmpty()) {
        statusDialog->hide();
        hooks.info(lastRun.error);
        emit batchFinished();
        return;
    }
    currentFile = lastRun.lastSource;
    outputFile = lastRun.lastOutput;
    // Previews are redrawn only when the run began with fewer than two files, matching
    // showPreviews at the start.
    if (m_selectedAtStart < 2) {
        sourcePanel->sourcePreview->setPicture(
            Imaging::previewPicture(currentFile, QSize(236, 176)));
        targetPanel->targetPreview->setPicture(
            Imaging::previewPicture(outputFile, QSize(180, 180)));
    }
    // The result tooltip is set for any run that produced an output, even while the views are
    // hidden.
    if (!outputFile.isEmpty())
        targetPanel->targetPreview->setToolTip(
            Qxconv::resultHint(Imaging::readPictureInfo(outputFile)));
    if (!lastRun.logError.isEmpty())
        hooks.info(QStringLiteral("转换脚本无法保存到“%1”：%2").arg(m_logPath, lastRun.logError));
    // With files left unconverted the log stays on screen for the user to read.
    if (lastRun.failed == 0 && lastRun.notVisited == 0)
        statusDialog->hide();
    emit batchFinished();
}
