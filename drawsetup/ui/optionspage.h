#pragma once

#include "drawsetup/core/drawoptions.h"
#include "drawsetup/ui/editedpage.h"

#include "drawsetup/core/readiness.h"

#include <QWidget>

struct SetupContext;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The inner page "其它选项设置": draw timing, the two music switches
// and how a stop finds its winner.
class OptionsPage : public QWidget, public EditedPage {
    Q_OBJECT
public:
    OptionsPage(SetupContext& context, QWidget* parent = nullptr);

    void loadPage();              // the inner page was entered
    void SpeedButton20Click();    // 保存设置
    void SpeedButtonCheckClick(); // 开始抽奖前检查: the readiness check
    bool isChecking() const { return m_check->isRunning(); }
    bool hasUnsavedEdits() const override;
    bool saveEdits() override;

    QLineEdit* intervalField() const { return Edit14; }
    QLineEdit* rollIntervalField() const { return Edit15; }
    QCheckBox* backgroundMusicBox() const { return cbb1; }
    QCheckBox* winnerMusicBox() const { return cbb2; }
    QCheckBox* untargetableFinishBox() const { return m_untargetableFinish; }

private:
    void checkFinished(const QVector<Readiness::Problem>& problems);
    DrawOptions shown() const;

    SetupContext& m_ctx;
    DrawOptions m_loaded; // what the fields held when last loaded or stored
    QLineEdit* Edit14 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QCheckBox* cbb1 = nullptr;
    QCheckBox* cbb2 = nullptr;
    QCheckBox* m_untargetableFinish = nullptr;
    QPushButton* SpeedButton20 = nullptr;
    QPushButton* SpeedButtonCheck = nullptr;
    Readiness::Check* m_check = new Readiness::Check(this);
};
