#pragma once

#include <QString>
#include <QStringList>

class DbSession;

// What checking the draw log found.
struct DrawLogReport {
    bool ok = false;
    qint64 entries = 0;
    QString head;        // hash of the last entry (DrawLogEntry::kNoHash when empty)
    qint64 badEntry = 0; // the first entry that is wrong; 0 when the entries are sound
    QString problem;     // what is wrong with that entry, or with the results; empty when ok
    qint64 headAt = 0;   // the entry whose hash was asked for; 0 when not found
    qint64 winners = 0;  // winner records stored
    // The triggers that refuse to change or delete entries and are gone (by
    // name): whoever has the file can then edit the log in place. The log
    // does not pass while one is missing.
    QStringList missingGuards;

    // One line for the windows: how many won and the head's short form, or
    // what is wrong.
    QString summary() const;
    // The head as read out: its first 12 hex digits in groups of four.
    static QString shortHead(const QString& head);
    // The windows' line when the log cannot be read at all.
    static const QString kUnreadable;
};

// Checks the draw log of an open database: every entry follows the one
// before (numbers 1, 2, ... and each one's prev is the hash of the one
// before), every hash matches its entry, and replaying the entries gives
// exactly the winner records and prize progress stored now. Reads only,
// inside one transaction so the other program cannot write half way.
// Throws DbError.
class DrawLogCheck {
public:
    // With a `head` (a hash read out or photographed earlier, whole or its
    // first kMinHeadDigits hex digits or more) the report also tells which
    // entry has that hash: the entries after it came later.
    static DrawLogReport run(DbSession& db, const QString& head = QString());

    // The fewest hex digits of a head that are taken for it.
    static constexpr int kMinHeadDigits = 12;
    // Why `head` cannot be a head or its beginning (too short, not hex, too
    // long), in the user's words; empty when it can.
    static QString headProblem(const QString& head);
};
