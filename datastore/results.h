#pragma once

class Tdbhouse;

// Clears every draw result in one transaction: the winner records go, every
// prize is back to 0 drawn and unfinished, every photo is drawable again.
void ResetDrawResults(Tdbhouse& db);
