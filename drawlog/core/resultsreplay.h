#pragma once

#include "datastore/drawlogentry.h"
#include "datastore/prizestore.h"
#include "datastore/winnerstore.h"

#include <QString>
#include <QVector>

#include <optional>

class QJsonObject;

// The draw's results as the log tells them: the winner records (cjjlmxb) and
// each prize's progress (cjjlb), rebuilt entry by entry with the same rules
// the stores apply when they write the change.
class ResultsReplay {
public:
    // Applies one entry. False, with the reason, when the entry cannot be
    // applied (unknown event, unreadable detail, a record it names is not there).
    bool apply(const DrawLogEntry& entry, QString* problem);

    // pxid stays 0: display numbers are not results.
    const QVector<WinnerRow>& records() const { return m_records; }
    const QVector<ProgressRow>& progress() const { return m_progress; }

private:
    bool begin(const QJsonObject& detail, QString* problem);
    bool winner(const DrawLogEntry& entry, const QJsonObject& detail, QString* problem);
    bool voidRecord(const QJsonObject& detail, QString* problem);
    bool reset(const DrawLogEntry& entry, const QJsonObject& detail, QString* problem);
    bool restore(const QJsonObject& detail, QString* problem);
    bool prizes(const QJsonObject& detail, QString* problem);
    qint64 recordsOf(const QString& mc) const;

    QVector<WinnerRow> m_records;    // in key order
    QVector<ProgressRow> m_progress; // in drawing order
    // What the last reset cleared, while no result has changed since: a
    // restore may bring back exactly this.
    struct Cleared {
        qint64 seq = 0;
        QVector<WinnerRow> records;
        QVector<ProgressRow> progress;
    };
    std::optional<Cleared> m_undoable;
};
