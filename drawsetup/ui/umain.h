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
class TFormmain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignedWidth = 952;
    static constexpr int kDesignedHeight = 656;

    // Takes ownership of musicBackend; without one the music plays through Qt Multimedia.
    TFormmain(DbSession& db, SetupState& state, const QString& installDir,
              MediaBackend* musicBackend = nullptr, QWidget* parent = nullptr);
    ~TFormmain() override;

    MessageHooks& hooks() { return m_ctx.hooks; }
    // The other programs are started from here; the programs' own folder unless set.
    void setProgramDir(const QString& folder) { m_ctx.programDir = folder; }

    void FormShow();
    void FormActivate();
    void PageControl1Change();

    QTabWidget* pages() const { return PageControl1; }
    CapturePage* capturePage() const { return TabSheet1; }
    ImportPage* importPage() const { return TabSheet3; }
    RosterPage* rosterPage() const { return TabSheet2; }
    SystemPage* systemPage() const { return TabSheet4; }
    ResetPage* resetPage() const { return TabSheet10; }
    HelpPage* helpPage() const { return TabSheet11; }
    PlayerPanel* musicPlayer() const { return m_player; }
    RosterModel* roster() const { return m_roster; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void loadStartupSettings();
    void ReloadPlaylist();

    SetupContext m_ctx;
    RosterModel* m_roster = nullptr;
    std::unique_ptr<RosterView> m_rosterView;
    std::unique_ptr<PhotoCacheRefresh> m_displayCache;
    PlayerPanel* m_player = nullptr;
    QTabWidget* PageControl1 = nullptr;
    CapturePage* TabSheet1 = nullptr;
    ImportPage* TabSheet3 = nullptr;
    RosterPage* TabSheet2 = nullptr;
    SystemPage* TabSheet4 = nullptr;
    ResetPage* TabSheet10 = nullptr;
    HelpPage* TabSheet11 = nullptr;
    bool m_shown = false;
    bool m_activated = false;
};
