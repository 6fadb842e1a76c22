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

    QTabWidget* innerPages() const { return m_innerPages; }
    BackgroundPage* backgroundPage() const { return m_backgroundPage; }
    FontPage* fontPage() const { return m_fontPage; }
    MusicPage* musicPage() const { return m_musicPage; }
    PrizePage* prizePage() const { return m_prizePage; }
    OptionsPage* optionsPage() const { return m_optionsPage; }

    // The inner page loaders, run whenever an inner page becomes active.
    // Leaving a page with edits not stored asks whether to store them; when
    // the store is refused the page stays.
    void onInnerPageChanged();
    // Selecting this page reads the background picture again; errors are ignored.
    void refreshBackground();

private:
    // False when the page must stay (its edits were to be stored and were not).
    bool leaveEditedPage(QWidget* left);

    SetupContext& m_ctx;
    QWidget* m_shownPage = nullptr;
    bool m_switchingBack = false;
    QTabWidget* m_innerPages = nullptr;
    QStatusBar* m_statusBar = nullptr;
    BackgroundPage* m_backgroundPage = nullptr;
    FontPage* m_fontPage = nullptr;
    MusicPage* m_musicPage = nullptr;
    PrizePage* m_prizePage = nullptr;
    OptionsPage* m_optionsPage = nullptr;
};
