#pragma once

#include "imaging/photocachebuilder.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The settings program's part of the display cache: photos that were just
// imported, captured or edited are prepared in the background at the size
// the draw screen's frame had last. Until the draw screen has run once that
// size is unknown and nothing is prepared here.
class PhotoCacheRefresh {
public:
    explicit PhotoCacheRefresh(const QString& installDir);

    void refresh(const QStringList& photos);
    PhotoCacheBuilder& builder() { return m_builder; }

private:
    QString m_folder;
    PhotoCacheBuilder m_builder{1};
    QStringList m_photos; // handed to the builder so far, in order
    QSet<QString> m_known;
};
