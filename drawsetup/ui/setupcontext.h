#pragma once

#include "datastore/dberror.h"
#include "widgets/messagehooks.h"

#include <QString>

class PhotoCacheRefresh;
class RosterView;
class SetupState;
class DbSession;

// What every page of the settings window works with.
struct SetupContext {
    DbSession& db;
    SetupState& state;
    QString installDir; // with trailing separator
    QString programDir; // where the other programs of the suite are started from
    MessageHooks hooks;
    RosterView* roster = nullptr;              // the rows both roster grids show
    PhotoCacheRefresh* displayCache = nullptr; // new and edited photos for the draw screen

    // Runs a step of a handler; a store failure is shown in an error box and
    // false comes back.
    template <class Step> bool attempt(Step&& step) const {
        return ShowingDbErrors(std::forward<Step>(step), hooks.showError);
    }
};
