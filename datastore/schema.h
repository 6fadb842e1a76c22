#pragma once

#include <QString>

class DbConnection;

// The lottery database: nine tables, the column defaults the draw relies on
// ("N" for pztpb.zjbz and cjjlb.wcbz) and the one-row tables with their row.
namespace Schema {

// Creates a new encrypted database file with every table and one-row row.
// Fails (DbError) if the file already exists.
void createDatabase(const QString& path, const QString& key);

// The statements behind createDatabase, for an empty open connection.
QString schemaSql();

} // namespace Schema
