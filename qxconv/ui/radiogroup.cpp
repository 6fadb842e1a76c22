/*
 * Builds a group box with one radio button per item, stacked tightly, and reports the checked
 * button's position in the item list.
 */
#include "qxconv/ui/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Each button's id is its position in items, so itemIndex and setItemIndex speak list
        // indices.
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
}

int RadioGroup::itemIndex() const {
    // checkedId gives -1 while no button is checked.
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index with no button, including -1, changes nothing; it does not uncheck the current
    // button.
    if (QAbstractButton* button = m_buttons->button(index))
        button->setChecked(true);
}
