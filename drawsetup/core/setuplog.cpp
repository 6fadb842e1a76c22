#include "drawsetup/core/setuplog.h"

Q_LOGGING_CATEGORY(lcSetup, "vanteo.setup", QtWarningMsg)
