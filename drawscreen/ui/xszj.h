#pragma once

#include "widgets/messagehooks.h"

#include "drawscreen/core/winnerrowsmodel.h"
#include "drawscreen/core/winnerslist.h"

#include <QDialog>
#include <QThreadPool>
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
class TFormxszj : public QDialog {
    Q_OBJECT
public:
    // exec() gives this after the clear: the draw program ends.
    static constexpr int ProgramEnds = 2;

    explicit TFormxszj(DbSession& db, QWidget* parent = nullptr);
    ~TFormxszj() override;

    // Message boxes go through these, so tests can answer them.
    MessageHooks hooks;

    void FormShow();
    void ComboBox1Change();
    void BitBtn2Click();
    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void BitBtn4Click();
    void BitBtn1Click();
    void LoadWinnerThumbnails();
    // Reads the records again, keeping the chosen prize: a winner was
    // recorded or voided while the list is open.
    void refresh();
    void exportClick(); // 导出中奖姓名

    QComboBox* filter() const { return ComboBox1; }
    QTableView* grid() const { return DBGrid1; }
    WinnerRowsModel* gridModel() const { return m_rows; }
    QListView* thumbnailView() const { return ImageEnMView2; }
    WinnerThumbnails* thumbnails() const { return m_thumbs; }
    QWidget* photoPanel() const;
    PictureLabel* photoView() const { return ImageEnView1; }
    QPushButton* voidButton() const { return BitBtn4; }
    QPushButton* clearButton() const { return BitBtn1; }
    QPushButton* showAllButton() const { return BitBtn2; }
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

    DbSession& dbhouse;
    WinnersList m_list;
    WinnerRowsModel* m_rows = nullptr;
    WinnerThumbnails* m_thumbs = nullptr;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QListView* ImageEnMView2 = nullptr;
    QFrame* Panel2 = nullptr;
    PictureLabel* ImageEnView1 = nullptr;
    QPushButton* m_exportButton = nullptr;
    QLabel* m_logHead = nullptr; // the draw log's head, to read out or photograph

    bool m_shown = false;
    quint64 m_photoGeneration = 0;
    QThreadPool m_photoPool; // last member: gone first, waiting for its work
};
