#pragma once

#include <QWidget>

class PlayerPanel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableView;

// The inner page "背景音乐设置": the background playlist and the winner
// sound, with the music player's controls (designed controls).
class MusicPage : public QWidget {
    Q_OBJECT
public:
    explicit MusicPage(PlayerPanel* player, QWidget* parent = nullptr);

    PlayerPanel* player() const { return m_player; }
    QLineEdit* winnerSoundField() const { return Edit8; }

private:
    PlayerPanel* m_player;
    QTableView* DBGrid3 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QLineEdit* Edit8 = nullptr;
};
