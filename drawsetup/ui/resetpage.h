#pragma once

#include "drawsetup/core/readiness.h"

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

protected:
    void showEvent(QShowEvent* event) override;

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
};
