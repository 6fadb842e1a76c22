#pragma once

#include "installpaths/paths.h"
#include "tests/common/testinstall.h"

#include <QColor>
#include <QImage>
#include <QSize>

// Photo n of the test rosters: a colour of its own, so a test can tell from
// pixels which photo is shown.
inline QColor PhotoColour(qint64 n) {
    return QColor::fromHsv(int(n * 47 % 360), 200, 220);
}

// The picture files TestInstall::addPhotos' rows name (photo/1.jpg ..
// <count>.jpg) at this size; false when one could not be written.
inline bool WritePhotoFiles(const TestInstall& inst, int count, const QSize& size) {
    for (int n = 1; n <= count; ++n) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(PhotoColour(n));
        if (!img.save(Paths::workFile(inst.dir(), QStringLiteral("photo"),
                                      QStringLiteral("%1.jpg").arg(n))))
            return false;
    }
    return true;
}
