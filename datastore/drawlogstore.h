#pragma once

#include "datastore/clearedresults.h"
#include "datastore/drawlogentry.h"
#include "datastore/prizestore.h"
#include "datastore/winnerstore.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class DbSession;

// The draw log (table vanteo_drawlog): entries are only ever appended, each
// with the hash of the one before. The stores that change results append
// their entry inside their own transaction, so a change and its entry land
// together or not at all. Every failure throws DbError.
class DrawLogStore {
public:
    explicit DrawLogStore(DbSession& db) : m_db(db) {}

    // Every entry, in the order appended.
    QVector<DrawLogEntry> entries();
    // The last entry's number and hash (the head), nothing else of it; seq 0
    // and hash kNoHash when the log is empty.
    DrawLogEntry last();

    // The results as they stand now: every winner record and every prize's
    // progress (for a log that starts on a database that has results).
    void appendBegin();
    // A start press for `prize`: who could win, by photo number, among 1..highest.
    void appendStart(const QString& prize, const QVector<qint64>& numbers, qint64 highest);
    // Winner record `record` for `photo`, of `prize`.
    void appendWinner(const PrizeDraw& prize, const PhotoRef& photo, qint64 record);
    // The record `row` is voided.
    void appendVoid(const WinnerRow& row);
    // Every result cleared: DrawLogEvents::kReset, or kClear with the roster.
    // `before` is what was cleared, kept in the entry so it can come back.
    void appendReset(const QString& event, const ClearedResults& before);
    // The results of reset entry `undoes` are back: `records` winner records.
    void appendRestore(qint64 undoes, qint64 records);
    // The results the last reset cleared, when nothing changed the results
    // since (start presses aside) and the entry holds them; none otherwise.
    std::optional<ClearedResults> lastClear();
    // The prize tables rewritten from `prizes`; `removed`, when not empty,
    // names the prize whose winner records went in the same step.
    // removed: a prize whose records went too; renamed: {old, new} when a
    // prize's records now carry its new name.
    void appendPrizes(const QVector<PrizeDef>& prizes, const QString& removed,
                      const QStringList& renamed = {});

    // The triggers that refuse to change or delete an entry, by name, and
    // those of them the database lacks or that no longer refuse (dropped, or
    // made again to do something else).
    static const QStringList& guardNames();
    QStringList missingGuards();

    // Starts the log of a database that gained the table just now.
    static void beginNewLog(DbSession& db);

private:
    void append(DrawLogEntry entry);

    DbSession& m_db;
};
