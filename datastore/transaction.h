#pragma once

class DbConnection;

// Scoped write transaction: everything between construction and commit()
// lands as a whole; leaving the scope without commit() rolls it back.
// BEGIN IMMEDIATE takes the write lock up front (waiting out the other
// program's lock for the busy timeout), so a transaction never fails half way
// for lack of the lock.
class Transaction {
public:
    explicit Transaction(DbConnection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    DbConnection& m_conn;
    bool m_open = false;
};
