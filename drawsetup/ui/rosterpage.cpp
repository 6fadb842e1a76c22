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
    DBGrid1 = new RosterGrid(context.roster->model(),
                             {{QStringLiteral("tpid"), QStringLiteral("序号"), 51},
                              {QStringLiteral("xm"), QStringLiteral("姓名"), 98},
                              {QStringLiteral("pzpath"), QStringLiteral("图片保存位置"), 314}},
                             this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("双击修改姓名"));
    imageev2 = new PicturePreview(this);
    imageev2->setObjectName(QStringLiteral("imageev2"));
    imageev2->setMinimumSize(300, 300);

    auto* box = new QGroupBox(QStringLiteral("查询条件"), this);
    Edit1 = edit(box, "Edit1");
    Edit2 = edit(box, "Edit2");
    Edit5 = edit(box, "Edit5");
    BitBtn16 = button(box, "BitBtn16", QStringLiteral(">>>"));
    BitBtn17 = button(box, "BitBtn17", QStringLiteral(">>>"));
    for (QPushButton* b : {BitBtn16, BitBtn17}) {
        b->setFixedWidth(32);
        b->hide();
    }
    auto* g = new QGridLayout(box);
    g->addWidget(label(box, QStringLiteral("姓名")), 0, 0);
    g->addWidget(Edit1, 0, 1, 1, 2);
    g->addWidget(label(box, QStringLiteral("拍照日期从")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(BitBtn16, 1, 2);
    g->addWidget(label(box, QStringLiteral("到")), 2, 0);
    g->addWidget(Edit5, 2, 1);
    g->addWidget(BitBtn17, 2, 2);

    auto* SpeedButton3 = button(this, "SpeedButton3", QStringLiteral("查询"));
    auto* SpeedButton4 = button(this, "SpeedButton4", QStringLiteral("查询所有数据"));
    auto* SpeedButton5 = button(this, "SpeedButton5", QStringLiteral("照片编辑"));
    auto* SpeedButton6 = button(this, "SpeedButton6", QStringLiteral("删除一张照片"));
    auto* SpeedButton7 = button(this, "SpeedButton7", QStringLiteral("清除所有照片"));
    auto* SpeedButton22 = button(this, "SpeedButton22", QStringLiteral("修改姓名"));
    auto* SpeedButtonRestore = button(this, "SpeedButtonRestore", QStringLiteral("恢复清除的照片"));
    SpeedButtonRestore->setToolTip(
        QStringLiteral("把最近一次“清除所有照片”移到备份文件夹的照片和名单放回来"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(SpeedButton3, 0, 0);
    buttons->addWidget(SpeedButton4, 0, 1);
    buttons->addWidget(SpeedButton5, 1, 0);
    buttons->addWidget(SpeedButton6, 1, 1);
    buttons->addWidget(SpeedButton7, 2, 0);
    buttons->addWidget(SpeedButton22, 2, 1);
    buttons->addWidget(SpeedButtonRestore, 3, 0, 1, 2);
    editiid = edit(this, "editiid");
    editiid->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(imageev2, 1);
    side->addWidget(box);
    side->addLayout(buttons);

    auto* row = new QHBoxLayout(this);
    row->addWidget(DBGrid1, 1);
    row->addLayout(side);

    connect(SpeedButton3, &QPushButton::clicked, this, &RosterPage::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &RosterPage::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &RosterPage::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &RosterPage::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &RosterPage::SpeedButton7Click);
    connect(SpeedButton22, &QPushButton::clicked, this, &RosterPage::SpeedButton22Click);
    connect(SpeedButtonRestore, &QPushButton::clicked, this, &RosterPage::SpeedButtonRestoreClick);
    // The preview shows the row the buttons work on: it follows the
    // selection, and a new search or a delete shows the first row (or none).
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RosterPage::showCurrentPicture);
    connect(context.roster->model(), &QAbstractItemModel::modelReset, this,
            &RosterPage::rowsChanged);
    connect(DBGrid1, &QAbstractItemView::clicked, this, &RosterPage::DBGrid1CellClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &RosterPage::DBGrid1DblClick);
    connect(BitBtn16, &QPushButton::clicked, this, &RosterPage::BitBtn16Click);
    connect(BitBtn17, &QPushButton::clicked, this, &RosterPage::BitBtn17Click);
    Edit2->installEventFilter(this);
    Edit5->installEventFilter(this);
}

void RosterPage::presetSearch(const QDate& today) {
    Edit1->clear();
    Edit2->setText(ProgramFormats::dateText(today.addDays(-30)));
    Edit5->setText(ProgramFormats::dateText(today));
}

bool RosterPage::hasRows() const {
    return !m_ctx.roster->isEmpty();
}

int RosterPage::currentRow() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : 0;
}

QVariant RosterPage::current(const char* column) const {
    return m_ctx.roster->model()->value(currentRow(), QLatin1String(column));
}

void RosterPage::SpeedButton3Click() {
    try {
        QString error;
        const bool opened =
            m_ctx.roster->search({Edit1->text(), Edit2->text(), Edit5->text()}, &error);
        if (!opened)
            m_ctx.hooks.error(error);
        else if (m_ctx.roster->isEmpty())
            m_ctx.hooks.info(RosterSearch::kNothingFound);
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void RosterPage::SpeedButton4Click() {
    try {
        m_ctx.roster->showAll();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void RosterPage::DBGrid1CellClick() {
    showCurrentPicture();
}

void RosterPage::showCurrentPicture() {
    if (hasRows())
        imageev2->loadFile(current("pzpath").toString());
    else
        imageev2->clearPicture();
}

void RosterPage::rowsChanged() {
    if (hasRows() && !DBGrid1->currentIndex().isValid())
        DBGrid1->selectRow(0); // the row the buttons work on, shown
    showCurrentPicture();
}

void RosterPage::SpeedButton5Click() {
    if (!hasRows())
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
        imageev2->loadFile(current("pzpath").toString());
}

void RosterPage::SpeedButton6Click() {
    if (!hasRows())
        return;
    if (!m_ctx.hooks.confirm(QStringLiteral("您确定要删除姓名为：") + current("xm").toString() +
                             QStringLiteral(" 照片吗？")))
        return;
    try {
        RosterStore(m_ctx.db).deleteOne(current("tpid").toLongLong());
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return;
    }
    SpeedButton3Click();
}

void RosterPage::SpeedButton7Click() {
    try {
        const qint64 people = RosterStore(m_ctx.db).count();
        if (people == 0)
            return;
        if (!m_ctx.hooks.confirm(
                RosterClear::Question(people, WinnerStore(m_ctx.db).recordCount())))
            return;
        const RosterClear::Cleared done = RosterClear::ClearAll(m_ctx.db, m_ctx.installDir);
        m_ctx.roster->reload();
        imageev2->clearPicture();
        if (!done.problem.isEmpty())
            m_ctx.hooks.error(done.problem);
        m_ctx.hooks.info(QStringLiteral("已清除 %1 名人员。照片文件已移到备份文件夹：\n%2\n"
                                        "点击“恢复清除的照片”可以放回。")
                             .arg(done.people)
                             .arg(QDir::toNativeSeparators(done.backupFolder)));
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void RosterPage::SpeedButtonRestoreClick() {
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
    try {
        const RosterClear::Restored done =
            RosterClear::Restore(m_ctx.db, m_ctx.installDir, backups.first());
        m_ctx.roster->reload();
        if (!done.problem.isEmpty())
            m_ctx.hooks.error(done.problem);
        m_ctx.hooks.info(QStringLiteral("已恢复 %1 名人员。").arg(done.people));
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void RosterPage::SpeedButton22Click() {
    if (!hasRows())
        return;
    const qint64 iid = current("iid").toLongLong();
    editiid->setText(QString::number(iid));
    RenameDialog names(m_ctx.db, iid, current("xm").toString(), this);
    m_ctx.hooks.showModal(names);
    if (!names.error.isEmpty())
        m_ctx.hooks.error(names.error);
    try {
        m_ctx.roster->reload();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return;
    }
    for (int r = 0; r < m_ctx.roster->rowCount(); ++r) {
        if (QString::number(m_ctx.roster->model()->value(r, QStringLiteral("iid")).toLongLong()) ==
            editiid->text()) {
            DBGrid1->selectRow(r);
            break;
        }
    }
}

void RosterPage::DBGrid1DblClick() {
    SpeedButton22Click();
}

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

void RosterPage::BitBtn16Click() {
    if (pickDate(Edit2, BitBtn16))
        Edit5->setFocus();
}

void RosterPage::BitBtn17Click() {
    pickDate(Edit5, BitBtn17);
}

bool RosterPage::eventFilter(QObject* watched, QEvent* event) {
    QPushButton* trigger = watched == Edit2 ? BitBtn16 : watched == Edit5 ? BitBtn17 : nullptr;
    if (trigger && event->type() == QEvent::FocusIn)
        trigger->show();
    else if (trigger && event->type() == QEvent::FocusOut && QApplication::focusWidget() != trigger)
        trigger->hide();
    return QWidget::eventFilter(watched, event);
}
