#pragma once

#include "drawsetup/core/setupstate.h"
#include "drawsetup/ui/setupwindow.h"
#include "tests/common/messagelog.h"

#include <QString>

class FakeMediaBackend;
class QLineEdit;
class QTabWidget;
class QWidget;
class TestInstall;

// The settings window over a test installation, its music played by a fake
// backend and its message boxes noted in the log. It is not shown yet: a test
// first sets what it needs (how dialogs are answered, a camera), then shows it.
class SetupDriver : public MessageLog {
public:
    explicit SetupDriver(TestInstall& inst);

    SetupState state;
    FakeMediaBackend* music; // owned by the window
    SetupWindow window;
};

// What an operator does on the settings window's pages. Each one fails the
// running test when the tab or control is not there.
namespace SetupActions {

// Clicks the tab with this caption and checks that it became the current one.
void clickTab(QTabWidget* tabs, const QString& caption);
// Clicks the visible push button with this object name on the page.
void clickButton(QWidget* page, const char* name);
// The line edit with this object name on the page; null when there is none.
QLineEdit* field(QWidget* page, const char* name);
// Types text as an input method would, one character at a time (keyClicks
// takes Latin-1 only).
void typeText(QWidget* widget, const QString& text);
// Replaces a field's text: focus, select all, erase, then type.
void retype(QLineEdit* field, const QString& text);

} // namespace SetupActions
