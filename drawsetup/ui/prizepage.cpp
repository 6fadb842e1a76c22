#include "drawsetup/ui/prizepage.h"

#include "datastore/prizestore.h"
#include "drawsetup/ui/keyfilter.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace WidgetKit;

PrizePage::PrizePage(SetupContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_prizes(context.db) {
    m_nameEdit = edit(this, "nameEdit");
    m_countEdit = edit(this, "countEdit");
    m_goodsEdit = edit(this, "goodsEdit");
    m_perPressBox = new QSpinBox(this);
    m_perPressBox->setObjectName(QStringLiteral("perPressBox"));
    m_perPressBox->setRange(1, PrizeDef::kMaxPerPress);
    m_perPressBox->setToolTip(QStringLiteral("大奖每次抽 1 人；人数多的奖项可以每按一次抽出多人"
                                             "（1 到 50，不超过奖项人数）。"));
    NumberKeyFilter::install(m_countEdit, {/*beep*/ true, /*minus*/ false, m_goodsEdit});
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] { m_countEdit->setFocus(); });

    m_addButton = button(this, "addButton", QStringLiteral("新增"));
    m_changeButton = button(this, "changeButton", QStringLiteral("修改"));
    m_changeButton->setToolTip(
        QStringLiteral("把选中的奖项改成上面填写的内容，抽奖顺序和已抽出的中奖者不变"));
    m_changeButton->setEnabled(false);
    m_deleteButton = button(this, "deleteButton", QStringLiteral("删除"));
    m_moveUpButton = button(this, "moveUpButton", QStringLiteral("上移"));
    m_moveDownButton = button(this, "moveDownButton", QStringLiteral("下移"));

    m_prizeList = new QTableWidget(0, 4, this);
    m_prizeList->setObjectName(QStringLiteral("prizeList"));
    m_prizeList->setHorizontalHeaderLabels({QStringLiteral("奖项名称"), QStringLiteral("获奖人数"),
                                            QStringLiteral("奖品名称"),
                                            PrizeTexts::kPerPressCaption});
    m_prizeList->setColumnWidth(0, 240);
    m_prizeList->setColumnWidth(1, 100);
    m_prizeList->setColumnWidth(2, 260);
    m_prizeList->setColumnWidth(3, 120);
    m_prizeList->verticalHeader()->hide();
    m_prizeList->setShowGrid(true);
    m_prizeList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_prizeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prizeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_prizeList->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(16);
    m_prizeList->setFont(f);

    auto* fields = new QHBoxLayout;
    fields->addWidget(label(this, QStringLiteral("奖项名称")));
    fields->addWidget(m_nameEdit, 2);
    fields->addWidget(label(this, QStringLiteral("奖项人数")));
    fields->addWidget(m_countEdit, 1);
    fields->addWidget(label(this, PrizeTexts::kPerPressCaption));
    fields->addWidget(m_perPressBox);
    fields->addWidget(label(this, QStringLiteral("奖品名称")));
    fields->addWidget(m_goodsEdit, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {m_addButton, m_changeButton, m_deleteButton, m_moveUpButton, m_moveDownButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(buttons);
    page->addWidget(m_prizeList, 1);

    connect(m_prizeList, &QTableWidget::cellClicked, this, &PrizePage::onListClicked);
    connect(m_addButton, &QPushButton::clicked, this, &PrizePage::onAddClicked);
    connect(m_changeButton, &QPushButton::clicked, this, &PrizePage::onChangeClicked);
    connect(m_prizeList, &QTableWidget::itemSelectionChanged, this, [this] {
        m_changeButton->setEnabled(selectedRow() >= 0);
        // The fields belong to the prize they were filled from, and to no other.
        if (selectedRow() != m_editedRow)
            m_editedRow = -1;
    });
    connect(m_deleteButton, &QPushButton::clicked, this, &PrizePage::onDeleteClicked);
    connect(m_moveUpButton, &QPushButton::clicked, this, &PrizePage::onMoveUpClicked);
    connect(m_moveDownButton, &QPushButton::clicked, this, &PrizePage::onMoveDownClicked);
}

void PrizePage::loadPage() {
    m_prizes.load();
    showList(-1);
}

int PrizePage::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = m_prizeList->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void PrizePage::showList(int selectRow) {
    const PrizeList& list = m_prizes.list();
    m_prizeList->clearSelection();
    m_prizeList->setRowCount(list.size());
    for (int r = 0; r < list.size(); ++r) {
        const QStringList cells{list[r].caption, list[r].count, list[r].goods,
                                QString::number(list[r].perPress)};
        for (int c = 0; c < cells.size(); ++c)
            m_prizeList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (selectRow >= 0 && selectRow < list.size()) {
        m_prizeList->selectRow(selectRow);
        m_prizeList->scrollToItem(m_prizeList->item(selectRow, 0));
    }
}

void PrizePage::clearFields() {
    m_editedRow = -1;
    m_goodsEdit->clear();
    m_nameEdit->clear();
    m_countEdit->clear();
    m_perPressBox->setValue(1);
    m_nameEdit->setFocus();
}

void PrizePage::onListClicked() {
    const int row = selectedRow();
    if (row < 0)
        return;
    m_editedRow = row;
    m_nameEdit->setText(m_prizeList->item(row, 0)->text());
    m_countEdit->setText(m_prizeList->item(row, 1)->text());
    m_goodsEdit->setText(m_prizeList->item(row, 2)->text());
    m_perPressBox->setValue(m_prizeList->item(row, 3)->text().toInt());
}

void PrizePage::onAddClicked() {
    addTyped();
}

PrizeEntry PrizePage::typedEntry() const {
    return {m_nameEdit->text(), m_countEdit->text(), m_goodsEdit->text(), m_perPressBox->value()};
}

void PrizePage::onChangeClicked() {
    changeRow(selectedRow());
}

bool PrizePage::changeRow(int row) {
    const PrizeEntry entry = typedEntry();
    QString refused;
    if (!m_ctx.attempt([&] { refused = m_prizes.update(row, entry); }))
        return false;
    if (!refused.isEmpty()) {
        m_ctx.hooks.info(refused);
        return false;
    }
    showList(row);
    clearFields();
    const QString warning = PrizeSettings::warningFor(entry);
    if (!warning.isEmpty())
        m_ctx.hooks.info(warning);
    return true;
}

bool PrizePage::hasUnsavedEdits() const {
    const PrizeEntry typed = typedEntry();
    if (typed.caption.isEmpty() && typed.count.isEmpty() && typed.goods.isEmpty())
        return false;
    for (const PrizeEntry& e : m_prizes.list()) {
        if (e == typed)
            return false; // a listed prize picked for a look
    }
    return true;
}

bool PrizePage::saveEdits() {
    // Fields filled from a listed prize and then edited change that prize.
    if (m_editedRow >= 0 && m_editedRow == selectedRow())
        return changeRow(m_editedRow);
    return addTyped();
}

bool PrizePage::addTyped() {
    const int keep = selectedRow();
    const PrizeEntry entry = typedEntry();
    QString refused;
    if (!m_ctx.attempt([&] { refused = m_prizes.add(entry); }))
        return false;
    if (!refused.isEmpty()) {
        m_ctx.hooks.info(refused);
        return false;
    }
    showList(keep);
    clearFields();
    const QString warning = PrizeSettings::warningFor(entry);
    if (!warning.isEmpty())
        m_ctx.hooks.info(warning);
    return true;
}

void PrizePage::onDeleteClicked() {
    QString question;
    if (!m_ctx.attempt([&] { question = m_prizes.removeQuestion(selectedRow()); }))
        return;
    if (!question.isEmpty() && !m_ctx.hooks.confirm(question))
        return;
    if (!m_ctx.attempt([&] { m_prizes.remove(selectedRow()); }))
        return;
    showList(-1);
    clearFields();
}

void PrizePage::moveSelected(MoveDirection direction) {
    int row = selectedRow();
    const bool edited = row >= 0 && row == m_editedRow;
    m_ctx.attempt([&] { row = m_prizes.move(row, direction); });
    showList(row);
    m_editedRow = edited ? row : -1; // the fields move with their prize
    m_prizeList->setFocus();
}

void PrizePage::onMoveUpClicked() {
    moveSelected(MoveDirection::Up);
}

void PrizePage::onMoveDownClicked() {
    moveSelected(MoveDirection::Down);
}
