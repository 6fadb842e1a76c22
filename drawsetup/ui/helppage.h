#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

struct SetupContext;
class QPushButton;

// The page "帮助": fixed hints, the user's guide and the converter launcher.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    HelpPage(SetupContext& context, QWidget* parent = nullptr);

    // Opens the user's guide (UserGuide::find) in the desktop's browser; when
    // there is none, or nothing opened it, says where it was looked for.
    void onSupportClicked();
    void onConverterClicked();

    // How the guide is opened; tests put their own.
    std::function<bool(const QUrl&)> openUrl;

private:
    SetupContext& m_ctx;
    QPushButton* m_supportButton = nullptr;
    QPushButton* m_converterButton = nullptr;
};
