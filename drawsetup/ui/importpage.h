#pragma once

#include "photoimport/importfile.h"
#include "photoimport/photoimport.h"

#include <QStringList>
#include <QWidget>

struct SetupContext;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QShortcut;
class RosterGrid;
class ThumbnailLoader;

// The page "导入现有照片": batch import of picture files, the roster grid and
// thumbnail wall, and the converter launcher.
class ImportPage : public QWidget {
    Q_OBJECT
public:
    ImportPage(SetupContext& context, QWidget* parent = nullptr);
    ~ImportPage() override;

    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QListWidget* thumbnails() const { return m_thumbnailWall; }
    ThumbnailLoader* thumbnailLoader() const { return m_thumbs; }
    bool importRunning() const;

    // Selecting the page: the roster is read again for the grid and the wall.
    void refreshThumbnails();
    void onImportClicked();
    // "取消" (or Esc anywhere in the window) while an import runs: it stops
    // after the file being written.
    void onCancelClicked();
    // "总数：" and the number of people in the roster.
    void refreshCount();
    void onConverterClicked();
    void onGridClicked();
    void onGridDoubleClicked();
    void onThumbnailSelected(int index);

signals:
    // While an import runs, nothing else may add or remove roster rows.
    void importStarted();
    void importFinished();

private:
    void startImport(const QStringList& files, PhotoImport::SamePicture samePicture);
    void importDone();
    // The summary; when files were left out for their content, it names them
    // and offers to import them anyway. True when that was chosen.
    bool showSummary(const ImportSummary& summary);
    // Empties the wall and gives it one thumbnail per path, loaded meanwhile.
    void fillWall(const QStringList& paths);
    int currentRow() const;

    SetupContext& m_ctx;
    PhotoImport* m_import = nullptr;
    ImportFile::Options m_options; // the running (or last) import's
    QPushButton* m_cancelButton = nullptr;
    QShortcut* m_escape = nullptr;
    ThumbnailLoader* m_thumbs = nullptr;
    QPushButton* m_importButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_converterButton = nullptr;
    RosterGrid* m_rosterGrid = nullptr;
    QListWidget* m_thumbnailWall = nullptr;
};
