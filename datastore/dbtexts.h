#pragma once

#include <QString>

// Why a database file could not be opened.
enum class OpenFailure {
    None,
    Missing,         // no file at the path
    CannotOpen,      // the system refused the file (permissions, a folder)
    KeyMismatch,     // SQLCipher cannot read it with the key: wrong key, or no database
    Damaged,         // pages fail the integrity check
    NotDrawDatabase, // a database without the draw tables
    Other,
};

// The data store's words for the user, naming the file and the reason. Logs
// keep SQLite's own English text.
namespace DbTexts {

// `detail`: the missing table for NotDrawDatabase, SQLite's text for Other.
QString openFailed(OpenFailure failure, const QString& file, const QString& detail = QString());
// The database opened but could not be brought up to date (tables of our own).
QString updateFailed(const QString& file, const QString& reason);
QString noConnection();
// The file opened, but nothing can be saved in it (it or its folder is read-only).
QString notWritable(const QString& file);
// A failed statement: SQLite's result code in the user's words where it is the
// file or the machine (busy, read-only, disk full, damaged, wrong key); other
// codes keep SQLite's text, which names the statement's fault.
QString statementFailed(int code, const QString& sqliteText);

} // namespace DbTexts
