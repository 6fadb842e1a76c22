#pragma once

#include "datastore/winnerstore.h"

#include <QString>
#include <QVector>

class DbSession;

// One prize as defined (table zxb), in drawing order.
struct PrizeDef {
    QString mc;       // name, also the key of its progress and winner records
    qint64 rs = 0;    // number of winners
    QString zxnr;     // what is won
    int perPress = 1; // winners one press draws (vanteo_prize_options)

    static constexpr int kMaxPerPress = 50;
};

// Where the draw stands with a prize (table cjjlb, with zxb's definition).
struct PrizeProgress {
    PrizeDraw prize;
    qint64 drawn = 0; // winners recorded so far
};

// One progress row (table cjjlb) as stored.
struct ProgressRow {
    QString mc;
    qint64 yjlrs = 0; // winners drawn
    QString wcbz;     // "Y" once finished
};

// The prize tables: definitions zxb and progress cjjlb, always written whole,
// each rewrite with its draw log entry. Every failure throws DbError.
class PrizeStore {
public:
    explicit PrizeStore(DbSession& db) : m_db(db) {}

    QVector<PrizeDef> definitions();
    bool nameStored(const QString& mc);
    // The number of winners all prizes together need.
    qint64 totalWinners();

    // The first unfinished prize in drawing order that has winners to draw;
    // false when none is left.
    bool current(PrizeProgress* progress);
    bool hasUnfinished();
    // Every progress row in drawing order, as stored.
    QVector<ProgressRow> progressRows();

    // Rewrites zxb, cjjlb and the prizes' options from the definitions, in their order, in one
    // transaction: zxb gets one row each, cjjlb one row per distinct name in
    // order of first appearance. Each prize keeps the progress its winner
    // records show: drawn = its records, finished once that reaches its
    // number of winners (a prize of no winners is never finished).
    void rewrite(const QVector<PrizeDef>& prizes);
    // The same, and in the same transaction the winner records of the prize
    // named deletedMc go first (a failure of that delete alone is logged).
    void removeAndRewrite(const QString& deletedMc, const QVector<PrizeDef>& remaining);

    // The same, and in the same transaction the winner records of the prize
    // named oldMc take the name newMc, so a renamed prize keeps its winners.
    void renameAndRewrite(const QString& oldMc, const QString& newMc,
                          const QVector<PrizeDef>& prizes);

private:
    qint64 winnerRecords(const QString& mc);
    void writeTables(const QVector<PrizeDef>& prizes);

    DbSession& m_db;
};
