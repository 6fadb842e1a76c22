#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A framed column of radio buttons with one item index, -1 for none.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);

private:
    QButtonGroup* m_buttons;
};
