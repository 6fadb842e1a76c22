#pragma once

#include "drawsetup/ui/setupcontext.h"

#include <QWidget>

#include <memory>

class CapturePage;
class HelpPage;
class ImportPage;
class MediaBackend;
class PhotoCacheRefresh;
class PlayerPanel;
class QTabWidget;
class RosterModel;
class RosterView;
class ResetPage;
class RosterPage;
class SystemPage;
class SetupState;
class DbSession;

// The settings program's main window: one page per task. Start-up work runs
// when the window is first shown; selecting a page refreshes what it shows.
class SetupWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignedWidth = 952;
    static constexpr int kDesignedHeight = 656;

    // Takes ownership of musicBackend; without one the music plays through Qt Multimedia.
    SetupWindow(DbSession& db, SetupState& state, const QString& installDir,
                MediaBackend* musicBackend = nullptr, QWidget* parent = nullptr);
    ~SetupWindow() override;

    MessageHooks& hooks() { return m_ctx.hooks; }
    // The other programs are started from here; the programs' own folder unless set.
    void setProgramDir(const QString& folder) { m_ctx.programDir = folder; }

    void onFirstShow();
    void onFirstActivation();
    void onPageChanged();

    QTabWidget* pages() const { return m_pages; }
    CapturePage* capturePage() const { return m_capturePage; }
    ImportPage* importPage() const { return m_importPage; }
    RosterPage* rosterPage() const { return m_rosterPage; }
    SystemPage* systemPage() const { return m_systemPage; }
    ResetPage* resetPage() const { return m_resetPage; }
    HelpPage* helpPage() const { return m_helpPage; }
    PlayerPanel* musicPlayer() const { return m_player; }
    RosterModel* roster() const { return m_roster; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void centreOnScreen();
    void loadStartupSettings();
    void reloadPlaylist();

    SetupContext m_ctx;
    RosterModel* m_roster = nullptr;
    std::unique_ptr<RosterView> m_rosterView;
    std::unique_ptr<PhotoCacheRefresh> m_displayCache;
    PlayerPanel* m_player = nullptr;
    QTabWidget* m_pages = nullptr;
    CapturePage* m_capturePage = nullptr;
    ImportPage* m_importPage = nullptr;
    RosterPage* m_rosterPage = nullptr;
    SystemPage* m_systemPage = nullptr;
    ResetPage* m_resetPage = nullptr;
    HelpPage* m_helpPage = nullptr;
    bool m_shown = false;
    bool m_activated = false;
};
