#include "drawsetup/roster/rosterlog.h"

Q_LOGGING_CATEGORY(lcRoster, "vanteo.setup.roster", QtWarningMsg)
