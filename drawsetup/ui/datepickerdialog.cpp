/*
 * Builds the modal date picker: a calendar starting at the given date with Sunday first, a label
 * above it spelling the selected date as year, month and day, and a column of buttons. The buttons
 * move the selection by a year or a month, or accept or reject the dialog. date reads the
 * calendar's selection. The label follows it through selectionChanged and is refreshed each time
 * the dialog is shown.
 */
#include "drawsetup/ui/datepickerdialog.h"

#include "drawsetup/ui/widgetkit.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

DatePickerDialog::DatePickerDialog(const QDate& start, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("datePickerDialog"));
    setWindowTitle(QStringLiteral("选择日期"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(436, 264);
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setSelectedDate(start);
    dateLabel = new QLabel(this);
    dateLabel->setObjectName(QStringLiteral("dateLabel"));
    prevYearButton = button(this, "prevYearButton", QStringLiteral("上年&P"));
    nextYearButton = button(this, "nextYearButton", QStringLiteral("下年&N"));
    prevMonthButton = button(this, "prevMonthButton", QStringLiteral("上月&S"));
    nextMonthButton = button(this, "nextMonthButton", QStringLiteral("下月&X"));
    okButton = button(this, "okButton", QStringLiteral("确定&Y"));
    closeButton = button(this, "closeButton", QStringLiteral("关闭&C "));
    // As the default button, OK is pressed when Enter is hit in the dialog.
    okButton->setDefault(true);
    auto* side = new QVBoxLayout;
    for (QPushButton* b :
         {prevYearButton, nextYearButton, prevMonthButton, nextMonthButton, okButton, closeButton})
        side->addWidget(b);
    side->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(dateLabel);
    left->addWidget(calendar, 1);
    auto* l = new QHBoxLayout(this);
    l->addLayout(left, 1);
    l->addLayout(side);

    connect(calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::refreshLine);
    connect(calendar, &QCalendarWidget::activated, this, &QDialog::accept); // double click
    connect(prevYearButton, &QPushButton::clicked, this, [this] { moveYears(-1); });
    connect(nextYearButton, &QPushButton::clicked, this, [this] { moveYears(1); });
    connect(prevMonthButton, &QPushButton::clicked, this, [this] { moveMonths(-1); });
    connect(nextMonthButton, &QPushButton::clicked, this, [this] { moveMonths(1); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The start date was set before selectionChanged was connected, so the label is filled here by
    // hand.
    refreshLine();
}

QDate DatePickerDialog::date() const {
    return calendar->selectedDate();
}

bool DatePickerDialog::moveYears(int years) {
    const QDate d = date();
    // Keeps the same month and day in the other year. From 29 February 2024, one year on asks for
    // 29 February 2025, which is invalid, so the message is emitted and the selection stays.
    const QDate target(d.year() + years, d.month(), d.day());
    if (!target.isValid()) { // 29 February into a year without it
        emit invalidDate(QStringLiteral("日期无效！"));
        return false;
    }
    calendar->setSelectedDate(target);
    return true;
}

bool DatePickerDialog::moveMonths(int months) {
    // addMonths falls back to the month's last day, so this never fails: 31 January plus one month
    // gives the last day of February.
    calendar->setSelectedDate(date().addMonths(months));
    return true;
}

void DatePickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refreshLine();
    // Focus on the calendar lets the arrow keys move the date at once.
    calendar->setFocus();
}

void DatePickerDialog::refreshLine() {
    const QDate d = date();
    dateLabel->setText(QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()));
}
