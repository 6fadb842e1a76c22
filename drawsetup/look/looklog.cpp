#include "drawsetup/look/looklog.h"

Q_LOGGING_CATEGORY(lcLook, "vanteo.setup.look", QtWarningMsg)
