#pragma once

#include <QString>

class DbSession;

// Start-up steps shared by the draw screen and the settings program, run in
// this order when the main window is first shown.

// Creates the working folders that are missing (one level, failures ignored).
void EnsureWorkFolders(const QString& installDir);

// Opens dat/dzxcb.mdb with the configured key. Returns false when the file is
// missing, the key does not match or the file is not a sound draw database;
// `why` then names the file and the reason in the user's words, and the
// caller shows it and goes on without a connection.
// A database made before a table of the suite's own existed gains it here.
bool OpenDrawDatabase(DbSession& db, const QString& installDir, QString* why = nullptr);

// Opens dat/dzxcb.mdb for reading only (audits of a write-protected copy):
// nothing is written beside the file or into it. A database that needs
// tables of our own, or that SQLite cannot read in place (a WAL database in
// a folder that takes no files), is read from a temporary copy that gains
// them; the original stays as it was. `why` as for OpenDrawDatabase.
bool OpenDrawDatabaseReadOnly(DbSession& db, const QString& installDir, QString* why = nullptr);

// Why nothing could be saved in the open database (the file or its folder is
// read-only), in the user's words; empty when it can be written or nothing is
// open. Tries a change and takes it back: the file stays as it was.
QString DatabaseWriteProblem(DbSession& db);

// On the first start of an installation (qtcsb.one < 1) points every stored
// photo, background, music and winner-sound path into this installation's
// working folders; then sets qtcsb.one to 1. Throws DbError without a connection.
void RebaseStoredPaths(DbSession& db, const QString& installDir);
