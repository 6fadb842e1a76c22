#include "drawsetup/ui/prizepage.h"

#include "datastore/dberror.h"
#include "drawsetup/ui/keyfilter.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace WidgetKit;

PrizePage::PrizePage(SetupContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_prizes(context.db) {
    Edit12 = edit(this, "Edit12");
    Edit13 = edit(this, "Edit13");
    Edit16 = edit(this, "Edit16");
    NumberKeyFilter::install(Edit13, {/*beep*/ true, /*minus*/ false, Edit16});
    connect(Edit12, &QLineEdit::returnPressed, this, [this] { Edit13->setFocus(); });

    SpeedButton16 = button(this, "SpeedButton16", QStringLiteral("新增"));
    SpeedButton17 = button(this, "SpeedButton17", QStringLiteral("删除"));
    SpeedButton18 = button(this, "SpeedButton18", QStringLiteral("上移"));
    SpeedButton19 = button(this, "SpeedButton19", QStringLiteral("下移"));

    list1 = new QTableWidget(0, 3, this);
    list1->setObjectName(QStringLiteral("list1"));
    list1->setHorizontalHeaderLabels(
        {QStringLiteral("奖项名称"), QStringLiteral("获奖人数"), QStringLiteral("奖品名称")});
    list1->setColumnWidth(0, 260);
    list1->setColumnWidth(1, 120);
    list1->setColumnWidth(2, 320);
    list1->verticalHeader()->hide();
    list1->setShowGrid(true);
    list1->setSelectionBehavior(QAbstractItemView::SelectRows);
    list1->setSelectionMode(QAbstractItemView::SingleSelection);
    list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list1->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(16);
    list1->setFont(f);

    auto* fields = new QHBoxLayout;
    fields->addWidget(label(this, QStringLiteral("奖项名称")));
    fields->addWidget(Edit12, 2);
    fields->addWidget(label(this, QStringLiteral("奖项人数")));
    fields->addWidget(Edit13, 1);
    fields->addWidget(label(this, QStringLiteral("奖品名称")));
    fields->addWidget(Edit16, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(buttons);
    page->addWidget(list1, 1);

    connect(list1, &QTableWidget::cellClicked, this, &PrizePage::list1Click);
    connect(SpeedButton16, &QPushButton::clicked, this, &PrizePage::SpeedButton16Click);
    connect(SpeedButton17, &QPushButton::clicked, this, &PrizePage::SpeedButton17Click);
    connect(SpeedButton18, &QPushButton::clicked, this, &PrizePage::SpeedButton18Click);
    connect(SpeedButton19, &QPushButton::clicked, this, &PrizePage::SpeedButton19Click);
}

void PrizePage::loadPage() {
    m_prizes.load();
    showList(-1);
}

int PrizePage::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = list1->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void PrizePage::showList(int selectRow) {
    const PrizeList& list = m_prizes.list();
    list1->clearSelection();
    list1->setRowCount(list.size());
    for (int r = 0; r < list.size(); ++r) {
        const QStringList cells{list[r].caption, list[r].count, list[r].goods};
        for (int c = 0; c < cells.size(); ++c)
            list1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (selectRow >= 0 && selectRow < list.size()) {
        list1->selectRow(selectRow);
        list1->scrollToItem(list1->item(selectRow, 0));
    }
}

void PrizePage::clearFields() {
    Edit16->clear();
    Edit12->clear();
    Edit13->clear();
    Edit12->setFocus();
}

void PrizePage::list1Click() {
    const int row = selectedRow();
    if (row < 0)
        return;
    Edit12->setText(list1->item(row, 0)->text());
    Edit13->setText(list1->item(row, 1)->text());
    Edit16->setText(list1->item(row, 2)->text());
}

void PrizePage::SpeedButton16Click() {
    saveEdits();
}

bool PrizePage::hasUnsavedEdits() const {
    const PrizeEntry typed{Edit12->text(), Edit13->text(), Edit16->text()};
    if (typed.caption.isEmpty() && typed.count.isEmpty() && typed.goods.isEmpty())
        return false;
    for (const PrizeEntry& e : m_prizes.list()) {
        if (e.caption == typed.caption && e.count == typed.count && e.goods == typed.goods)
            return false; // a listed prize picked for a look
    }
    return true;
}

bool PrizePage::saveEdits() {
    const int keep = selectedRow();
    const PrizeEntry entry{Edit12->text(), Edit13->text(), Edit16->text()};
    try {
        const QString refused = m_prizes.add(entry);
        if (!refused.isEmpty()) {
            m_ctx.hooks.info(refused);
            return false;
        }
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return false;
    }
    showList(keep);
    clearFields();
    const QString warning = PrizeSettings::warningFor(entry);
    if (!warning.isEmpty())
        m_ctx.hooks.info(warning);
    return true;
}

void PrizePage::SpeedButton17Click() {
    try {
        const QString question = m_prizes.removeQuestion(selectedRow());
        if (!question.isEmpty() && !m_ctx.hooks.confirm(question))
            return;
        m_prizes.remove(selectedRow());
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return;
    }
    showList(-1);
    clearFields();
}

void PrizePage::moveSelected(MoveDirection direction) {
    int row = selectedRow();
    try {
        row = m_prizes.move(row, direction);
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
    showList(row);
    list1->setFocus();
}

void PrizePage::SpeedButton18Click() {
    moveSelected(MoveDirection::Up);
}

void PrizePage::SpeedButton19Click() {
    moveSelected(MoveDirection::Down);
}
