#pragma once

#include <QList>
#include <QWidget>

struct SetupContext;
class PicturePreview;
class QDate;
class QLineEdit;
class QPushButton;
class RosterGrid;

// The page "照片查询编辑": roster search, name changes, deleting one
// participant, clearing the roster and opening the picture editor.
class RosterPage : public QWidget {
    Q_OBJECT
public:
    RosterPage(SetupContext& context, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_nameEdit; }
    QLineEdit* fromDateField() const { return m_fromDateEdit; }
    QLineEdit* toDateField() const { return m_toDateEdit; }
    RosterGrid* grid() const { return m_rosterGrid; }
    PicturePreview* preview() const { return m_preview; }

    // The search fields at start: no name, the last 30 days up to today.
    void presetSearch(const QDate& today);

    // Off while an import runs: the buttons that add, remove, rename or
    // change people (and their photos) are disabled and their handlers do
    // nothing; searching stays.
    void setRowChangesEnabled(bool enabled);

    void onSearchClicked();
    void onShowAllClicked();
    void onEditPictureClicked();
    void onDeleteOneClicked();
    void onClearAllClicked();
    void onRenameClicked();
    void onRestoreClicked(); // puts the last cleared roster back
    void onGridClicked();
    void onGridDoubleClicked();
    void onFromDateButtonClicked();
    void onToDateButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasRows() const;
    void showCurrentPicture();
    void rowsChanged();
    int currentRow() const;
    QVariant current(const char* column) const;
    // Shows the date picker for `field`; true when a date was chosen.
    bool pickDate(QLineEdit* field, QPushButton* trigger);

    SetupContext& m_ctx;
    RosterGrid* m_rosterGrid = nullptr;
    PicturePreview* m_preview = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_fromDateEdit = nullptr;
    QLineEdit* m_toDateEdit = nullptr;
    QPushButton* m_fromDateButton = nullptr;
    QPushButton* m_toDateButton = nullptr;
    QLineEdit* m_renamedIidEdit = nullptr;
    QList<QPushButton*> m_rowChangeButtons;
    bool m_rowChangesEnabled = true;
};
