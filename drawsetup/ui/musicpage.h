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
    QLineEdit* winnerSoundField() const { return Edit8; }
    TrackModel* rows() const { return m_rows; }

    void enterPage(); // the inner page was entered
    void leavePage(); // another inner page was entered: the music stops

    void ImportBackgroundMusic(); // 导入背景音乐
    void SpeedButton13Click();    // 删除一条记录
    void SpeedButton12Click();    // 选择中奖音乐
    void BitBtn13Click();         // 试听 of the winner sound
    void BitBtn14Click();         // 结束 of the winner sound
    void TrackBar2Change(int position);

private:
    void reloadRows();
    void ReloadPlaylist();

    SetupContext& m_ctx;
    PlayerPanel* m_player;
    TrackModel* m_rows = nullptr;
    QPushButton* SpeedButton11 = nullptr;
    QPushButton* SpeedButton13 = nullptr;
    RosterGrid* DBGrid3 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QPushButton* SpeedButton12 = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* BitBtn14 = nullptr;
};
