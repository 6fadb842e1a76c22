#pragma once

#include "drawsetup/core/prizelist.h"

class DbSession;

// The prize page's list and what its buttons do to it. The list is the
// authority while the page is open; every change rewrites both prize tables
// from it. A change lands in the list only when the tables took it, so list
// and tables never disagree. Database failures throw DbError.
class PrizeSettings {
public:
    explicit PrizeSettings(DbSession& db) : m_db(db) {}

    // Refills the list from zxb; a failure leaves what was read (possibly nothing).
    void load();
    const PrizeList& list() const { return m_list; }

    // Appends a prize. Returns the message that refuses it (empty field,
    // count that is no number of winners, name already stored), or an empty
    // text when it was added.
    QString add(const PrizeEntry& entry);
    // Replaces the entry at index in place: it keeps its place in the drawing
    // order and its progress; a new name takes its winner records along.
    // Returns the refusing message as add() does (also for no entry at index),
    // or an empty text when it was changed.
    QString update(int index, const PrizeEntry& entry);
    // What to tell the organiser about an entry that was added: a prize of no
    // winners is passed over by the draw. Empty when there is nothing to say.
    static QString warningFor(const PrizeEntry& entry);

    // The question before deleting the entry at index: its name and how many
    // winner records go with it. Empty when there is no entry at index.
    QString removeQuestion(int index);
    // Deletes the entry at index with its winner records; with no entry at
    // index nothing is removed, and the tables are rewritten all the same.
    void remove(int index);

    // Moves the entry at index up or down and rewrites the tables (also when
    // it could not move). Returns the entry's new index.
    int move(int index, MoveDirection direction);

private:
    DbSession& m_db;
    PrizeList m_list;
};
