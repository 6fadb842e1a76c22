#pragma once

#include "widgets/messagehooks.h"

#include <QString>

class QWidget;

// Message boxes in the programs' own words.
void ShowFaultBox(QWidget* parent = nullptr);
void ShowErrorBox(QWidget* parent, const QString& message); // the standard error box
void ShowInfo(QWidget* parent, const QString& message);     // plain information box
bool AskQuestion(QWidget* parent, const QString& question); // "询问", Yes/No
// "询问" whose Yes destroys data: 否 is the default; Space answers nothing.
bool AskDestructive(QWidget* parent, const QString& question);
// "询问" with 是, 否 and 取消: 取消 is the default and Esc; Space answers nothing.
MessageHooks::Choice AskYesNoCancel(QWidget* parent, const QString& question);

// Hooks that show the boxes above, owned by `parent`; dialogs run modally. A non-empty
// `caption` titles the information and error boxes instead of the application's name.
MessageHooks MessageBoxes(QWidget* parent, const QString& caption = QString());
