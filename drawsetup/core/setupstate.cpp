#include "drawsetup/core/setupstate.h"

int SetupState::toNumber(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}
