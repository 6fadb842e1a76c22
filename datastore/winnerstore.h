#pragma once

#include "datastore/rosterstore.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class DbSession;
struct ClearedResults; // datastore/clearedresults.h

// One winner record (table cjjlmxb).
struct WinnerRow {
    qint64 iid = 0;  // record key, in the order the winners were drawn
    QString mc;      // prize
    QString xm;      // name
    QString pzpath;  // photo
    QString zxnr;    // what the prize is
    qint64 pxid = 0; // display number within the list it was last shown in
};

// The prize a winner is recorded for, as the draw read it.
struct PrizeDraw {
    QString mc;
    qint64 winners = 0; // how many the prize has in all
    QString zxnr;
    int perPress = 1; // winners one press draws
};

// The draw's results: winner records, each prize's progress (cjjlb) and
// each photo's won flag. Every change is one transaction (a savepoint
// inside the caller's) that also appends its draw log entry. Every failure
// throws DbError.
class WinnerStore {
public:
    explicit WinnerStore(DbSession& db) : m_db(db) {}

    enum class Recorded { Stored, AlreadyWon, PrizeChanged };
    // Photo tpid wins `prize`, in one transaction: its won flag is set (only
    // when it has not won yet, else nothing is stored and AlreadyWon comes
    // back), the record is added as the last one, the prize's count goes up
    // and the prize is finished when the count reaches its number of
    // winners. `winner` gets the photo's name and path. A prize renamed or
    // removed since the draw read it stores nothing (PrizeChanged).
    Recorded record(const PrizeDraw& prize, qint64 tpid, PhotoRef* winner);
    // Several photos win `prize` together, in one transaction with one log
    // entry each, in the order given: all are stored, or none (AlreadyWon
    // when any of them has won meanwhile, PrizeChanged as above).
    Recorded recordBatch(const PrizeDraw& prize, const QVector<qint64>& tpids,
                         QVector<PhotoRef>* winners);

    // Every record (no prize given), or those of one prize, in the order
    // drawn, numbered 1..k in that list (pxid). Reads only: the stored
    // numbers are kept by the changes below.
    QVector<WinnerRow> list(const std::optional<QString>& prize = std::nullopt);
    // Numbers every stored record 1..n in the order drawn, writing only the
    // rows whose number changes. Record, void and the prize rewrite keep the
    // numbers so; a caller that removes records itself calls this after.
    void renumberRows();
    // Every prize that has winners.
    QStringList prizesWithWinners();
    // Every record in the order drawn, as stored; numbers nothing.
    QVector<WinnerRow> records();
    // The record drawn last; nothing when there is none.
    std::optional<WinnerRow> lastRecord();
    // How many winner records there are: all, or those of one prize.
    qint64 recordCount(const std::optional<QString>& prize = std::nullopt);

    // Voids exactly the record iid: its prize gets one winner less and is
    // unfinished again; the photo stays out of the draw. False when the
    // record is gone already (nothing changed).
    bool voidWinner(qint64 iid);

    // Clears every result: the winner records go, every prize is back to 0
    // drawn and unfinished, every photo can win again. The draw log tells
    // whether the roster went with them.
    enum class ResetCause { Reset, RosterCleared };
    void resetResults(ResetCause cause = ResetCause::Reset);

    // What the last clear took away, when it can come back: nothing changed
    // the results since (no winner, void, prize change or roster clear).
    std::optional<ClearedResults> lastClear();
    // Puts back exactly the results the last clear took away, in one
    // transaction with its draw log entry: the records with their keys, each
    // prize's progress and the photos' won flags (by path, so a roster renumbered
    // since still marks the right people). The number of records put back; -1
    // when there is nothing to restore.
    qint64 restoreLastClear();

private:
    DbSession& m_db;
};
