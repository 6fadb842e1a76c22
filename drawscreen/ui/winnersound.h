#pragma once

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

// Plays the winner sound once, in the background. A missing or unplayable
// file, or no sound device at all, plays nothing and reports nothing.
class WinnerSound : public QObject {
    Q_OBJECT
public:
    explicit WinnerSound(QObject* parent = nullptr);
    void play(const QString& path);

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
};
