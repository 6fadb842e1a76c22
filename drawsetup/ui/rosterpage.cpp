/*
 * Builds the roster page: a RosterGrid over the shared RosterView's model, a picture preview,
 * search fields with date pickers, and buttons that change rows. Handlers read the grid's current
 * row through current(), run their store calls inside SetupContext::attempt, and then reload or
 * search the RosterView again. The grid's modelReset then brings rowsChanged, which makes sure a
 * row is current and refreshes the preview. The five row-changing handlers return at once while
 * m_rowChangesEnabled is false. The date buttons appear only while their field or the button
 * itself has focus.
 */
#include "drawsetup/ui/rosterpage.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/winnerstore.h"
#include "drawsetup/core/programformats.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/editor/pictureeditordialog.h"
#include "drawsetup/roster/rosterclear.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/rostersearch.h"
#include "drawsetup/ui/datepickerdialog.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/renamedialog.h"
#include "drawsetup/ui/rostergrid.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "imaging/photocacherefresh.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

RosterPage::RosterPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    // Only tpid, xm and pzpath are visible. Other model columns such as iid stay hidden but can
    // still be read through current().
    m_rosterGrid = new RosterGrid(context.roster->model(),
                                  {{QStringLiteral("tpid"), QStringLiteral("序号"), 51},
                                   {QStringLiteral("xm"), QStringLiteral("姓名"), 98},
                                   {QStringLiteral("pzpath"), QStringLiteral("图片保存位置"), 314}},
                                  this);
    m_rosterGrid->setObjectName(QStringLiteral("rosterGrid"));
    m_rosterGrid->setToolTip(QStringLiteral("双击修改姓名"));
    m_preview = new PicturePreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setMinimumSize(300, 300);

    auto* box = new QGroupBox(QStringLiteral("查询条件"), this);
    m_nameEdit = edit(box, "nameEdit");
    m_fromDateEdit = edit(box, "fromDateEdit");
    m_toDateEdit = edit(box, "toDateEdit");
    m_fromDateButton = button(box, "fromDateButton", QStringLiteral(">>>"));
    m_toDateButton = button(box, "toDateButton", QStringLiteral(">>>"));
    // The date buttons start hidden; eventFilter shows them when their field gains focus.
    for (QPushButton* b : {m_fromDateButton, m_toDateButton}) {
        b->setFixedWidth(32);
        b->hide();
    }
    auto* g = new QGridLayout(box);
    g->addWidget(label(box, QStringLiteral("姓名")), 0, 0);
    g->addWidget(m_nameEdit, 0, 1, 1, 2);
    g->addWidget(label(box, QStringLiteral("拍照日期从")), 1, 0);
    g->addWidget(m_fromDateEdit, 1, 1);
    g->addWidget(m_fromDateButton, 1, 2);
    g->addWidget(label(box, QStringLiteral("到")), 2, 0);
    g->addWidget(m_toDateEdit, 2, 1);
    g->addWidget(m_toDateButton, 2, 2);

    auto* searchButton = button(this, "searchButton", QStringLiteral("查询"));
    auto* showAllButton = button(this, "showAllButton", QStringLiteral("查询所有数据"));
    auto* editPictureButton = button(this, "editPictureButton", QStringLiteral("照片编辑"));
    auto* deleteOneButton = button(this, "deleteOneButton", QStringLiteral("删除一张照片"));
    auto* clearAllButton = button(this, "clearAllButton", QStringLiteral("清除所有照片"));
    auto* renameButton = button(this, "renameButton", QStringLiteral("修改姓名"));
    auto* restoreButton = button(this, "restoreButton", QStringLiteral("恢复清除的照片"));
    restoreButton->setToolTip(
        QStringLiteral("把最近一次“清除所有照片”移到备份文件夹的照片和名单放回来"));
    // These are exactly the buttons that setRowChangesEnabled switches; search and show-all are
    // left out, so they stay usable during an import.
    m_rowChangeButtons = {editPictureButton, deleteOneButton, clearAllButton, renameButton,
                          restoreButton};
    auto* buttons = new QGridLayout;
    buttons->addWidget(searchButton, 0, 0);
    buttons->addWidget(showAllButton, 0, 1);
    buttons->addWidget(editPictureButton, 1, 0);
    buttons->addWidget(deleteOneButton, 1, 1);
    buttons->addWidget(clearAllButton, 2, 0);
    buttons->addWidget(renameButton, 2, 1);
    buttons->addWidget(restoreButton, 3, 0, 1, 2);
    // A hidden field that holds the renamed row's iid as text, so onRenameClicked can find that
    // row again after the reload.
    m_renamedIidEdit = edit(this, "renamedIidEdit");
    m_renamedIidEdit->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(m_preview, 1);
    side->addWidget(box);
    side->addLayout(buttons);

    auto* row = new QHBoxLayout(this);
    row->addWidget(m_rosterGrid, 1);
    row->addLayout(side);

    connect(searchButton, &QPushButton::clicked, this, &RosterPage::onSearchClicked);
    connect(showAllButton, &QPushButton::clicked, this, &RosterPage::onShowAllClicked);
    connect(editPictureButton, &QPushButton::clicked, this, &RosterPage::onEditPictureClicked);
    connect(deleteOneButton, &QPushButton::clicked, this, &RosterPage::onDeleteOneClicked);
    connect(clearAllButton, &QPushButton::clicked, this, &RosterPage::onClearAllClicked);
    connect(renameButton, &QPushButton::clicked, this, &RosterPage::onRenameClicked);
    connect(restoreButton, &QPushButton::clicked, this, &RosterPage::onRestoreClicked);
    // The preview shows the row the buttons work on: it follows the
    // selection, and a new search or a delete shows the first row (or none).
    connect(m_rosterGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RosterPage::showCurrentPicture);
    connect(context.roster->model(), &QAbstractItemModel::modelReset, this,
            &RosterPage::rowsChanged);
    connect(m_rosterGrid, &QAbstractItemView::clicked, this, &RosterPage::onGridClicked);
    connect(m_rosterGrid, &QAbstractItemView::doubleClicked, this,
            &RosterPage::onGridDoubleClicked);
    connect(m_fromDateButton, &QPushButton::clicked, this, &RosterPage::onFromDateButtonClicked);
    connect(m_toDateButton, &QPushButton::clicked, this, &RosterPage::onToDateButtonClicked);
    m_fromDateEdit->installEventFilter(this);
    m_toDateEdit->installEventFilter(this);
}

void RosterPage::presetSearch(const QDate& today) {
    m_nameEdit->clear();
    // The from-date is set 30 days before today and the to-date to today, both written with
    // ProgramFormats so the search parses them in the same format.
    m_fromDateEdit->setText(ProgramFormats::dateText(today.addDays(-30)));
    m_toDateEdit->setText(ProgramFormats::dateText(today));
}

void RosterPage::setRowChangesEnabled(bool enabled) {
    m_rowChangesEnabled = enabled;
    for (QPushButton* b : m_rowChangeButtons)
        b->setEnabled(enabled);
}

bool RosterPage::hasRows() const {
    return !m_ctx.roster->isEmpty();
}

int RosterPage::currentRow() const {
    const QModelIndex i = m_rosterGrid->currentIndex();
    // With no current index the first row is used. The handlers check hasRows before calling
    // current(), so this fallback always points at an existing row.
    return i.isValid() ? i.row() : 0;
}

QVariant RosterPage::current(const char* column) const {
    return m_ctx.roster->model()->value(currentRow(), QLatin1String(column));
}

// search reports failure through its return value and error text. A search that succeeds but finds
// nobody is still told apart by the empty roster, which shows kNothingFound.
void RosterPage::onSearchClicked() {
    m_ctx.attempt([&] {
        QString error;
        const bool opened = m_ctx.roster->search(
            {m_nameEdit->text(), m_fromDateEdit->text(), m_toDateEdit->text()}, &error);
        if (!opened)
            m_ctx.hooks.error(error);
        else if (m_ctx.roster->isEmpty())
            m_ctx.hooks.info(RosterSearch::kNothingFound);
    });
}

void RosterPage::onShowAllClicked() {
    m_ctx.attempt([&] { m_ctx.roster->showAll(); });
}

void RosterPage::onGridClicked() {
    showCurrentPicture();
}

void RosterPage::showCurrentPicture() {
    if (hasRows())
        m_preview->loadFile(current("pzpath").toString());
    else
        m_preview->clearPicture();
}

// A row is selected only when none is current, so the preview and the row-changing buttons always
// have a row to work on when the roster is not empty.
void RosterPage::rowsChanged() {
    if (hasRows() && !m_rosterGrid->currentIndex().isValid())
        m_rosterGrid->selectRow(0); // the row the buttons work on, shown
    showCurrentPicture();
}

// The path is recorded in the shared state before the editor opens, and the editor gets the same
// path as source and target, so it works on the file in place. The display cache is refreshed even
// when loadPicture failed. The preview is then reloaded from the current row, because the file may
// have changed.
void RosterPage::onEditPictureClicked() {
    if (!hasRows() || !m_rowChangesEnabled)
        return;
    const QString path = current("pzpath").toString();
    m_ctx.state.editedPicturePath = path;
    PictureEditorDialog editor(path, path, m_ctx.installDir, this);
    editor.hooks = m_ctx.hooks;
    if (editor.loadPicture())
        m_ctx.hooks.showModal(editor);
    if (m_ctx.displayCache)
        m_ctx.displayCache->refresh({path}); // an edited photo is prepared again
    if (hasRows())
        m_preview->loadFile(current("pzpath").toString());
}

// The question names the person. The row is deleted by its tpid, and then the search runs again
// with the current fields so the grid drops the row. If the delete fails, the search is skipped.
void RosterPage::onDeleteOneClicked() {
    if (!hasRows() || !m_rowChangesEnabled)
        return;
    if (!m_ctx.hooks.confirm(QStringLiteral("您确定要删除姓名为：") + current("xm").toString() +
                             QStringLiteral(" 照片吗？")))
        return;
    if (!m_ctx.attempt([&] { RosterStore(m_ctx.db).deleteOne(current("tpid").toLongLong()); }))
        return;
    onSearchClicked();
}

// Nothing is asked when the roster is already empty. The question gives the number of people and
// the number of winner records. The count is passed on to ClearAll, and an empty backupFolder in
// the result means the count no longer matched. The roster is reloaded before the outcome is
// checked, so the grid is correct in both cases. If some files could not be moved, that problem is
// shown as an error before the summary.
void RosterPage::onClearAllClicked() {
    if (!m_rowChangesEnabled)
        return;
    m_ctx.attempt([&] {
        const qint64 people = RosterStore(m_ctx.db).count();
        if (people == 0)
            return;
        if (!m_ctx.hooks.confirm(
                RosterClear::Question(people, WinnerStore(m_ctx.db).recordCount())))
            return;
        const RosterClear::Cleared done = RosterClear::ClearAll(m_ctx.db, m_ctx.installDir, people);
        m_ctx.roster->reload();
        if (done.backupFolder.isEmpty()) { // the roster changed since the question
            m_ctx.hooks.info(done.problem);
            return;
        }
        m_preview->clearPicture();
        if (!done.problem.isEmpty())
            m_ctx.hooks.error(done.problem);
        m_ctx.hooks.info(QStringLiteral("已清除 %1 名人员。照片文件已移到备份文件夹：\n%2\n"
                                        "点击“恢复清除的照片”可以放回。")
                             .arg(done.people)
                             .arg(QDir::toNativeSeparators(done.backupFolder)));
    });
}

// The first entry that Backups returns is the one named in the question and restored. The question
// and the listing happen outside attempt, and only the restore and the reload run inside it. A
// partial restore shows its problem before the count of people restored.
void RosterPage::onRestoreClicked() {
    if (!m_rowChangesEnabled)
        return;
    const QStringList backups = RosterClear::Backups(m_ctx.installDir);
    if (backups.isEmpty()) {
        m_ctx.hooks.info(QStringLiteral("没有可以恢复的备份。"));
        return;
    }
    const QString folder = QDir::toNativeSeparators(backups.first());
    if (!m_ctx.hooks.confirm(
            QStringLiteral("要把备份文件夹“%1”里的照片和名单放回来吗？\n中奖记录不会恢复。")
                .arg(folder)))
        return;
    m_ctx.attempt([&] {
        const RosterClear::Restored done =
            RosterClear::Restore(m_ctx.db, m_ctx.installDir, backups.first());
        m_ctx.roster->reload();
        if (!done.problem.isEmpty())
            m_ctx.hooks.error(done.problem);
        m_ctx.hooks.info(QStringLiteral("已恢复 %1 名人员。").arg(done.people));
    });
}

// The iid is saved before the dialog opens, and the roster is reloaded even when the rename
// failed, after its error has been shown. The loop then selects the row whose iid matches,
// whatever row the reload left current. If no row matches, the selection is left as it is.
void RosterPage::onRenameClicked() {
    if (!hasRows() || !m_rowChangesEnabled)
        return;
    const qint64 iid = current("iid").toLongLong();
    m_renamedIidEdit->setText(QString::number(iid));
    RenameDialog names(m_ctx.db, iid, current("xm").toString(), this);
    m_ctx.hooks.showModal(names);
    if (!names.error.isEmpty())
        m_ctx.hooks.error(names.error);
    if (!m_ctx.attempt([&] { m_ctx.roster->reload(); }))
        return;
    for (int r = 0; r < m_ctx.roster->rowCount(); ++r) {
        if (QString::number(m_ctx.roster->model()->value(r, QStringLiteral("iid")).toLongLong()) ==
            m_renamedIidEdit->text()) {
            m_rosterGrid->selectRow(r);
            break;
        }
    }
}

void RosterPage::onGridDoubleClicked() {
    onRenameClicked();
}

// The picker opens on today's date, and its invalidDate messages are shown as errors. The trigger
// button is hidden whether or not a date was chosen, because focus has left the field.
bool RosterPage::pickDate(QLineEdit* field, QPushButton* trigger) {
    DatePickerDialog picker(QDate::currentDate(), this);
    connect(&picker, &DatePickerDialog::invalidDate, this,
            [this](const QString& m) { m_ctx.hooks.error(m); });
    m_ctx.hooks.showModal(picker);
    const bool chosen = picker.result() == QDialog::Accepted;
    if (chosen)
        field->setText(ProgramFormats::dateText(picker.date()));
    trigger->hide();
    return chosen;
}

// After a from-date is picked, focus moves to the to-date field, and the event filter then shows
// that field's button.
void RosterPage::onFromDateButtonClicked() {
    if (pickDate(m_fromDateEdit, m_fromDateButton))
        m_toDateEdit->setFocus();
}

void RosterPage::onToDateButtonClicked() {
    pickDate(m_toDateEdit, m_toDateButton);
}

// On FocusOut the button stays visible when focus went to the button itself, so a click on ">>>"
// is not lost. The base filter's result is returned, so the fields still get every event.
bool RosterPage::eventFilter(QObject* watched, QEvent* event) {
    QPushButton* trigger = watched == m_fromDateEdit ? m_fromDateButton
                           : watched == m_toDateEdit ? m_toDateButton
                                                     : nullptr;
    if (trigger && event->type() == QEvent::FocusIn)
        trigger->show();
    else if (trigger && event->type() == QEvent::FocusOut && QApplication::focusWidget() != trigger)
        trigger->hide();
    return QWidget::eventFilter(watched, event);
}
