#pragma once

#include <QWidget>

struct SetupContext;
class QPushButton;

// The page "重新抽奖设置": clearing earlier results, starting the draw screen.
class ResetPage : public QWidget {
    Q_OBJECT
public:
    ResetPage(SetupContext& context, QWidget* parent = nullptr);

    void SpeedButton21Click(); // 清除以前抽奖数据
    void SpeedButton23Click(); // 保存所有设置数据并测试: starts the draw screen

private:
    SetupContext& m_ctx;
    QPushButton* SpeedButton21 = nullptr;
    QPushButton* SpeedButton23 = nullptr;
};
