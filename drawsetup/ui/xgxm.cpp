#include "drawsetup/ui/xgxm.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

TFormxgxm::TFormxgxm(DbSession& db, qint64 iid, const QString& name, QWidget* parent)
    : QDialog(parent), m_db(db), m_iid(iid) {
    setObjectName(QStringLiteral("Formxgxm"));
    setWindowTitle(QStringLiteral("姓名修改"));
    setFixedSize(385, 164);
    Edit1 = edit(this, "Edit1", name);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("返回"));
    BitBtn1->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(label(this, QStringLiteral("姓名")));
    row->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* l = new QVBoxLayout(this);
    l->addStretch();
    l->addLayout(row);
    l->addStretch();
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormxgxm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormxgxm::BitBtn1Click() {
    try {
        RosterStore(m_db).rename(m_iid, Edit1->text());
    } catch (const DbError& e) {
        error = e.message();
    }
    accept();
}
