#include "datastore/database.h"

#include "datastore/dbhouse.h"

Database::Database() : m_house(std::make_unique<Tdbhouse>()) {
}

Database::~Database() = default;

bool IsDatabaseOpen(Tdbhouse& db) {
    return db.adoacccon.isOpen();
}
