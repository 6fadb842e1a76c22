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

    void loadPage(); // the inner page was entered
    void onSaveClicked();
    void onReadinessCheckClicked();
    bool hasUnsavedEdits() const override;
    bool saveEdits() override;

    QLineEdit* intervalField() const { return m_intervalEdit; }
    QLineEdit* rollIntervalField() const { return m_rollIntervalEdit; }
    QCheckBox* backgroundMusicBox() const { return m_backgroundMusicBox; }
    QCheckBox* winnerMusicBox() const { return m_winnerMusicBox; }
    QCheckBox* untargetableFinishBox() const { return m_untargetableFinish; }

private:
    void onReadinessChecked(const QVector<Readiness::Problem>& problems);
    DrawOptions shown() const;

    SetupContext& m_ctx;
    DrawOptions m_loaded; // what the fields held when last loaded or stored
    QLineEdit* m_intervalEdit = nullptr;
    QLineEdit* m_rollIntervalEdit = nullptr;
    QCheckBox* m_backgroundMusicBox = nullptr;
    QCheckBox* m_winnerMusicBox = nullptr;
    QCheckBox* m_untargetableFinish = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_readinessCheckButton = nullptr;
    Readiness::Check* m_check = new Readiness::Check(this);
};
