#pragma once

#include "drawsetup/core/prizelist.h"

class DbSession;

// The prize tables zxb (definitions) and cjjlb (progress per prize), always
// written whole from the prize list. Database failures throw DbError.

// The stored prizes in drawing order.
PrizeList LoadPrizeList(DbSession& db);

// Whether a prize of this name is stored in zxb.
bool PrizeNameStored(DbSession& db, const QString& mc);

// Rewrites zxb and cjjlb from the list, in list order, in one transaction:
// zxb gets one row per entry, cjjlb one row per distinct name in order of
// first appearance. Each prize keeps the progress its winner records show:
// drawn count = its records in cjjlmxb, finished once that reaches its number
// of winners. Every count is checked before anything is written; a count that
// is not a number of winners throws DbError with PrizeTexts::kCountInvalid.
// On any failure the tables stay as they were.
void RewritePrizeTables(DbSession& db, const PrizeList& list);

// The same rewrite, and in the same transaction the winner records of the
// prize named deletedMc go first (a failure of that delete alone is ignored).
void RemovePrizeAndRewrite(DbSession& db, const QString& deletedMc, const PrizeList& remaining);

// The same rewrite, and in the same transaction the winner records of oldMc
// take the name newMc.
void RenamePrizeAndRewrite(DbSession& db, const QString& oldMc, const QString& newMc,
                           const PrizeList& list);
