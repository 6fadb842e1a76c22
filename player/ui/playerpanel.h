#pragma once

#include <QWidget>

class MediaBackend;
class MusicPlayer;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// The music player's controls on a host window: the checked playlist,
// the play and stop buttons, the time fields and the gauge. The draw screen
// keeps the panel hidden; the settings program's music page shows it.
class PlayerPanel : public QWidget {
    Q_OBJECT
public:
    // The hosts label the play button differently.
    enum class Host { DrawScreen, MusicPage };

    // Takes ownership of the backend; without one the player uses Qt Multimedia.
    explicit PlayerPanel(Host host, MediaBackend* backend = nullptr, QWidget* parent = nullptr);

    MusicPlayer* player() const { return m_player; }
    QListWidget* playlistWidget() const { return m_list; }
    QPushButton* playButton() const { return m_play; }
    QPushButton* stopButton() const { return m_stop; }
    QLineEdit* resetField() const { return m_reset; }
    QLineEdit* elapsedField() const { return m_elapsed; }
    QProgressBar* gauge() const { return m_gauge; }

    void onPlayClicked();
    void onStopClicked();

private:
    void fillList();
    void showCurrent(int index);
    void showElapsed(int seconds, const QString& text);

    MusicPlayer* m_player;
    QListWidget* m_list;
    QPushButton* m_play;
    QPushButton* m_stop;
    QLineEdit* m_reset;
    QLineEdit* m_elapsed;
    QProgressBar* m_gauge;
};
