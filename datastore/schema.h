#pragma once

#include <QString>

class DbSession;

// The lottery database: nine tables, the column defaults the draw relies on
// ("N" for pztpb.zjbz and cjjlb.wcbz) and the one-row tables with their row.
namespace Schema {

// Creates a new encrypted database file with every table and one-row row.
// Fails (DbError) if the file already exists.
void createDatabase(const QString& path, const QString& key);

// The statements behind createDatabase, for an empty open connection.
QString schemaSql();

// Tables of our own beside the nine, for data the nine do not hold. A
// database made before a table existed gains it when it is opened; `seed`,
// when given, then writes its first rows in the same transaction.
struct OwnTable {
    const char* name;
    const char* createSql;
    void (*seed)(DbSession& db) = nullptr;
};
extern const OwnTable kOwnTables[];
extern const int kOwnTableCount;

// Indexes of our own on the nine tables, gained the same way.
struct OwnIndex {
    const char* name;
    const char* createSql;
};
extern const OwnIndex kOwnIndexes[];

// Whether the open database holds every table of our own, so that reading it
// needs no upgrade (a missing index of ours only makes reading slower).
// Throws DbError.
bool hasOwnTables(DbSession& db);

// Creates the tables and indexes of our own that the open database lacks and seeds
// them, in one transaction; writes nothing when every one is there. Throws
// DbError.
void addOwnTables(DbSession& db);

} // namespace Schema
