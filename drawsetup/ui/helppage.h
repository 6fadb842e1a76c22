#pragma once

#include <QWidget>

struct SetupContext;
class QPushButton;

// The page "帮助": fixed hints, the support dialog and the converter launcher.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    HelpPage(SetupContext& context, QWidget* parent = nullptr);

    void onSupportClicked();
    void onConverterClicked();

private:
    SetupContext& m_ctx;
    QPushButton* m_supportButton = nullptr;
    QPushButton* m_converterButton = nullptr;
};
