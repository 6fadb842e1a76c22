#pragma once

#include <QWidget>

struct SetupContext;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The inner page "其它选项设置": draw timing, the two music switches
// and how a stop finds its winner.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(SetupContext& context, QWidget* parent = nullptr);

    void loadPage();           // the inner page was entered
    void SpeedButton20Click(); // 保存设置

    QLineEdit* intervalField() const { return Edit14; }
    QLineEdit* rollIntervalField() const { return Edit15; }
    QCheckBox* backgroundMusicBox() const { return cbb1; }
    QCheckBox* winnerMusicBox() const { return cbb2; }
    QCheckBox* untargetableFinishBox() const { return m_untargetableFinish; }

private:
    SetupContext& m_ctx;
    QLineEdit* Edit14 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QCheckBox* cbb1 = nullptr;
    QCheckBox* cbb2 = nullptr;
    QCheckBox* m_untargetableFinish = nullptr;
    QPushButton* SpeedButton20 = nullptr;
};
