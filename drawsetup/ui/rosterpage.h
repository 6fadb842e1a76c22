#pragma once

#include <QWidget>

struct SetupContext;
class PicturePreview;
class QDate;
class QLineEdit;
class QPushButton;
class RosterGrid;

// The page "照片查询编辑": roster search and editing (designed controls).
class RosterPage : public QWidget {
    Q_OBJECT
public:
    RosterPage(SetupContext& context, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return Edit1; }
    QLineEdit* fromDateField() const { return Edit2; }
    QLineEdit* toDateField() const { return Edit5; }

    // The search fields at start: no name, the last 30 days up to today.
    void presetSearch(const QDate& today);

private:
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
