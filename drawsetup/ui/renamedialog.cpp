/*
 * Shows a fixed-size dialog with one name field, filled with the row's current name. 确定 stores the
 * typed name for the row's iid through RosterStore and closes the dialog as accepted, and 返回
 * rejects it. A store failure is not shown here: its message is kept in the public error field for
 * the caller to show once the dialog has closed.
 */
#include "drawsetup/ui/renamedialog.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

RenameDialog::RenameDialog(DbSession& db, qint64 iid, const QString& name, QWidget* parent)
    : QDialog(parent), m_db(db), m_iid(iid) {
    setObjectName(QStringLiteral("renameDialog"));
    setWindowTitle(QStringLiteral("姓名修改"));
    setFixedSize(385, 164);
    nameEdit = edit(this, "nameEdit", name);
    okButton = button(this, "okButton", QStringLiteral("确定"));
    backButton = button(this, "backButton", QStringLiteral("返回"));
    auto* row = new QHBoxLayout;
    row->addWidget(label(this, QStringLiteral("姓名")));
    row->addWidget(nameEdit, 1);
    QHBoxLayout* buttons = answerRow(okButton, backButton);
    auto* l = new QVBoxLayout(this);
    l->addStretch();
    l->addLayout(row);
    l->addStretch();
    l->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &RenameDialog::onOkClicked);
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
}

// accept() runs whether or not the rename was stored, so the dialog's result never tells success;
// callers look at error instead, which ShowingDbErrors fills through the second lambda with the
// failure's message.
void RenameDialog::onOkClicked() {
    ShowingDbErrors([&] { RosterStore(m_db).rename(m_iid, nameEdit->text()); },
                    [&](const QString& message) { error = message; });
    accept();
}
