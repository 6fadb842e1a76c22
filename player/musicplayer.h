#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class MediaBackend;

// A playlist player for background music. The host fills the playlist; the
// player plays its files one after another, notices the end of a file on its
// one-second tick, goes on with the next file and, with loopPlaylist on, starts
// again at the first file after the last.
//
// A file that is missing, unreadable, not a music file name or that the backend
// cannot play is skipped; when a whole round of the playlist has nothing that
// plays, the player stops. A one-second tick timer and a 300 ms poll timer
// drive it through tick() and poll(), which tests call directly.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)
    enum class Outcome { Playing, Marker, Refused, Failed };
    Q_ENUM(Outcome)

    // Takes ownership of the backend; without one it plays through Qt Multimedia.
    explicit MusicPlayer(MediaBackend* backend = nullptr, QObject* parent = nullptr);
    ~MusicPlayer() override;

    // The playlist: full paths in play order. Filling it clears the selection.
    void setPlaylist(const QStringList& paths);
    const QStringList& playlist() const { return m_playlist; }
    // The selected item, -1 for none; playback moves on from it.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    bool loopPlaylist() const { return m_loopPlaylist; }
    void setLoopPlaylist(bool on) { m_loopPlaylist = on; }

    // The file the player opens next or has open.
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }

    // Selects the first item and plays it (the play button).
    void playFromStart();
    // Stops and closes the file, resets the elapsed time, switches the timers off.
    void stop();
    // Plays fileName(); does not touch the tick timer.
    Outcome playCurrentTrack();
    // Plays one file outside the playlist (an audition); when it has ended the
    // playlist goes on with the item after the selected one.
    void playFile(const QString& path);
    // Resumes after pause(), otherwise playFromStart().
    void play();
    void pause();
    void next();
    void previous();

    // The tick timer's work: counts a second while the file plays, else moves on.
    void tick();
    // The poll timer's work: reads the play position.
    void poll();

    // Publishes the elapsed time as HH:MM:SS.
    void showElapsedTime();
    QString elapsedText() const;

    State state() const;
    bool trackOpen() const { return m_trackOpen; }
    bool silenceMarker() const { return m_silenceMarker; }
    qint32 elapsedSeconds() const { return m_elapsedSeconds; }
    qint64 trackLength() const { return m_trackLength; }
    qint64 trackPosition() const { return m_trackPosition; }
    // The open file has ended, failed, is a marker, or no file is open.
    bool trackEnded() const;

    QTimer* tickTimer() { return &m_tickTimer; }
    QTimer* pollTimer() { return &m_pollTimer; }
    MediaBackend* backend() const { return m_backend; }

signals:
    void stateChanged(MusicPlayer::State state);
    void playlistChanged();
    void currentIndexChanged(int index);
    // Emitted by showElapsedTime: the seconds played and their HH:MM:SS text.
    void elapsedChanged(int seconds, const QString& text);
    void trackStarted(const QString& path);
    void trackFailed(const QString& path, const QString& reason);

private:
    void onTickTimeout();
    void onPollTimeout();
    void onEndOfMedia();
    void onDurationKnown(qint64 ms);
    void onBackendFailed(const QString& reason);

    void advanceAfterCurrent();
    void advanceFrom(int index);
    void failTrack(const QString& reason);
    void resetToStopped();
    void updateState();

    MediaBackend* m_backend = nullptr;
    QTimer m_tickTimer;
    QTimer m_pollTimer;

    QStringList m_playlist;
    int m_current = -1;
    QString m_fileName;

    bool m_trackOpen = false;
    bool m_loopPlaylist = false;
    bool m_silenceMarker = false;
    qint32 m_elapsedSeconds = 0;
    qint64 m_trackLength = 0;
    qint64 m_trackPosition = 0;

    bool m_ended = true;   // end of media, failure or marker seen for the open item
    bool m_played = false; // the open item has played for a while or to its end
    bool m_failed = false; // the open item's failure has been reported
    bool m_paused = false;
    int m_fruitless = 0; // items in a row that played nothing
    State m_state = State::Stopped;
};
