#pragma once

#include "drawsetup/look/lookfields.h"

class DbSession;

// The stored look of the draw screen, as the fields show it; the defaults
// when none is stored. Throws DbError.
LookFields LoadLook(DbSession& db);

// The outcome of a save: the message to show and what kind it is.
struct LookSaveResult {
    enum class Kind { Saved, Refused, ConversionFailed };
    Kind kind = Kind::Refused;
    QString message;
};

// Checks the fields (size and font name not empty, then size and the six
// positions whole numbers) and, when all pass, writes every ztb column with
// one update. Nothing is written when a check fails. Throws DbError.
LookSaveResult SaveLook(DbSession& db, const LookFields& fields);
