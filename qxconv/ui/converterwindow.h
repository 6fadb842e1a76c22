#pragma once

#include "qxconv/core/batchconverter.h"
#include "qxconv/core/sizecoupling.h"
#include "widgets/messagehooks.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
namespace Qxconv {
class BatchRunner;
class PreviewLoader;
struct SourcePreview;
} // namespace Qxconv
class SourcePanel;
class TargetPanel;
class BatchStatusDialog;

// The converter's main window: the source list on the left, the target
// choices on the right, and the start button. Batches and previews run off
// the window's thread; the window stays responsive throughout.
class ConverterWindow : public QWidget {
    Q_OBJECT
public:
    ConverterWindow(BatchStatusDialog* status, const QString& profilePath, const QString& logPath,
                    QWidget* parent = nullptr);

    void showAsSaved(); // shows the window in the state kept in the profile

    void setStartValues(); // the defaults, then the profile
    void onActivated();    // from now on the size boxes follow each other
    void saveProfile();    // once, as the window closes
    void onCloseClicked();
    void onSelectAllClicked();
    void onStartClicked();
    void onBrowseClicked();
    void onOutputFolderEdited();
    void onSourceSelectionChanged();
    void onSourceItemClicked();
    void onWidthChanged();
    void onHeightChanged();
    void onSizeStepChanged();
    void convertSelectedFiles();

    bool batchRunning() const;
    bool previewLoading() const;

    SourcePanel* sourcePanel;
    TargetPanel* targetPanel;
    QPushButton* startButton;
    QPushButton* closeButton;
    QLabel* hintLabel;
    BatchStatusDialog* statusDialog;

    QString sourceFolder;
    QString outputFolder;
    QString currentFile;
    QString outputFile;
    Qxconv::SizeCoupling coupling; // width and height kept in proportion

    Qxconv::BatchResult lastRun;
    Qxconv::BatchRunner* runner;
    Qxconv::PreviewLoader* previews;
    // Replaceable so tests can answer the dialogs.
    MessageHooks hooks; // information
    std::function<QString(const QString& start)> chooseFolder;

signals:
    void previewShown(); // the source preview asked for last has arrived
    void batchFinished();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildLayout();
    void connectHandlers();
    void applyProfile();
    void showPreviews(bool visible);
    void showSourcePreview(const Qxconv::SourcePreview& preview);
    void batchFileDone(int position, const QStringList& lines);
    void batchDone();

    QString m_profilePath;
    QString m_logPath;
    int m_savedState = 0;
    bool m_centred = false;
    bool m_closeWhenStopped = false; // a close waits for the running batch to stop
    bool m_saved = false;
    int m_selectedAtStart = 0;
};
