#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

// What the help button says when it cannot open the user's guide: where it
// was looked for, or where it is when no program opened it.
class SupportDialog : public QDialog {
    Q_OBJECT
public:
    SupportDialog(const QString& text, QWidget* parent = nullptr);

    static QString notFoundText(const QStringList& lookedIn);
    static QString notOpenedText(const QString& guide);
    QString text() const;

private:
    QLabel* m_text = nullptr;
};
