#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace WidgetKit {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

QLabel* hint(QWidget* parent, const QString& text, const QColor& color, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QHBoxLayout* answerRow(QPushButton* answer, QPushButton* back) {
    answer->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(answer);
    row->addWidget(back);
    return row;
}

} // namespace WidgetKit
