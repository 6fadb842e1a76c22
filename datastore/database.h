#pragma once

#include <QString>

#include <memory>

class Tdbhouse;

// Owns the data module of one program: its connection and named statements.
// The stores and start-up steps take the house it hands out.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Tdbhouse& house() { return *m_house; }

private:
    std::unique_ptr<Tdbhouse> m_house;
};

// Whether the house holds an open connection.
bool IsDatabaseOpen(Tdbhouse& db);
