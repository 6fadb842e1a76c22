#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "datastore/winnerstore.h"

class DbSession;

// The winners list's work on the winner records, without any window: which
// rows a prize filter shows and their display numbers, the filter's choices,
// the void of one winner and the clear of every result.
class WinnersList {
public:
    static const QString kAllPrizes;   // the filter choice that shows every prize
    static const QString kChooseFirst; // the filter text is empty
    static const QString kVoidDone;
    static const QString kClearQuestion;
    static const QString kClearDone;
    static QString voidQuestion(const QString& xm);

    explicit WinnersList(DbSession& db);

    // The filter's rows in the order they were drawn, numbered 1..k (pxid).
    // Reads only, so the list can be shown while another program writes.
    QVector<WinnerRow> show(const QString& filter);
    // kAllPrizes first, then every prize that has winners, in drawing order.
    QStringList prizeFilters();

    // Voids exactly the record `iid`: its prize gets one winner less and is
    // unfinished again; the photo stays out of the draw. One transaction.
    // False when the record is gone already (nothing changed).
    bool voidWinner(qint64 iid);
    // Every winner record goes, every prize and photo is back in the draw.
    void clearAll();

    // True while some prize still needs winners.
    bool hasUnfinishedPrize();

private:
    // The store's prize for a filter: none for every prize.
    static std::optional<QString> prizeOf(const QString& filter);

    DbSession& m_db;
};
