#pragma once

#include <QString>
#include <QVector>

// One entry of the draw log (table vanteo_drawlog): every change of the draw's
// results appends one, in the same transaction as the change, and a start
// press appends one with who could win. Each entry carries the SHA-256 of the
// entry before it, so an edited, removed or inserted entry breaks the chain.
struct DrawLogEntry {
    qint64 seq = 0;         // 1, 2, ... in the order appended
    QString at;             // when, UTC, ISO 8601 with milliseconds ("...T20:15:03.120Z")
    QString event;          // one of DrawLogEvents
    QString prize;          // prize name (winner, void, start; the deleted prize for prizes)
    qint64 tpid = 0;        // winner: the photo number; 0 otherwise
    QString name;           // winner, void: the winner's name
    qint64 eligible = 0;    // start: how many could win
    QString eligibleSha256; // start: DrawLogEntry::numbersDigest of their photo numbers
    QString detail;         // JSON object: what replaying the entry needs (DrawLogKeys)
    QString program;        // the program that appended it
    QString prev;           // hash of the entry before; kNoHash for the first
    QString hash;           // SHA-256 of all fields above, see canonicalBytes()

    // 64 zeros: the hash before the first entry, and the head of an empty log.
    static const QString kNoHash;

    // The bytes the hash covers: every field from seq to prev in the order
    // above, each as "<length in bytes>:<UTF-8 text>\n", numbers in decimal.
    QByteArray canonicalBytes() const;
    // SHA-256 of canonicalBytes(), lower-case hex.
    QString computeHash() const;

    // SHA-256 (lower-case hex) of the numbers sorted ascending, written in
    // decimal and joined by ",": "1,2,5" for {5, 1, 2}.
    static QString numbersDigest(QVector<qint64> numbers);
};

namespace DrawLogEvents {
inline const QString kBegin = QStringLiteral("begin");   // the log starts: results found then
inline const QString kStart = QStringLiteral("start");   // a start press: who could win
inline const QString kWinner = QStringLiteral("winner"); // a winner is recorded
inline const QString kVoid = QStringLiteral("void");     // a winner record is voided
inline const QString kReset = QStringLiteral("reset");   // every result is cleared
inline const QString kClear = QStringLiteral("clear");   // the roster and every result go
inline const QString kPrizes = QStringLiteral("prizes"); // the prize tables are rewritten
inline const QString kRestore =
    QStringLiteral("restore"); // the results of the last reset come back
} // namespace DrawLogEvents

// Keys of the entries' detail objects.
namespace DrawLogKeys {
inline const QString kRecord = QStringLiteral("record");   // winner record key (cjjlmxb.iid)
inline const QString kPhoto = QStringLiteral("photo");     // photo path
inline const QString kGoods = QStringLiteral("goods");     // prize goods
inline const QString kWinners = QStringLiteral("winners"); // the prize's number of winners
inline const QString kHighest = QStringLiteral("highest"); // start: numbers 1..highest drawn
inline const QString kRemoved = QStringLiteral("removed"); // prizes: its records went too
inline const QString kRenamed =
    QStringLiteral("renamed"); // prizes: [old name, new name], its records follow
inline const QString kPrizes = QStringLiteral("prizes");   // prizes: [name, winners, goods]...
inline const QString kRecords = QStringLiteral("records"); // begin, reset: the winner records
inline const QString kProgress =
    QStringLiteral("progress");                    // begin, reset: [prize, drawn, done flag]...
inline const QString kWon = QStringLiteral("won"); // reset: photos marked won, by path
inline const QString kUndoes = QStringLiteral("undoes"); // restore: the reset entry it undoes
inline const QString kPrize = QStringLiteral("prize");
inline const QString kName = QStringLiteral("name");
} // namespace DrawLogKeys
