#pragma once

#include "imaging/workgroup.h"

#include "widgets/messagehooks.h"

#include "drawscreen/core/winnerrowsmodel.h"
#include "drawscreen/core/winnerslist.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QPushButton;
class QTableView;
class PictureLabel;
class DbSession;
class WinnerThumbnails;

// The winners list: the winner records in a grid and as thumbnails, filtered
// by prize, with one winner's photo in large, the void of a winner and the
// clear of all results. The work on the records is WinnersList's.
class WinnersDialog : public QDialog {
    Q_OBJECT
public:
    // exec() gives this after the clear: the draw program ends.
    static constexpr int ProgramEnds = 2;

    explicit WinnersDialog(DbSession& db, QWidget* parent = nullptr);
    ~WinnersDialog() override;

    // Message boxes go through these, so tests can answer them.
    MessageHooks hooks;

    void onFirstShow();
    void onFilterChosen();
    void onShowAllClicked();
    void onGridClicked();
    void onGridDoubleClicked();
    void onVoidClicked();
    void onClearClicked();
    void onRestoreClicked(); // 恢复清除的中奖记录
    void loadThumbnails();
    // Reads the records again, keeping the chosen prize: a winner was
    // recorded or voided while the list is open.
    void refresh();
    void onExportClicked();

    QComboBox* filter() const { return m_filter; }
    QTableView* grid() const { return m_grid; }
    WinnerRowsModel* gridModel() const { return m_rows; }
    QListView* thumbnailView() const { return m_thumbnailView; }
    WinnerThumbnails* thumbnails() const { return m_thumbs; }
    QWidget* photoPanel() const;
    PictureLabel* photoView() const { return m_photoView; }
    QPushButton* voidButton() const { return m_voidButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    QPushButton* restoreButton() const { return m_restoreButton; }
    QPushButton* showAllButton() const { return m_showAllButton; }
    QPushButton* exportButton() const { return m_exportButton; }
    QLabel* logHeadLabel() const { return m_logHead; }
    int selectedThumbnail() const;
    void waitForPhoto(); // tests only

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void setupGridColumns();
    void fillFilterList();
    void showRows(const QString& filter);
    void showThumbnails();
    void selectThumbnail(int row);
    int currentRow() const;
    void photoLoaded(quint64 generation, const QImage& image);
    void showLogHead();

    DbSession& m_db;
    WinnersList m_list;
    WinnerRowsModel* m_rows = nullptr;
    WinnerThumbnails* m_thumbs = nullptr;

    QFrame* m_listPanel = nullptr;
    QLabel* m_filterLabel = nullptr;
    QComboBox* m_filter = nullptr;
    QPushButton* m_showAllButton = nullptr;
    QPushButton* m_voidButton = nullptr;
    QLabel* m_gridHint = nullptr;
    QLabel* m_escapeHint = nullptr;
    QLabel* m_spaceHint = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QListView* m_thumbnailView = nullptr;
    QFrame* m_photoPanel = nullptr;
    PictureLabel* m_photoView = nullptr;
    QPushButton* m_exportButton = nullptr;
    QLabel* m_logHead = nullptr; // the draw log's head, to read out or photograph

    bool m_shown = false;
    quint64 m_photoGeneration = 0;
    // Last member: gone first, waiting for its work.
    Imaging::WorkGroup m_photoWork{Imaging::ThreadBudget::Lane::Display, 1};
};
