#pragma once

#include <QStringList>
#include <QWidget>

struct SetupContext;
class PhotoImport;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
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
    QListWidget* thumbnails() const { return m_thumbnailWall; }
    ThumbnailLoader* thumbnailLoader() const { return m_thumbs; }
    bool importRunning() const;

    // Selecting the page: the roster is read again for the grid and the wall.
    void refreshThumbnails();
    void onImportClicked();
    void onConverterClicked();
    void onGridClicked();
    void onGridDoubleClicked();
    void onThumbnailSelected(int index);

signals:
    void importFinished();

private:
    void importDone();
    // Empties the wall and gives it one thumbnail per path, loaded meanwhile.
    void fillWall(const QStringList& paths);
    int currentRow() const;

    SetupContext& m_ctx;
    PhotoImport* m_import = nullptr;
    ThumbnailLoader* m_thumbs = nullptr;
    QPushButton* m_importButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_converterButton = nullptr;
    RosterGrid* m_rosterGrid = nullptr;
    QListWidget* m_thumbnailWall = nullptr;
};
