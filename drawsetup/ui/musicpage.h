#pragma once

#include <QWidget>

struct SetupContext;
class PlayerPanel;
class QLineEdit;
class QPushButton;
class QSlider;
class TrackModel;
class RosterGrid;

// The inner page "背景音乐设置": the background playlist and the winner
// sound, with the music player's controls.
class MusicPage : public QWidget {
    Q_OBJECT
public:
    MusicPage(SetupContext& context, PlayerPanel* player, QWidget* parent = nullptr);

    PlayerPanel* player() const { return m_player; }
    QLineEdit* winnerSoundField() const { return m_winnerSoundEdit; }
    TrackModel* rows() const { return m_rows; }

    void enterPage(); // the inner page was entered
    void leavePage(); // another inner page was entered: the music stops

    void onImportClicked();
    void onDeleteClicked();
    void onChooseWinnerSoundClicked();
    void onPlayWinnerSoundClicked();
    void onStopWinnerSoundClicked();
    void onVolumeChanged(int position);

private:
    void reloadRows();
    void reloadPlaylist();

    SetupContext& m_ctx;
    PlayerPanel* m_player;
    TrackModel* m_rows = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    RosterGrid* m_trackGrid = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QLineEdit* m_winnerSoundEdit = nullptr;
    QPushButton* m_chooseWinnerSoundButton = nullptr;
    QPushButton* m_playWinnerSoundButton = nullptr;
    QPushButton* m_stopWinnerSoundButton = nullptr;
};
