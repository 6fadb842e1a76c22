#pragma once

class DbConnection;
class DbSession;

// Scoped write transaction: everything between construction and commit()
// lands as a whole; leaving the scope without commit() rolls it back.
// BEGIN IMMEDIATE takes the write lock up front (waiting out the other
// program's lock for the busy timeout), so a transaction never fails half way
// for lack of the lock. Inside an open transaction a Transaction is a
// savepoint: it lands with the outer one, and leaving its scope without
// commit() takes back only its own part.
class Transaction {
public:
    explicit Transaction(DbSession& db);
    explicit Transaction(DbConnection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    DbConnection& m_conn;
    bool m_open = false;
    bool m_nested = false;
};
