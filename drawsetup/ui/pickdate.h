#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The date picker "选择日期" of the roster search fields.
class TBrDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrDateForm(const QDate& start = QDate::currentDate(), QWidget* parent = nullptr);

    QDate date() const;

    QCalendarWidget* Calendar1 = nullptr;
    QLabel* Label1 = nullptr; // "2009年1月5日"
    QPushButton* PrevYear = nullptr;
    QPushButton* NextYear = nullptr;
    QPushButton* PrevMonth = nullptr;
    QPushButton* NextMonth = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // False (the date unchanged) when the target day does not exist.
    bool moveYears(int years);
    bool moveMonths(int months);

signals:
    void invalidDate(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshLine();
};
