#pragma once

#include "widgets/messagehooks.h"

#include <QString>

class QWidget;

// Message boxes in the programs' own words.
void ShowFaultBox(QWidget* parent = nullptr);
void ShowErrorBox(QWidget* parent, const QString& message); // the standard error box
void ShowInfo(QWidget* parent, const QString& message);     // plain information box
bool AskQuestion(QWidget* parent, const QString& question); // "询问", Yes/No
// "询问", Yes/No with No as the default (Enter and Esc answer No); Space
// presses no button, so a key held from the draw screen answers nothing.
bool AskCarefully(QWidget* parent, const QString& question);

// Hooks that show the boxes above, owned by `parent`; dialogs run modally. A non-empty
// `caption` titles the information and error boxes instead of the application's name.
MessageHooks MessageBoxes(QWidget* parent, const QString& caption = QString());
