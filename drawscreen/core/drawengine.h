#pragma once

#include "datastore/datastamp.h"
#include "datastore/prizestore.h"
#include "drawscreen/core/eligiblepicker.h"

#include <QString>
#include <deque>

class QRandomGenerator;
class DbSession;

// The lottery: what a press of Space does, which photo the next rolling step
// shows, and the recording of a winner. No widgets: the draw screen forwards
// its events here and shows what comes back; tests and tools drive it directly.
class DrawEngine {
public:
    // Finishing: the winner is stored and the roll slows down to rest on it.
    // Saving: a stop waits for another program's lock to store its winner.
    enum class State { Idle, Rolling, Saving, Finishing, ShowingWinner, AllDrawn };

    enum class Outcome {
        CapacityFailed, // the prizes need more winners than there are photos
        AllDrawn,       // no unfinished prize is left
        NoEligible,     // nobody is left who can win
        Started,        // rolling
        NothingShown,   // a stop before this draw showed any photo: ignored
        Recorded,       // a winner is stored
        Saving,         // another program holds the database: retrySave() later
        RecordFailed,   // storing failed; nothing was stored
        Failed,         // the press could not read what it needs; nothing changed
    };

    struct PressResult {
        Outcome outcome = Outcome::CapacityFailed;
        QString caption;            // prize caption to show (unchanged when empty)
        QString message;            // text for a message box, if any
        RollPhoto winner;           // the first of the winners
        QVector<RollPhoto> winners; // every winner of the press, in the order stored
        int batch = 1;              // Started: how many this draw will have
        QString note;               // Started: why it has fewer than the prize's setting
        QString prize;
        // With the untargetable finish: how long the roll slows down before
        // it rests on the winner (0 when the stop shows the winner at once).
        int finishMs = 0;
    };

    // How long the roll slows down after a stop with the untargetable finish.
    static constexpr int kFinishMinMs = 2000;
    static constexpr int kFinishMaxMs = 4000;

    static const QString kCapacityMessage;
    static const QString kAllDrawnCaption;
    static const QString kNoEligibleMessage;
    static const QString kAlreadyWonMessage;
    static const QString kPrizeChangedMessage;
    static const QString kSavingCaption;
    // The note of a draw with fewer winners than the prize draws per press.
    static QString fewerNote(int batch, bool lastOfPrize);
    static const QString kSaveFailedMessage;
    // How long one attempt to store waits for another program's lock.
    static constexpr int kSaveAttemptMs = 300;

    explicit DrawEngine(DbSession& db, QRandomGenerator* rng = nullptr);

    void setHighestPhotoNo(qint64 n) { m_highestPhotoNo = n; }
    // Off: a stop records the photo on the screen. On: a stop records a
    // participant picked by the random source at the press, whatever the
    // screen shows, and the roll then slows down to rest on the winner.
    void setUntargetableFinish(bool on) { m_untargetableFinish = on; }
    bool untargetableFinish() const { return m_untargetableFinish; }
    qint64 highestPhotoNo() const { return m_highestPhotoNo; }
    State state() const { return m_state; }
    bool isRolling() const { return m_state == State::Rolling; }
    bool isFinishing() const { return m_state == State::Finishing; }
    qint64 currentPhotoNo() const { return m_currentPhotoNo; }
    bool shownThisDraw() const { return m_shownThisDraw; }

    // One press: start or stop. A start appends its draw log entry (who can
    // win) before rolling. Throws DbError only for a failing read or start
    // entry, before anything was changed; a failing record comes back as
    // RecordFailed.
    PressResult press();

    // Rolling: the photo the next step will show, and the ones after it, so
    // their pictures can be prepared ahead. Valid only while rolling.
    const RollPhoto& nextPhoto();
    QVector<RollPhoto> upcoming(int count);
    // The next photo is now on the screen: it is the one a stop records.
    void markShown();
    // One of the upcoming photos is on the screen instead of the next: the
    // ones before it (not ready yet) keep their places.
    void markShown(qint64 tpid);
    // Several of the upcoming photos are on the screen at once (a draw of
    // several winners shows one in each frame).
    void markShownMany(const QVector<qint64>& tpids);
    // The slowed-down roll has come to rest on the winner of the last stop.
    void finishShown();
    // Saving: one more attempt to store the winner of the stop (Recorded,
    // Saving again, or RecordFailed); giveUpSave() ends the wait, nothing stored.
    PressResult retrySave();
    void giveUpSave();
    bool isSaving() const { return m_state == State::Saving; }
    // nextPhoto() then markShown(), for callers that show without preparing.
    RollPhoto PickRollingPhoto();
    // Between draws: reads who can win and picks the first photos of the next
    // draw, so their pictures can be ready before Space is pressed.
    void prepare();

    // "name(k/n)" for a prize with `drawn` winners so far and `winners` in all.
    static QString PrizeCaption(const QString& mc, qint64 drawn, qint64 winners);
    // Caption of the current prize as the screen shows it at start-up and after
    // the winners list: empty when there is none or it has no winners set.
    QString startupCaption();

private:
    bool currentPrize(PrizeProgress* prize);
    bool loadEligible(); // true when someone joined the set
    void keepEligibleInQueue();
    void refill(int depth);
    PressResult RecordWinners(const PrizeProgress& prize, const QVector<qint64>& tpids);
    PressResult stop(const PrizeProgress& prize);

    DbSession& m_db;
    QRandomGenerator* m_rng;
    EligiblePicker m_picker;
    std::deque<RollPhoto> m_queue;
    State m_state = State::Idle;
    qint64 m_highestPhotoNo = 0;
    qint64 m_currentPhotoNo = 0;
    bool m_shownThisDraw = false;
    bool m_untargetableFinish = false;
    qint64 m_finishTpid = 0;
    PrizeProgress m_savePrize; // the stop waiting to be stored
    QVector<qint64> m_saveTpids;
    int m_batch = 1;
    DataStamp m_eligibleStamp; // the database as of the last read of who can win
    qint64 m_eligibleHighest = -1;
};
