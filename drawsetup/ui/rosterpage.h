#pragma once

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

    QLineEdit* nameField() const { return Edit1; }
    QLineEdit* fromDateField() const { return Edit2; }
    QLineEdit* toDateField() const { return Edit5; }
    RosterGrid* grid() const { return DBGrid1; }
    PicturePreview* preview() const { return imageev2; }

    // The search fields at start: no name, the last 30 days up to today.
    void presetSearch(const QDate& today);

    void SpeedButton3Click();       // search
    void SpeedButton4Click();       // show all
    void SpeedButton5Click();       // edit the picture
    void SpeedButton6Click();       // delete one participant
    void SpeedButton7Click();       // clear the roster
    void SpeedButton22Click();      // change the name
    void SpeedButtonRestoreClick(); // puts the last cleared roster back
    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void BitBtn16Click();
    void BitBtn17Click();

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
    RosterGrid* DBGrid1 = nullptr;
    PicturePreview* imageev2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QPushButton* BitBtn17 = nullptr;
    QLineEdit* editiid = nullptr;
};
