/*
 * Builds the settings window for a test and gives the operator actions that find tabs, buttons and
 * fields by caption or object name, then drive them with real mouse and key events. The
 * constructor routes the window's message hooks into the driver's own lists, so messages, errors
 * and questions raised during an action are recorded there.
 */
#include "tests/common/setupdriver.h"

#include "player/fakemediabackend.h"
#include "tests/common/testinstall.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Members are built in declaration order (state, music, window), so state and the backend exist
// before the window takes them.
SetupDriver::SetupDriver(TestInstall& inst)
    : music(new FakeMediaBackend), window(inst.db(), state, inst.dir(), music) {
    listenTo(window.hooks());
}

namespace SetupActions {

void clickTab(QTabWidget* tabs, const QString& caption) {
    int index = -1;
    // The loop stops at the first match, so when captions repeat, the leftmost tab is the one
    // clicked.
    for (int i = 0; i < tabs->count() && index < 0; ++i)
        if (tabs->tabText(i) == caption)
            index = i;
    QVERIFY2(index >= 0, qPrintable(caption));
    // Clicks the centre of the tab's rectangle on the tab bar, as a user would, so the tab
    // widget's own click handling is exercised.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

void clickButton(QWidget* page, const char* name) {
    auto* b = page->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b && b->isVisible(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

QLineEdit* field(QWidget* page, const char* name) {
    return page->findChild<QLineEdit*>(QLatin1String(name));
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 with the character as the event's text: the widget inserts the text, so
        // characters that have no key code still arrive.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    // Backspace erases the selection; a field that was already empty stays empty before typing
    // starts.
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

} // namespace SetupActions
