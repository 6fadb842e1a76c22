#pragma once

#include "datastore/datastamp.h"
#include "drawsetup/core/readiness.h"

#include <QTimer>
#include <QWidget>

struct SetupContext;
class QLabel;
class QPushButton;

// The page "重新抽奖设置": clearing earlier results, exporting the winners with
// the draw log's head, starting the draw screen.
class ResetPage : public QWidget {
    Q_OBJECT
public:
    ResetPage(SetupContext& context, QWidget* parent = nullptr);

    void onClearResultsClicked();
    void onRestoreResultsClicked(); // 恢复清除的中奖记录
    // "保存所有设置数据并测试" checks that the draw can start, says what is
    // missing, and starts the draw screen (saying so when it cannot).
    void onLaunchDrawClicked();
    void onExportClicked();
    QLabel* logHeadLabel() const { return m_logHead; }
    // The head label follows draws made by the draw screen while the page
    // is shown: every kHeadPollMs a cheap look at whether anything was
    // committed (SQLite's data version), and the log is checked again only
    // then. The timer calls this; tests call it directly.
    void refreshLogHeadIfChanged();
    static constexpr int kHeadPollMs = 2000;
    bool isFollowingDraws() const { return m_headPoll.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showLogHead();
    void launchChecked(const QVector<Readiness::Problem>& problems);

    SetupContext& m_ctx;
    Readiness::Check* m_check = new Readiness::Check(this);
    QPushButton* m_clearResultsButton = nullptr;
    QPushButton* m_restoreResultsButton = nullptr;
    QPushButton* m_launchDrawButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QLabel* m_logHead = nullptr;
    QTimer m_headPoll;
    DataStamp m_headStamp; // the database as of the label's last check
};
