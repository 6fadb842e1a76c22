#pragma once

#include <QWidget>

struct Arrival;
struct SetupContext;
class CheckinServer;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class ThumbnailLoader;

// The inner page "手机签到" of the capture page: participants scan the code
// with their phones, take a selfie and are in the roster. The page starts and
// stops the check-in server, shows its code large with the address under it,
// and lists the arrivals with their photos as they come; one can be deleted.
class CheckinPage : public QWidget {
    Q_OBJECT
public:
    CheckinPage(SetupContext& context, QWidget* parent = nullptr);
    ~CheckinPage() override;

    // Reloads the arrivals and the switches from the database.
    void enterPage();

    void onStartClicked();
    void onStopClicked();
    void onDeleteClicked();
    void onAllowRepeatClicked();
    void onCodeOnScreenClicked();

    CheckinServer* server() const { return m_server; }
    QListWidget* arrivals() const { return m_arrivals; }

    static QString deleteQuestion(const QString& name) {
        return QStringLiteral("您确定要删除签到者“%1”吗？他的照片和名单记录都会删除。").arg(name);
    }
    inline static const QString kLoopbackWarning =
        QStringLiteral("这是本机自己的地址，手机连不上。请选择局域网地址（例如 192.168.x.x）。");
    inline static const QString kNotStarted = QStringLiteral("签到未开启");

private:
    void addArrival(const Arrival& arrival, bool loadPicture);
    void showRunning();
    void fillAddresses();
    void warnAboutAddress();
    void restoreChoices();

    SetupContext& m_ctx;
    CheckinServer* m_server = nullptr;
    ThumbnailLoader* m_thumbs = nullptr;

    QLabel* m_code = nullptr;
    QLabel* m_url = nullptr;
    QComboBox* m_address = nullptr;
    QSpinBox* m_port = nullptr;
    QSpinBox* m_uploadsPerAddress = nullptr;
    QLabel* m_addressWarning = nullptr;
    bool m_choicesRestored = false;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QCheckBox* m_allowRepeat = nullptr;
    QCheckBox* m_codeOnScreen = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_arrivals = nullptr;
    QPushButton* m_delete = nullptr;
};
