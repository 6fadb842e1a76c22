#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class DbSession;

// The name change "姓名修改" of one roster row.
class TFormxgxm : public QDialog {
    Q_OBJECT
public:
    TFormxgxm(DbSession& db, qint64 iid, const QString& name, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void BitBtn1Click();

    QString error; // why the change was not stored, after BitBtn1Click

private:
    DbSession& m_db;
    qint64 m_iid;
};
