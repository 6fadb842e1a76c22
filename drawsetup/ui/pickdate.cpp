#include "drawsetup/ui/pickdate.h"

#include "drawsetup/ui/widgetkit.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

TBrDateForm::TBrDateForm(const QDate& start, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BrDateForm"));
    setWindowTitle(QStringLiteral("选择日期"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(436, 264);
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setSelectedDate(start);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PrevYear = button(this, "PrevYear", QStringLiteral("上年&P"));
    NextYear = button(this, "NextYear", QStringLiteral("下年&N"));
    PrevMonth = button(this, "PrevMonth", QStringLiteral("上月&S"));
    NextMonth = button(this, "NextMonth", QStringLiteral("下月&X"));
    OkBtn = button(this, "OkBtn", QStringLiteral("确定&Y"));
    CloseBtn = button(this, "CloseBtn", QStringLiteral("关闭&C "));
    OkBtn->setDefault(true);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {PrevYear, NextYear, PrevMonth, NextMonth, OkBtn, CloseBtn})
        side->addWidget(b);
    side->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(Calendar1, 1);
    auto* l = new QHBoxLayout(this);
    l->addLayout(left, 1);
    l->addLayout(side);

    connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TBrDateForm::refreshLine);
    connect(Calendar1, &QCalendarWidget::activated, this, &QDialog::accept); // double click
    connect(PrevYear, &QPushButton::clicked, this, [this] { moveYears(-1); });
    connect(NextYear, &QPushButton::clicked, this, [this] { moveYears(1); });
    connect(PrevMonth, &QPushButton::clicked, this, [this] { moveMonths(-1); });
    connect(NextMonth, &QPushButton::clicked, this, [this] { moveMonths(1); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    refreshLine();
}

QDate TBrDateForm::date() const {
    return Calendar1->selectedDate();
}

bool TBrDateForm::moveYears(int years) {
    const QDate d = date();
    const QDate target(d.year() + years, d.month(), d.day());
    if (!target.isValid()) { // 29 February into a year without it
        emit invalidDate(QStringLiteral("日期无效！"));
        return false;
    }
    Calendar1->setSelectedDate(target);
    return true;
}

bool TBrDateForm::moveMonths(int months) {
    Calendar1->setSelectedDate(date().addMonths(months));
    return true;
}

void TBrDateForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refreshLine();
    Calendar1->setFocus();
}

void TBrDateForm::refreshLine() {
    const QDate d = date();
    Label1->setText(QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()));
}
