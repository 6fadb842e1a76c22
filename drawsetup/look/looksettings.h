#pragma once

#include "drawsetup/look/lookfields.h"

class DbSession;

// Reads "select * from ztb " into the fields; the defaults when the table
// has no row. Throws DbError.
LookFields LoadLook(DbSession& db);

// The outcome of a save: the message to show and what kind it is.
struct LookSaveResult {
    enum class Kind { Saved, Refused, ConversionFailed };
    Kind kind;
    QString message;
};

// Checks the fields (size and font name not empty, then size and the six
// positions whole numbers) and, when all pass, writes every ztb column with
// one update. Nothing is written when a check fails. Throws DbError.
LookSaveResult SaveLook(DbSession& db, const LookFields& fields);
