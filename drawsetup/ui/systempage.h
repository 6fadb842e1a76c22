#pragma once

#include <QWidget>

struct SetupContext;
class BackgroundPage;
class FontPage;
class MusicPage;
class OptionsPage;
class PlayerPanel;
class PrizePage;
class QStatusBar;
class QTabWidget;

// The page "系统参数设置": the inner pages of the draw screen's settings,
// tabs at the bottom, and the status bar under them.
class SystemPage : public QWidget {
    Q_OBJECT
public:
    SystemPage(SetupContext& context, PlayerPanel* player, QWidget* parent = nullptr);

    QTabWidget* innerPages() const { return pg2; }
    BackgroundPage* backgroundPage() const { return TabSheet5; }
    FontPage* fontPage() const { return TabSheet6; }
    MusicPage* musicPage() const { return TabSheet7; }
    PrizePage* prizePage() const { return TabSheet8; }
    OptionsPage* optionsPage() const { return TabSheet9; }

    // The inner page loaders, run whenever an inner page becomes active.
    // Leaving a page with edits not stored asks whether to store them; when
    // the store is refused the page stays.
    void pg2Change();
    // Selecting this page reads the background picture again; errors are ignored.
    void refreshBackground();

private:
    // False when the page must stay (its edits were to be stored and were not).
    bool leaveEditedPage(QWidget* left);

    SetupContext& m_ctx;
    QWidget* m_shownPage = nullptr;
    bool m_switchingBack = false;
    QTabWidget* pg2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    BackgroundPage* TabSheet5 = nullptr;
    FontPage* TabSheet6 = nullptr;
    MusicPage* TabSheet7 = nullptr;
    PrizePage* TabSheet8 = nullptr;
    OptionsPage* TabSheet9 = nullptr;
};
