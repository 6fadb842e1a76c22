#pragma once

#include "widgets/messagehooks.h"

#include <QString>

class QueryModel;
class TGlobal;
class Tdbhouse;

// What every page of the settings window works with.
struct SetupContext {
    Tdbhouse& db;
    TGlobal& global;
    QString installDir; // with trailing separator
    MessageHooks hooks;
    QueryModel* roster = nullptr; // rows of the roster query pzcx, for both roster grids
};
