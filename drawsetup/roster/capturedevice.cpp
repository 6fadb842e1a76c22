#include "drawsetup/roster/capturedevice.h"

QString VideoFormat::line() const {
    return QStringLiteral("%1 %2x%3").arg(name).arg(size.width()).arg(size.height());
}
