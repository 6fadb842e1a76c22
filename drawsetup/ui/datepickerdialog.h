#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The date picker "选择日期" of the roster search fields.
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatePickerDialog(const QDate& start = QDate::currentDate(), QWidget* parent = nullptr);

    QDate date() const;

    QCalendarWidget* calendar = nullptr;
    QLabel* dateLabel = nullptr; // "2009年1月5日"
    QPushButton* prevYearButton = nullptr;
    QPushButton* nextYearButton = nullptr;
    QPushButton* prevMonthButton = nullptr;
    QPushButton* nextMonthButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* closeButton = nullptr;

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
