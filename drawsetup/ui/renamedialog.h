#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class DbSession;

// The name change "姓名修改" of one roster row.
class RenameDialog : public QDialog {
    Q_OBJECT
public:
    RenameDialog(DbSession& db, qint64 iid, const QString& name, QWidget* parent = nullptr);

    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* backButton = nullptr;

    void onOkClicked();

    QString error; // why the change was not stored, after onOkClicked

private:
    DbSession& m_db;
    qint64 m_iid;
};
