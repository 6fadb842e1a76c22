#pragma once

#include <QColor>
#include <QString>

#include <QLabel>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Small builders for the controls: each gets the name of its role as
// object name, so code and tests find it by that name.
namespace WidgetKit {

QPushButton* button(QWidget* parent, const char* name, const QString& caption);
QLineEdit* edit(QWidget* parent, const char* name, const QString& text = QString());
QLabel* label(QWidget* parent, const QString& text);
// A fixed hint text in colour, bold where asked.
QLabel* hint(QWidget* parent, const QString& text, const QColor& color, bool bold = false);
// A dialog's two answers at its right edge, the first the default (Return).
QHBoxLayout* answerRow(QPushButton* answer, QPushButton* back);

} // namespace WidgetKit
