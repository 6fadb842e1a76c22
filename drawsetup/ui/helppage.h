#pragma once

#include <QWidget>

struct SetupContext;
class QPushButton;

// The page "帮助": fixed hints, the support dialog and the converter launcher.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    HelpPage(SetupContext& context, QWidget* parent = nullptr);

    void SpeedButton27Click(); // 在线帮助
    void SpeedButton28Click(); // 照片格式转换小工具

private:
    SetupContext& m_ctx;
    QPushButton* SpeedButton27 = nullptr;
    QPushButton* SpeedButton28 = nullptr;
};
