#pragma once

#include <QWidget>

struct SetupContext;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class RosterGrid;

// The page "导入现有照片": batch import of picture files (designed controls),
// the roster grid and thumbnail wall, and the converter launcher.
class ImportPage : public QWidget {
    Q_OBJECT
public:
    ImportPage(SetupContext& context, QWidget* parent = nullptr);

    QLabel* countLabel() const { return Label31; }
    QListWidget* thumbnails() const { return ImageEnMView2; }

    // Selecting the page: the roster is read again for the grid and the wall.
    void refreshThumbnails();
    void SpeedButton24Click();

private:
    SetupContext& m_ctx;
    QPushButton* SpeedButton8 = nullptr;
    QProgressBar* pg1 = nullptr;
    QLabel* Label31 = nullptr;
    QPushButton* SpeedButton24 = nullptr;
    RosterGrid* DBGrid2 = nullptr;
    QListWidget* ImageEnMView2 = nullptr;
};
