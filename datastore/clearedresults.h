#pragma once

#include "datastore/prizestore.h"
#include "datastore/winnerstore.h"

#include <QStringList>
#include <QVector>

// Added to every question that clears the results: the clear can be taken back.
inline const QString kClearCanBeUndone = QStringLiteral("清除之后可以用“恢复清除的中奖记录”找回。");

// What a clear of the results took away, kept in its draw log entry so that
// it can be put back.
struct ClearedResults {
    qint64 seq = 0; // the draw log entry of the clear
    QVector<WinnerRow> records;
    QVector<ProgressRow> progress;
    QStringList wonPhotos; // photos marked as won, by path (voided winners too)
};
